#pragma once
// TouchControlsDisplay, on the level's "Canvas": shows the on-screen controls (the movement stick
// and the buttons) while fingers play, and hides them once the player uses keys, a gamepad or a
// captured mouse, so they do not cover the view. Hidden controls still work: the desktop's keys
// press them, and a released mouse clicks them. The setting "input.touchControls" pins them:
// "shown" or "hidden"; anything else ("auto", the default) follows the input.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/InputKind.h"

namespace vm {
class CanvasGroup;
}

namespace vaultmire {

class TouchControlsDisplay : public vm::Component {
 public:
  static constexpr std::string_view kSettingKey = "input.touchControls";

  std::vector<vm::Ref<vm::SceneObject>> controls;  // set in the scene
  bool shown = true;

  // Whether the controls show for what the player last used and the setting's value.
  static bool Wanted(vm::InputKind last, std::string_view setting);

 protected:
  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  void Apply(bool show);

  std::vector<vm::Ref<vm::CanvasGroup>> groups_;
  std::string pinned_;
};

}  // namespace vaultmire
