#include "game/core/Pause.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/io/Trace.h"
#include "engine/time/Time.h"

namespace vaultmire {

void Pause::PauseGame() {
  if (pausemenu) pausemenu->SetActive(true);
  vm::Time::SetTimeScale(0);
  vm::Trace::Write("pause");
}

}  // namespace vaultmire

using vaultmire::Pause;

VM_REGISTER_COMPONENT(Pause) {
  c.Field<&Pause::pausemenu>("pausemenu");
  c.Method<&Pause::PauseGame>("PauseGame");
}
