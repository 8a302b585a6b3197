/*
 * Adds an object carrying an Autopilot to the engine's scene and keeps it across loads, unless the
 * scene already has one.
 */
#include "app/AutopilotSeat.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/autopilot/Autopilot.h"

namespace vaultmire {

void AutopilotSeat::Take(vm::Engine& engine) {
  if (engine.scene().FindComponent<Autopilot>(true)) return;
  vm::SceneObject& bot = engine.scene().CreateObject("Autopilot");
  bot.AddComponent<Autopilot>();
  engine.scene().KeepAcrossLoads(bot);
}

}  // namespace vaultmire
