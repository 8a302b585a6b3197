/*
 * Forwards each static call to the InputSystem of the engine current at that moment, holding no
 * state of its own. Injected touches, mouse events and tilt wait in that module until its OnInput
 * applies them, so a read right after an injection still gives the old values.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace vm {

// Looked up on each call rather than kept, so the pointer can't outlive a change of engine. Even a
// plain read may create the module.
InputSystem* Input::system() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? &engine->GetOrCreateModule<InputSystem>() : nullptr;
}

int Input::touchCount() {
  InputSystem* s = system();
  return s ? s->touchCount() : 0;
}

Touch Input::GetTouch(int index) {
  InputSystem* s = system();
  return s ? s->GetTouch(index) : Touch{};
}

Vector3 Input::acceleration() {
  InputSystem* s = system();
  return s ? s->acceleration() : Vector3(0, 0, 0);
}

Vector2 Input::mousePosition() {
  InputSystem* s = system();
  return s ? s->mousePosition() : Vector2(0, 0);
}

Vector2 Input::mouseDelta() {
  InputSystem* s = system();
  return s ? s->mouseDelta() : Vector2(0, 0);
}

bool Input::GetMouseButton(int button) {
  InputSystem* s = system();
  return s && s->GetMouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
  InputSystem* s = system();
  return s && s->GetMouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
  InputSystem* s = system();
  return s && s->GetMouseButtonUp(button);
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
  if (InputSystem* s = system()) s->InjectTouch(fingerId, phase, position);
}

// A down, move and up injected together take two frames: the first shows Began, the second applies
// the move and the up and shows Ended.
void Input::InjectTouchDown(int fingerId, Vector2 position) { InjectTouch(fingerId, TouchPhase::Began, position); }
void Input::InjectTouchMove(int fingerId, Vector2 position) { InjectTouch(fingerId, TouchPhase::Moved, position); }
void Input::InjectTouchUp(int fingerId, Vector2 position) { InjectTouch(fingerId, TouchPhase::Ended, position); }

// Written straight to the module without queueing, so lastInputKind returns it at once.
void Input::NoteInputKind(InputKind kind) {
  if (InputSystem* s = system()) s->lastInputKind = kind;
}

InputKind Input::lastInputKind() {
  const InputSystem* s = system();
  return s ? s->lastInputKind : InputKind::None;
}

void Input::InjectAcceleration(Vector3 acceleration) {
  if (InputSystem* s = system()) s->InjectAcceleration(acceleration);
}

void Input::InjectMousePosition(Vector2 position) {
  if (InputSystem* s = system()) s->InjectMousePosition(position);
}

// A press and release injected together are split over two frames, so game code sees both edges.
void Input::InjectMouseButton(int button, bool down) {
  if (InputSystem* s = system()) s->InjectMouseButton(button, down);
}

}  // namespace vm
