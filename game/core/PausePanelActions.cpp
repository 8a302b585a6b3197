#include "game/core/PausePanelActions.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Application.h"
#include "engine/io/Trace.h"
#include "engine/time/Time.h"

namespace vaultmire {

void PausePanelActions::ResumeGame() {
  vm::Time::SetTimeScale(1);
  object().SetActive(false);
  vm::Trace::Write("resume");
}

// This panel's menu scene is "menu"; a missing one is logged by the scene manager and play goes on.
void PausePanelActions::MainMenu() {
  vm::Time::SetTimeScale(1);
  vm::Engine::Current().scenes().LoadScene("menu");
}

void PausePanelActions::ExitGame() { vm::Application::Quit(); }

}  // namespace vaultmire

using vaultmire::PausePanelActions;

VM_REGISTER_COMPONENT(PausePanelActions) {
  c.Method<&PausePanelActions::ResumeGame>("ResumeGame");
  c.Method<&PausePanelActions::MainMenu>("MainManu");
  c.Method<&PausePanelActions::ExitGame>("ExitGame");
}
