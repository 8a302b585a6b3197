#pragma once
// ButtonPresser: presses a scene's buttons by name as a finger would, for headless runs.

#include <string_view>

namespace vm {
class Button;
class Scene;
}  // namespace vm

namespace vaultmire {

class ButtonPresser {
 public:
  // A "/" path from a root, or the name of any active object with a button. False, with a warning
  // naming it, when no such button is there.
  static bool Press(vm::Scene& scene, std::string_view name);
  // Down, up, then the click that a release over the button gives.
  static void Press(vm::Button& button);

 private:
  static vm::Button* Find(vm::Scene& scene, std::string_view name);
};

}  // namespace vaultmire
