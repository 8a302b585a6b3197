#pragma once
// StartOrQuitMenu: the oldest start screen's two buttons: start the game's first scene, or quit.

#include "engine/core/Component.h"

namespace vaultmire {

class StartOrQuitMenu : public vm::Component {
 public:
  static constexpr const char* kFirstScene = "nguii";

  // Asks for the load; a scene the game does not have is logged and the menu stays.
  void StartGame();
  void ExitGame();
};

}  // namespace vaultmire
