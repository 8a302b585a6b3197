#include "game/core/PauseMenuScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Application.h"
#include "engine/io/Trace.h"
#include "engine/time/Time.h"

namespace vaultmire {

void PauseMenuScript::ResumeGame() {
  vm::Time::SetTimeScale(1);
  object().SetActive(false);
  vm::Trace::Write("resume");
}

// This panel's menu scene is "menu"; a missing one is logged by the scene manager and play goes on.
void PauseMenuScript::MainManu() {
  vm::Time::SetTimeScale(1);
  vm::Engine::Current().scenes().LoadScene("menu");
}

void PauseMenuScript::ExitGame() { vm::Application::Quit(); }

}  // namespace vaultmire

using vaultmire::PauseMenuScript;

VM_REGISTER_COMPONENT(PauseMenuScript) {
  c.Method<&PauseMenuScript::ResumeGame>("ResumeGame");
  c.Method<&PauseMenuScript::MainManu>("MainManu");
  c.Method<&PauseMenuScript::ExitGame>("ExitGame");
}
