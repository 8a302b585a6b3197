/*
 * Gives two menu buttons their effects by asking the engine to load a scene or the application to
 * quit.
 */
#include "game/menus/StartOrQuitMenu.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Application.h"
#include "engine/io/Log.h"

namespace vaultmire {

void StartOrQuitMenu::StartGame() {
  // The status tells whether the request was accepted; a refusal is logged and nothing else
  // changes here.
  if (vm::Status accepted = vm::Engine::Current().scenes().LoadScene(kFirstScene); !accepted)
    vm::Log::Error(std::string("StartOrQuitMenu: cannot load \"") + kFirstScene + "\": " + accepted.error());
}

void StartOrQuitMenu::ExitGame() { vm::Application::Quit(); }

}  // namespace vaultmire

using vaultmire::StartOrQuitMenu;

VM_REGISTER_COMPONENT(StartOrQuitMenu) {
  c.Method<&StartOrQuitMenu::StartGame>("StartGame");
  c.Method<&StartOrQuitMenu::ExitGame>("ExitGame");
}
