#include "game/player/TouchControlsDisplay.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/io/Settings.h"
#include "engine/io/Trace.h"
#include "engine/ui/CanvasGroup.h"

namespace vaultmire {

bool TouchControlsDisplay::Wanted(vm::InputKind last, std::string_view setting) {
  if (setting == "shown") return true;
  if (setting == "hidden") return false;
  // Before any input (a phone's first frame, a headless run) the controls show.
  return last == vm::InputKind::None || last == vm::InputKind::Touch;
}

void TouchControlsDisplay::OnFirstFrame() {
  pinned_ = vm::Settings::GetString(kSettingKey, "auto");
  groups_.clear();
  for (const vm::Ref<vm::SceneObject>& control : controls) {
    if (!control) continue;
    // A group of its own fades the control and its children without touching what they catch.
    vm::CanvasGroup* group = control->GetComponent<vm::CanvasGroup>();
    groups_.emplace_back(group ? group : control->AddComponent<vm::CanvasGroup>());
  }
  Apply(Wanted(vm::Input::lastInputKind(), pinned_));
}

void TouchControlsDisplay::OnLateFrame() {
  const bool want = Wanted(vm::Input::lastInputKind(), pinned_);
  if (want == shown) return;
  Apply(want);
  vm::Trace::Write("touchControls", {{"shown", want}});
}

void TouchControlsDisplay::Apply(bool show) {
  shown = show;
  for (const vm::Ref<vm::CanvasGroup>& group : groups_)
    if (group) group->alpha = show ? 1.0f : 0.0f;
}

}  // namespace vaultmire

using vaultmire::TouchControlsDisplay;

VM_REGISTER_COMPONENT(TouchControlsDisplay) { c.Field<&TouchControlsDisplay::controls>("controls"); }
