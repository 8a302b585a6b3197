#include "game/core/PausePanelActions.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Application.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"
#include "engine/time/Time.h"

namespace vaultmire {

void PausePanelActions::ResumeGame() {
  vm::Time::SetTimeScale(1);
  object().SetActive(false);
  vm::Trace::Write("resume");
}

// The game's menu scene is "MAIN" (the panel's old target, "menu", never existed); a refused load is
// logged and the game stays paused on this panel.
void PausePanelActions::MainMenu() {
  if (vm::Status accepted = vm::Engine::Current().scenes().LoadScene("MAIN"); !accepted) {
    vm::Log::Error("PausePanelActions: cannot load the menu: " + accepted.error());
    return;
  }
  vm::Time::SetTimeScale(1);
}

void PausePanelActions::ExitGame() { vm::Application::Quit(); }

}  // namespace vaultmire

using vaultmire::PausePanelActions;

VM_REGISTER_COMPONENT(PausePanelActions) {
  c.Method<&PausePanelActions::ResumeGame>("ResumeGame");
  c.Method<&PausePanelActions::MainMenu>("MainManu");
  c.Method<&PausePanelActions::ExitGame>("ExitGame");
}
