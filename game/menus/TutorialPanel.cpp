/*
 * Walks the player through the HUD controls and then hands the level over. OnFirstFrame resolves
 * the scene references and starts the highlight loop, which runs until SetStarted starts HandOver.
 * Both routines share `shown` and go through ShowHighlight, so the hand-over can switch off
 * whichever highlight the loop left on.
 */
#include "game/menus/TutorialPanel.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Lookup.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Trace.h"
#include "engine/ui/TextLabel.h"
#include "game/levels/LevelController.h"
#include "game/player/ScopeSway.h"

namespace vaultmire {

namespace {
constexpr vm::SceneLookup<LevelController> kGameManager{"Game Manager"};
constexpr vm::SceneLookup<ScopeSway> kMainCamera{"Main Camera"};
constexpr vm::SceneLookup<> kCross{"Cross"};
}  // namespace

std::string_view TutorialPanel::CaptionFor(int i, std::string_view previous) {
  return i >= 0 && static_cast<std::size_t>(i) < kCaptions.size() ? kCaptions[static_cast<std::size_t>(i)] : previous;
}

void TutorialPanel::OnFirstFrame() {
  levelController = kGameManager.Get<LevelController>(object().scene());
  scopeSway = kMainCamera.Get<ScopeSway>(object().scene());
  highlightCycle = StartRoutine<&TutorialPanel::CycleHighlights>();
}

// Caption and frame switch together; with an empty entry or an index outside the list, the caption
// object alone changes.
void TutorialPanel::ShowHighlight(bool on) {
  if (caption) caption->SetActive(on);
  if (shown >= 0 && static_cast<std::size_t>(shown) < highlights.size() && highlights[static_cast<std::size_t>(shown)])
    highlights[static_cast<std::size_t>(shown)]->SetActive(on);
}

vm::Routine TutorialPanel::CycleHighlights() {
  co_await vm::EndOfFrame{};
  if (vm::SceneObject* cross = kCross.Find(object().scene())) cross->SetActive(false);
  if (caption) captionLabel_ = caption->GetComponent<vm::TextLabel>();
  co_await vm::WaitSeconds{kFirstHighlightAfter};
  shown = 0;
  for (;;) {
    // The wrap follows the number of highlights, not of captions; with an empty list the index
    // returns to 0 and only the caption is shown.
    if (shown >= static_cast<int>(highlights.size())) shown = 0;
    // CaptionFor may return a view of the label's own text, so it is copied into a new string
    // before the assignment.
    if (captionLabel_) captionLabel_->text = std::string(CaptionFor(shown, captionLabel_->text));
    vm::Trace::Write("tutorialCaption", {{"index", shown}, {"text", captionLabel_ ? std::string_view(captionLabel_->text) : ""}});
    ShowHighlight(true);
    co_await vm::WaitSeconds{kHighlightSeconds};
    ShowHighlight(false);
    ++shown;
  }
}

void TutorialPanel::SetStarted() {
  vm::Trace::Write("tutorialStarted", {});
  StartRoutine<&TutorialPanel::HandOver>();
}

vm::Routine TutorialPanel::HandOver() {
  // The loop is stopped partway, so a highlight it has on stays on; the ShowHighlight call below
  // turns it off 0.1 s later.
  StopRoutine(highlightCycle);
  if (levelController) {
    // These calls are queued on the level controller, not on the panel, which hides after about
    // 1.6 s (0.1 + 1.5), while the Forest start comes at 3 s.
    levelController->CallLater("ShowTask", kTaskAfter);
    levelController->CallLater("StartLevel", levelController->isCity ? kCityStartAfter : kForestStartAfter);
  }
  co_await vm::WaitSeconds{0.1f};
  ShowHighlight(false);
  if (shield) shield->SetActive(false);
  if (crosshair) crosshair->SetActive(true);
  if (scopeSway) scopeSway->SetEnabled(true);
  if (auto* clip = GetComponent<vm::Animation>()) clip->Play(kClosingClip);
  co_await vm::WaitSeconds{kHideAfter};
  object().SetActive(false);
  if (rewardButton) rewardButton->SetActive(true);
}

}  // namespace vaultmire

using vaultmire::TutorialPanel;

VM_REGISTER_COMPONENT(TutorialPanel) {
  using vm::Need;
  c.LooksUp(vaultmire::kGameManager, Need::Required());
  c.LooksUp(vaultmire::kMainCamera, Need::Required());
  // Cross may be absent; CycleHighlights checks for null before hiding it.
  c.LooksUp(vaultmire::kCross, Need::Optional());
  c.Field<&TutorialPanel::caption>("caption");
  c.Field<&TutorialPanel::highlights>("highlights");
  c.Field<&TutorialPanel::crosshair>("crosshair");
  c.Field<&TutorialPanel::shield>("shield");
  c.Field<&TutorialPanel::rewardButton>("rewardButton");
  c.Method<&TutorialPanel::SetStarted>("SetStarted");
  c.Routine<&TutorialPanel::CycleHighlights>("CycleHighlights");
  c.Routine<&TutorialPanel::HandOver>("HandOver");
}
