/*
 * Tracks one focused button and whether the focus is shown. Move and Submit act only while it is
 * shown on a reachable button; otherwise they go through ShowFocus, which just reveals a place.
 * Reachability is not cached: searches walk the scene's buttons afresh and ask UiEventSystem what
 * lies at their centres. OnInput repeats the test while the focus is shown.
 */
#include "engine/ui/UiFocus.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace vm {
namespace {

Vector2 Centre(const Button& button) { return RectTransform::ScreenAreaOf(button.object()).center(); }

// Unit vectors, so the products in NearestToward come out in pixels; y grows upwards.
Vector2 Step(UiFocus::Direction direction) {
  switch (direction) {
    case UiFocus::Direction::Up: return {0, 1};
    case UiFocus::Direction::Down: return {0, -1};
    case UiFocus::Direction::Left: return {-1, 0};
    case UiFocus::Direction::Right: return {1, 0};
  }
  return {0, 0};
}

bool OnNavigableCanvas(const Button& button) {
  const Canvas* canvas = RectTransform::CanvasOf(button.object());
  return canvas && canvas->keyboardNavigation && canvas->isActiveAndEnabled();
}

}  // namespace

UiFocus::UiFocus(Engine& engine)
    : engine_(engine),
      input_(engine.GetOrCreateModule<InputSystem>()),
      events_(engine.GetOrCreateModule<UiEventSystem>()) {}

bool UiFocus::Reachable(const Button& button) const {
  if (!button.interactable || !button.isActiveAndEnabled() || button.object().destroyRequested()) return false;
  if (!(button.focusable || OnNavigableCanvas(button)) || !CanvasGroup::For(button.object()).interactable) return false;
  // ElementAt also returns elements that would refuse the pointer, hence the interactable tests
  // above. Comparing with the button's own object makes a covered button fail.
  return events_.ElementAt(Centre(button)) == &button.object();
}

// Reading order: the highest row first, then the leftmost in it (rows a few pixels apart are one).
Button* UiFocus::FirstReachable() const {
  Button* best = nullptr;
  Vector2 bestAt{0, 0};
  for (Button* button : engine_.scene().FindComponents<Button>()) {
    if (!Reachable(*button)) continue;
    const Vector2 at = Centre(*button);
    // With the best at (300, 500), a button at (100, 497) shares its row and wins by x, while one
    // at (100, 490) is a lower row and loses.
    const bool higher = at.y > bestAt.y + 4;
    const bool sameRowLeft = std::fabs(at.y - bestAt.y) <= 4 && at.x < bestAt.x;
    if (!best || higher || sameRowLeft) {
      best = button;
      bestAt = at;
    }
  }
  return best;
}

// Of the buttons ahead (within 60 degrees either side of the direction), the nearest, with a
// sideways offset counting twice, so that the button straight ahead wins over a nearer diagonal.
Button* UiFocus::NearestToward(const Button& from, Direction direction) const {
  const Vector2 origin = Centre(from), step = Step(direction);
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* button : engine_.scene().FindComponents<Button>()) {
    if (button == &from || !Reachable(*button)) continue;
    const Vector2 d = Centre(*button) - origin;
    const float ahead = d.x * step.x + d.y * step.y;
    const float aside = std::fabs(d.x * step.y - d.y * step.x);
    // Drops buttons behind or exactly level. One 100 ahead and 170 aside passes (limit 175) and
    // scores 440, so a button straight ahead at 400 beats it.
    if (ahead <= 0 || aside > ahead * 1.75f) continue;
    const float score = ahead + 2 * aside;
    if (score < bestScore) {
      best = button;
      bestScore = score;
    }
  }
  return best;
}

void UiFocus::Show(Button* button) {
  // Compared before the fields change. A pointer clears only shown_, so showing the same button
  // again counts as a new place and is traced.
  const bool changed = button != focused_.Get() || !shown_;
  focused_ = button;
  shown_ = button != nullptr;
  if (changed && button) Trace::Write("focus", {{"button", button->object().name()}});
}

bool UiFocus::ShowFocus() {
  Show(focused_ && Reachable(*focused_) ? focused_.Get() : FirstReachable());
  return shown_;
}

bool UiFocus::Move(Direction direction) {
  if (!shown() || !Reachable(*focused_)) return ShowFocus();
  // Without a neighbour the command still counts as taken, so the key does not leak through to the
  // game.
  if (Button* next = NearestToward(*focused_, direction)) Show(next);
  return true;
}

bool UiFocus::Submit() {
  if (!shown() || !Reachable(*focused_)) return ShowFocus();
  focused_->Click();
  return true;
}

// Works without a shown focus, and returns after the first click so that one command never clicks
// two buttons.
bool UiFocus::Cancel() {
  for (Button* button : engine_.scene().FindComponents<Button>()) {
    if (!button->cancels || !Reachable(*button)) continue;
    button->Click();
    return true;
  }
  return false;
}

// Reachable is not tested here; OnInput moves the focus on if the button turns out unreachable.
void UiFocus::Focus(Button& button) { Show(&button); }

bool UiFocus::HasNavigation() const { return FirstReachable() != nullptr; }

Rect UiFocus::focusedRect() const {
  return focused_ ? RectTransform::ScreenAreaOf(focused_->object()) : Rect{};
}

// A pointer going down hands the menu back to the pointer; a focused button that went away hands
// the focus on while it is shown.
void UiFocus::OnInput() {
  bool pointerDown = input_.GetMouseButtonDown(0);
  for (int i = 0; i < input_.touchCount() && !pointerDown; ++i) pointerDown = input_.GetTouch(i).phase == TouchPhase::Began;
  // focused_ is kept, so the next command resumes there.
  if (pointerDown) shown_ = false;
  if (shown_ && (!focused_ || !Reachable(*focused_))) ShowFocus();
}

void UiFocus::OnSceneUnloaded() {
  // shown_ survives, so a keyboard user gets a focus in the next scene from OnInput.
  focused_ = nullptr;
}

}  // namespace vm
