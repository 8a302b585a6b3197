#include "game/player/LookControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchPad.h"

namespace vaultmire {

namespace {

using PadHandler = vm::Event<vm::Vector2>::Handler;

// What each input turns when no object is set, and the pad the TouchPad input listens to; each is
// skipped when missing.
constexpr vm::SceneLookup<> kSwipeTurned{"Player"};
constexpr vm::SceneLookup<> kDragTurned{"Main Camera"};
constexpr vm::SceneLookup<vm::TouchPad> kLookPad{"Touchpad0"};
// The pause menu runs the game at a time scale of 0.0001; turns made over it would all land at
// once on resuming.
constexpr float kPausedTimeScale = 0.01f;
constexpr float kSettledDegrees = 0.01f;

// A slight upward tilt reads 350, not a clamp to 80.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

}  // namespace

// ---- the look angles, shared by every input ------------------------------------------------------

void LookControl::OnFirstFrame() {
  if (!turned) turned = DefaultTurned();
  if (vm::SceneObject* t = turned.Get()) {
    const vm::Vector3 e = t->transform().eulerAngles();
    pitch = std::clamp(Signed(e.x), -kPitchLimit, kPitchLimit);
    yaw = e.y;
    aim_ = vm::Euler(pitch, yaw, 0);
  }
  if (input == InputKind::TouchPad) ListenToPad();
  ready_ = true;
}

vm::SceneObject* LookControl::DefaultTurned() {
  switch (input) {
    case InputKind::Swipe: return kSwipeTurned.Find(object().scene());
    case InputKind::Drag: return kDragTurned.Find(object().scene());
    case InputKind::TouchPad:
    case InputKind::Tilt: break;
  }
  return &object();
}

void LookControl::Turn(vm::Vector2 turn) {
  pitch = std::clamp(pitch - turn.y, -kPitchLimit, kPitchLimit);
  yaw = std::fmod(yaw + turn.x, 360.0f);  // no bound, but kept small enough to stay exact
  aim_ = vm::Euler(pitch, yaw, 0);
}

void LookControl::StepToward(vm::Transform& t, float fraction) const {
  t.SetRotation(vm::Slerp(t.rotation(), aim_, fraction));
}

void LookControl::OnFrame() {
  if (input == InputKind::Swipe) RawTouchControl::OnFrame();
  if (input == InputKind::Drag) FollowDrag();
}

void LookControl::OnLateFrame() {
  if (settling_) Settle();
}

void LookControl::OnDestroyed() {
  if (vm::TouchPad* pad = pad_.Get()) pad->moved.Unsubscribe(PadHandler::Bind<&LookControl::PadMoved>(*this));
}

// ---- TouchPad: degrees from the pad, eased in after every frame -----------------------------------

void LookControl::ListenToPad() {
  if (vm::SceneObject* o = kLookPad.Find(object().scene())) pad_ = o->GetComponent<vm::TouchPad>();
  if (vm::TouchPad* pad = pad_.Get()) pad->moved.Subscribe(PadHandler::Bind<&LookControl::PadMoved>(*this));
}

// The pad reports screen pixels times its sensitivity (the slider's value).
void LookControl::PadMoved(vm::Vector2 delta) {
  const vm::Canvas* canvas = pad_ ? vm::RectTransform::CanvasOf(pad_->object()) : nullptr;
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  const vm::Vector2 turn = Scaled(delta / scale);
  PlayerRotation(turn.x, turn.y);
}

void LookControl::PlayerRotation(float horizontal, float vertical) {
  if (!ready_ || vm::Time::timeScale() < kPausedTimeScale) return;
  if (!std::isfinite(horizontal) || !std::isfinite(vertical)) return;
  Turn({horizontal, vertical});
  settling_ = true;
}

// The whole player turns, pitch included; the camera, its child, follows. Walking keeps to the
// yaw (PlayerGuns), so looking down does not slow the player.
void LookControl::Settle() {
  vm::SceneObject* t = turned.Get();
  settling_ = t != nullptr;
  if (!t) return;
  StepToward(t->transform(), vm::Time::deltaTime() * slerpSpeed);
  settling_ = vm::Angle(t->transform().rotation(), aim_) >= kSettledDegrees;
}

// ---- Swipe: raw touches on the own area, one step toward the angles per move ----------------------

void LookControl::OnTouchMoved() {
  watchedFinger = currTouch;
  const vm::Touch* touch = Watched();
  vm::SceneObject* t = turned.Get();
  if (!touch || !t) return;
  const float dt = vm::Time::deltaTime();
  Turn(Scaled(touch->deltaPosition * dt));
  StepToward(t->transform(), dt * slerpSpeed);
}

void LookControl::OnTouchEndedAnywhere() {
  if (currTouch == watchedFinger || NoLiveTouches()) watchedFinger = kNoFinger;
}

// ---- Drag: a pointer held on the image turns the camera from where it stands ----------------------

void LookControl::OnPointerDown(const vm::PointerEvent& event) {
  watchedFinger = event.fingerId;
  vm::Log::Info("pointer id " + std::to_string(watchedFinger));
  vm::Log::Info("touches " + std::to_string(vm::Input::touchCount()));
}

void LookControl::OnPointerUp(const vm::PointerEvent& event) {
  if (event.fingerId != watchedFinger) return;
  watchedFinger = kNoFinger;
  vm::Log::Info("pointer up");
}

void LookControl::FollowDrag() {
  const vm::Touch* touch = Watched();
  vm::SceneObject* t = turned.Get();
  if (!touch || !t) return;
  vm::Log::Info("moving");
  const vm::Vector2 turn = Scaled(touch->deltaPosition) * vm::Time::deltaTime();
  const vm::Vector3 e = t->transform().eulerAngles();
  t->transform().SetEulerAngles({e.x - turn.y, e.y + turn.x, 0});
}

// ---- Tilt: the device's sideways tilt turns about y ------------------------------------------------

void LookControl::OnPhysicsStep() {
  if (input != InputKind::Tilt) return;
  const vm::Vector2 turn = Scaled({vm::Input::acceleration().x * vm::Time::fixedDeltaTime(), 0});
  if (vm::SceneObject* t = turned.Get()) t->transform().Rotate(vm::Vector3(0, 1, 0), turn.x);
}

}  // namespace vaultmire

using vaultmire::LookControl;

VM_REGISTER_COMPONENT(LookControl) {
  c.BaseClass<vaultmire::RawTouchControl>();
  c.LooksUp(vaultmire::kSwipeTurned, vm::Need::Optional());
  c.LooksUp(vaultmire::kDragTurned, vm::Need::Optional());
  c.LooksUp(vaultmire::kLookPad, vm::Need::Optional());
  c.Enum<LookControl::InputKind>({{"TouchPad", 0}, {"Swipe", 1}, {"Drag", 2}, {"Tilt", 3}});
  c.Field<&LookControl::input>("input");
  c.Field<&LookControl::sensitivity>("sensitivity");
  c.Field<&LookControl::invertPitch>("invertPitch");
  c.Field<&LookControl::slerpSpeed>("slerpSpeed");
  c.Field<&LookControl::turned>("turned");
  c.Method<&LookControl::PlayerClicked>("PlayerClicked");
  c.Method<&LookControl::ChangeSens>("ChangeSens");
  c.Method<&LookControl::ChangeSlerp>("ChangeSlerp");
}
