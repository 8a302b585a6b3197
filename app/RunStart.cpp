#include "app/RunStart.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "game/autopilot/Autopilot.h"
#include "game/damage/AirStrikeButton.h"

namespace vaultmire {

void RunStart::Apply(vm::Engine& engine, const CommandLine& options) {
  vm::Scene& scene = engine.scene();
  if (options.autopilot && !scene.FindComponent<Autopilot>(true)) {
    // Unless the scene brings its own, set up for it. Kept across loads, so it plays on through
    // restarts and the next level.
    vm::SceneObject& bot = scene.CreateObject("Autopilot");
    bot.AddComponent<Autopilot>();
    scene.KeepAcrossLoads(bot);
  }
  if (!options.reward) return;
  // As a validated rewarded video grants it: the air-strike button of the level's HUD shows.
  if (AirStrikeButton* strike = scene.FindComponent<AirStrikeButton>())
    strike->GiveRew();
  else
    vm::Log::Warning("--reward: the scene has no air-strike button");
}

}  // namespace vaultmire
