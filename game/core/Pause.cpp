/*
 * Shows the pause menu, if one is set, and stops scaled time; nothing here restarts it, so
 * whatever closes the menu must restore the time scale.
 */
#include "game/core/Pause.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/io/Trace.h"
#include "engine/time/Time.h"

namespace vaultmire {

void Pause::PauseGame() {
  if (pauseMenu) pauseMenu->SetActive(true);
  vm::Time::SetTimeScale(0);
  vm::Trace::Write("pause");
}

}  // namespace vaultmire

using vaultmire::Pause;

VM_REGISTER_COMPONENT(Pause) {
  c.Field<&Pause::pauseMenu>("pauseMenu");
  c.Method<&Pause::PauseGame>("PauseGame");
}
