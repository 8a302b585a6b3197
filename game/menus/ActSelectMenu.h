#pragma once
// ActSelectMenu: the older menu flow that some scenes still carry: a main menu and a play menu of
// acts, each act's button covered by a marker tagged "locked" until the stored act reaches it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vaultmire {

class ActSelectMenu : public vm::Component {
 public:
  std::vector<std::string> acts{"1", "Level1Act2"};
  vm::Ref<vm::SceneObject> playMenu;
  vm::Ref<vm::SceneObject> mainMenu;

  // An act's marker goes when the act's name sorts at or before the current act.
  static bool ActReached(const std::string& act, const std::string& currentAct) { return act <= currentAct; }

  void OnPlayMenuClick();
  void OnBackBtnClick();
  void OnPlayBtnClick();
  void OnExitGame();

 protected:
  void OnFirstFrame() override;
};

}  // namespace vaultmire
