#pragma once
// TutorialPanel: the panel over the HUD of a map's first level. While it is up the HUD controls are
// highlighted one after another, 3 s each, with a caption naming each; the cycle repeats until the
// start button (SetStarted). Then it hands over: the level controller gets "ShowTask" after 1 s and
// "StartLevel" after 0.5 s on a City level or 3 s on a Forest level; the crosshair and the view's
// sway come back, the panel plays its closing clip and, 1.5 s later, hides itself and shows the
// rewarded-video button. The level scripts of those levels wait for these two calls.

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"

namespace vm {
class TextLabel;
}

namespace vaultmire {

class LevelController;
class ScopeSway;

class TutorialPanel : public vm::Component {
 public:
  static constexpr float kHighlightSeconds = 3;
  static constexpr float kFirstHighlightAfter = 1;
  static constexpr float kTaskAfter = 1;
  static constexpr float kCityStartAfter = 0.5f;
  static constexpr float kForestStartAfter = 3;
  static constexpr float kHideAfter = 1.5f;
  static constexpr std::string_view kStartButton = "Start";  // the panel's child that calls SetStarted
  static constexpr std::array<std::string_view, 9> kCaptions = {
      "Movement joystick", "Swipe area to look around", "Shoot", "Press and hold to throw a grenade", "Aim mode",
      "Next weapon", "Reload", "Health", "Friend's health"};

  vm::Ref<vm::SceneObject> caption;                   // the caption object, with its text label
  std::vector<vm::Ref<vm::SceneObject>> highlights;  // one frame per HUD control, in caption order
  vm::Ref<vm::SceneObject> crosshair;                 // shown when the level starts
  vm::Ref<vm::SceneObject> shield;                    // covers the HUD while the panel is up
  vm::Ref<vm::SceneObject> rewardButton;              // the rewarded-video button, shown at the close
  static constexpr std::string_view kClosingClip = "close";  // the panel's own clip, if it has an Animation

  vm::Ref<LevelController> levelController;  // the one on the game manager's object
  vm::Ref<ScopeSway> scopeSway;              // the main camera's
  int shown = 0;                             // the highlight showing, or shown last
  vm::RoutineHandle highlightCycle;

  // The start button.
  void SetStarted();

  // The highlight cycle, and the hand-over the start button runs.
  vm::Routine CycleHighlights();
  vm::Routine HandOver();

  // The caption of highlight i; past the table, the one before stays.
  static std::string_view CaptionFor(int i, std::string_view previous);

 protected:
  void OnFirstFrame() override;

 private:
  void ShowHighlight(bool on);

  vm::Ref<vm::TextLabel> captionLabel_;
};

}  // namespace vaultmire
