#pragma once
// PlayerJump: the desktop's jump (a key, a gamepad button) for scenes whose player walks with a
// StickWalker. Elsewhere the player has no jump and the press does nothing.

#include <string_view>

namespace vm {
class Scene;
}

namespace vaultmire {

class PlayerJump {
 public:
  // Asks the named player's walker for a jump; false when the scene's player has none.
  static bool Request(vm::Scene& scene, std::string_view player);
};

}  // namespace vaultmire
