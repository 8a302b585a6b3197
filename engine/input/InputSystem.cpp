#include "engine/input/InputSystem.h"

#include <algorithm>
#include <string>

#include "engine/io/Log.h"

namespace vm {
namespace {

// Last frame's leftovers first, then what arrived since: the order events were injected in.
template <class E>
void TakeQueued(std::vector<E>& work, std::vector<E>& carried, std::vector<E>& pending) {
  work.clear();
  work.insert(work.end(), carried.begin(), carried.end());
  work.insert(work.end(), pending.begin(), pending.end());
  carried.clear();
  pending.clear();
}

}  // namespace

InputSystem::InputSystem(Engine& /*engine*/) {
  // Reserved once so that feeding input every frame never allocates.
  for (auto* q : {&pendingTouches_, &carriedTouches_, &workTouches_}) q->reserve(kMaxPendingEvents);
  for (auto* q : {&pendingMouse_, &carriedMouse_, &workMouse_}) q->reserve(kMaxPendingEvents);
}

void InputSystem::OnInput() {
  BeginTouchFrame();
  ApplyTouchEvents();
  ApplyMouseEvents();
  if (accelerationPending_) acceleration_ = pendingAcceleration_;
  accelerationPending_ = false;
}

const Touch& InputSystem::GetTouch(int index) const {
  static const Touch kNoTouch{};
  if (index < 0 || index >= touchCount_) return kNoTouch;
  return touches_[static_cast<std::size_t>(index)];
}

const Touch* InputSystem::FindTouch(int fingerId) const {
  for (int i = 0; i < touchCount_; ++i)
    if (touches_[static_cast<std::size_t>(i)].fingerId == fingerId) return &touches_[static_cast<std::size_t>(i)];
  return nullptr;
}

Touch* InputSystem::FindMutable(int fingerId) { return const_cast<Touch*>(FindTouch(fingerId)); }

bool InputSystem::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtons && mouseHeld_[static_cast<std::size_t>(button)];
}

bool InputSystem::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtons && mouseWentDown_[static_cast<std::size_t>(button)];
}

bool InputSystem::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtons && mouseWentUp_[static_cast<std::size_t>(button)];
}

void InputSystem::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
  if (fingerId < 0) return Log::Warning("input: finger ids are 0 or more; ignoring a touch of finger " + std::to_string(fingerId));
  if (pendingTouches_.size() + carriedTouches_.size() >= kMaxPendingEvents) return WarnDropped("touch");
  pendingTouches_.push_back({fingerId, phase, position});
}

void InputSystem::InjectAcceleration(Vector3 acceleration) {
  pendingAcceleration_ = acceleration;
  accelerationPending_ = true;
}

void InputSystem::InjectMousePosition(Vector2 position) {
  if (pendingMouse_.size() + carriedMouse_.size() >= kMaxPendingEvents) return WarnDropped("mouse");
  pendingMouse_.push_back({-1, false, position});
}

void InputSystem::InjectMouseButton(int button, bool down) {
  if (button < 0 || button >= kMouseButtons) return;
  if (pendingMouse_.size() + carriedMouse_.size() >= kMaxPendingEvents) return WarnDropped("mouse");
  pendingMouse_.push_back({button, down, {0, 0}});
}

void InputSystem::WarnDropped(const char* what) {
  Log::Warning(std::string("input: too many ") + what + " events queued for one frame; dropping the rest");
}

void InputSystem::BeginTouchFrame() {
  // Ended and canceled touches were seen for one frame; now they go.
  int kept = 0;
  for (int i = 0; i < touchCount_; ++i) {
    Touch t = touches_[static_cast<std::size_t>(i)];
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
    touches_[static_cast<std::size_t>(kept++)] = t;
  }
  touchCount_ = kept;
}

void InputSystem::ApplyTouchEvents() {
  TakeQueued(workTouches_, carriedTouches_, pendingTouches_);
  for (const TouchEvent& e : workTouches_) {
    // Once one event of a finger waits, the later ones wait behind it to keep their order.
    if (IsCarried(e.fingerId) || !ApplyTouch(e)) carriedTouches_.push_back(e);
  }
}

bool InputSystem::IsCarried(int fingerId) const {
  return std::any_of(carriedTouches_.begin(), carriedTouches_.end(),
                     [fingerId](const TouchEvent& e) { return e.fingerId == fingerId; });
}

bool InputSystem::ApplyTouch(const TouchEvent& e) {
  Touch* t = FindMutable(e.fingerId);
  const bool finished = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
  if (e.phase == TouchPhase::Began) {
    if (finished) return false;  // the same finger lands again: a frame after it lifted
    if (!t) {
      if (touchCount_ >= kMaxTouches) {
        Log::Warning("input: more than 10 fingers down; ignoring the new one");
        return true;
      }
      touches_[static_cast<std::size_t>(touchCount_++)] = Touch{e.fingerId, TouchPhase::Began, e.position, {0, 0}};
      return true;
    }
    // A second down for a finger that is already down is taken as a move.
  }
  if (!t) return true;  // a finger never seen landing (or one refused): nothing to move or lift
  if (finished || t->phase == TouchPhase::Began) return false;
  t->deltaPosition += e.position - t->position;
  t->position = e.position;
  if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
    t->phase = e.phase;
  } else if (t->deltaPosition != Vector2(0, 0)) {
    t->phase = TouchPhase::Moved;
  }
  return true;
}

void InputSystem::ApplyMouseEvents() {
  mouseWentDown_.fill(false);
  mouseWentUp_.fill(false);
  const Vector2 before = mousePosition_;
  TakeQueued(workMouse_, carriedMouse_, pendingMouse_);
  bool waiting = false;
  for (const MouseEvent& e : workMouse_) {
    const auto b = static_cast<std::size_t>(e.button);
    // A button that already changed this frame makes everything after it wait, keeping the order.
    waiting = waiting || (e.button >= 0 && (mouseWentDown_[b] || mouseWentUp_[b]));
    if (waiting) {
      carriedMouse_.push_back(e);
    } else if (e.button < 0) {
      mousePosition_ = e.position;
    } else if (mouseHeld_[b] != e.down) {
      mouseHeld_[b] = e.down;
      (e.down ? mouseWentDown_ : mouseWentUp_)[b] = true;
    }
  }
  mouseDelta_ = mousePosition_ - before;
}

}  // namespace vm
