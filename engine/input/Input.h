#pragma once
// Input: what game code reads each frame (touches, mouse, tilt) and how tests, the autopilot and
// the platform layer feed it. A facade over the running engine's InputSystem; with no engine it
// reads as nothing pressed and injections are dropped.

#include "engine/input/InputKind.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector.h"

namespace vm {

class InputSystem;

class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);  // out of range: a canceled touch of finger -1
  static Vector3 acceleration();

  static Vector2 mousePosition();
  static Vector2 mouseDelta();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  // Applied at the start of the next frame.
  static void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
  static void InjectTouchDown(int fingerId, Vector2 position);
  static void InjectTouchMove(int fingerId, Vector2 position);
  static void InjectTouchUp(int fingerId, Vector2 position);
  static void InjectAcceleration(Vector3 acceleration);
  static void InjectMousePosition(Vector2 position);
  static void InjectMouseButton(int button, bool down);

  // What the player last used; kept by the running engine across scene loads.
  static void NoteInputKind(InputKind kind);
  static InputKind lastInputKind();

  // The running engine's input module, made on first use; nullptr when no engine runs.
  static InputSystem* system();
};

}  // namespace vm
