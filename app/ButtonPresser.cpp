#include "app/ButtonPresser.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"
#include "engine/ui/Button.h"

namespace vaultmire {

vm::Button* ButtonPresser::Find(vm::Scene& scene, std::string_view name) {
  if (name.find('/') != std::string_view::npos) {
    vm::SceneObject* object = scene.FindPath(name, false);
    return object ? object->GetComponent<vm::Button>() : nullptr;
  }
  // Several objects may share a name ("Menu" on two panels): the first live button wins.
  for (vm::Button* button : scene.FindComponents<vm::Button>())
    if (button->object().name() == name && button->isActiveAndEnabled()) return button;
  return nullptr;
}

bool ButtonPresser::Press(vm::Scene& scene, std::string_view name) {
  vm::Button* button = Find(scene, name);
  vm::Trace::Write("press", {{"button", name}, {"found", button != nullptr}});
  if (!button) {
    vm::Log::Warning("press: no active button \"" + std::string(name) + "\" in the scene");
    return false;
  }
  if (!button->interactable || !button->isActiveAndEnabled())
    vm::Log::Warning("press: button \"" + std::string(name) + "\" is not interactable; nothing happens");
  Press(*button);
  return true;
}

void ButtonPresser::Press(vm::Button& button) {
  // A locked or hidden button takes the finger and does nothing, as on screen.
  if (!button.interactable || !button.isActiveAndEnabled()) return;
  for (const bool down : {true, false}) {
    const vm::MethodArg arg = vm::MethodArg::Bool(down);
    for (std::size_t i = 0; i < button.onPress.size(); ++i) button.onPress[i].Invoke(arg);
    button.pressChanged.Raise(down);
  }
  button.Click();
}

}  // namespace vaultmire
