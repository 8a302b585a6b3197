#pragma once
// InputKind: the kind of input the player last used, as the platform layer (and the autopilot,
// which plays like a finger) reports it. The game shows its on-screen controls for fingers and
// hides them for keys, gamepads and a captured mouse.

namespace vm {

enum class InputKind {
  None,           // nothing reported yet
  Touch,          // a finger on the screen
  Keyboard,
  Gamepad,
  CapturedMouse,  // a mouse turning the view; a released one works the controls like a finger
};

}  // namespace vm
