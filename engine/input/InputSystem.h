#pragma once
// InputSystem: the frame's touches, mouse and accelerometer. Platform code, tests and the autopilot
// feed it through the Inject calls; what they inject is applied at the start of the next frame, so
// every component of a frame reads the same state.
//
// Phases follow the finger: Began on the frame it lands, Moved on a frame it moved, Stationary on a
// frame it did not, then Ended (or Canceled) once, after which it is gone the frame after. Several
// moves of one finger in one frame add up; anything after a finger's Began or Ended in the same
// frame waits for the next frame, so even a down and up injected together read as a tap.

#include <array>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/input/InputKind.h"
#include "engine/input/Touch.h"
#include "engine/input/VirtualAxes.h"
#include "engine/math/Vector.h"

namespace vm {

class Engine;

class InputSystem final : public EngineModule {
 public:
  static constexpr int kMaxTouches = 10;
  static constexpr int kMouseButtons = 3;
  // Injected events waiting for one frame beyond this are dropped with a warning.
  static constexpr std::size_t kMaxPendingEvents = 256;

  explicit InputSystem(Engine& engine);

  void OnInput() override;

  int touchCount() const { return touchCount_; }
  // In the order the fingers landed; an index out of range reads as a canceled touch of finger -1.
  const Touch& GetTouch(int index) const;
  const Touch* FindTouch(int fingerId) const;

  Vector3 acceleration() const { return acceleration_; }

  Vector2 mousePosition() const { return mousePosition_; }
  Vector2 mouseDelta() const { return mouseDelta_; }
  bool GetMouseButton(int button) const;      // held
  bool GetMouseButtonDown(int button) const;  // went down this frame
  bool GetMouseButtonUp(int button) const;    // went up this frame

  // Finger ids are 0 or more (the UI gives the mouse -1). A phase of Moved or Stationary both mean "the finger is now here"; the frame decides which it reads.
  void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
  void InjectAcceleration(Vector3 acceleration);
  void InjectMousePosition(Vector2 position);
  void InjectMouseButton(int button, bool down);

  VirtualAxes& virtualAxes() { return axes_; }

  InputKind lastInputKind = InputKind::None;  // as reported; see Input::NoteInputKind

 private:
  struct TouchEvent {
    int fingerId;
    TouchPhase phase;
    Vector2 position;
  };
  struct MouseEvent {
    int button;  // -1: a move
    bool down;
    Vector2 position;
  };

  void BeginTouchFrame();
  void ApplyTouchEvents();
  // False when the event must wait for the next frame.
  bool ApplyTouch(const TouchEvent& event);
  void ApplyMouseEvents();
  Touch* FindMutable(int fingerId);
  bool IsCarried(int fingerId) const;
  void WarnDropped(const char* what);

  std::array<Touch, kMaxTouches> touches_{};
  int touchCount_ = 0;
  // Queues: injected since the last frame, left over from it, and the one being applied.
  std::vector<TouchEvent> pendingTouches_;
  std::vector<TouchEvent> carriedTouches_;
  std::vector<TouchEvent> workTouches_;

  Vector3 acceleration_{0, 0, 0};
  Vector3 pendingAcceleration_{0, 0, 0};
  bool accelerationPending_ = false;

  Vector2 mousePosition_{0, 0};
  Vector2 mouseDelta_{0, 0};
  std::array<bool, kMouseButtons> mouseHeld_{};
  std::array<bool, kMouseButtons> mouseWentDown_{};
  std::array<bool, kMouseButtons> mouseWentUp_{};
  std::vector<MouseEvent> pendingMouse_;
  std::vector<MouseEvent> carriedMouse_;
  std::vector<MouseEvent> workMouse_;

  VirtualAxes axes_;
};

}  // namespace vm
