#include "app/RunStart.h"

#include "app/AutopilotSeat.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "game/damage/AirStrikeButton.h"

namespace vaultmire {

void RunStart::Apply(vm::Engine& engine, const CommandLine& options) {
  if (options.autopilot) AutopilotSeat::Take(engine);
  if (!options.reward) return;
  // As a validated rewarded video grants it: the air-strike button of the level's HUD shows.
  if (AirStrikeButton* strike = engine.scene().FindComponent<AirStrikeButton>())
    strike->GiveRew();
  else
    vm::Log::Warning("--reward: the scene has no air-strike button");
}

}  // namespace vaultmire
