/*
 * Lets the watched finger drag a stick and turns that into an effect chosen by joystickType:
 * pushing a rigid body, turning the player or colouring the camera background. The touch dispatch
 * of RawTouchControl drives it: a moved touch places the stick and renews joyDelta before applying
 * it, a still one applies the last joyDelta again, and a lifted one returns the stick to rest.
 * Stick positions are fractions of the screen, not pixels.
 */
#include "game/player/RawTouchStick.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/math/Rotation.h"
#include "engine/physics/RigidBody.h"
#include "engine/render-model/Camera.h"
#include "engine/time/Time.h"

namespace vaultmire {

void RawTouchStick::OnFirstFrame() {
  oJoyPos = transform().position();
  if (vm::SceneObject* p = player.Get()) {
    const vm::Vector3 e = p->transform().eulerAngles();
    // Angles above 180 become negative, 350 turning into -10, to suit the signed range pitch is
    // clamped to later.
    pitch = e.x > 180 ? e.x - 360 : e.x;
    yaw = e.y;
  }
}

void RawTouchStick::OnTouchMovedAnywhere() {
  if (currTouch != watchedFinger) return;
  if (const vm::Touch* touch = Watched()) {
    // Must come before ApplyDeltaJoy, because MoveJoyStick also renews the joyDelta used there.
    transform().SetPosition(MoveJoyStick(*touch));
    ApplyDeltaJoy(*touch);
  }
}

void RawTouchStick::OnTouchStayedAnywhere() {
  if (currTouch != watchedFinger) return;
  // A finger held still has to keep pushing, since force is added per call.
  if (const vm::Touch* touch = Watched()) ApplyDeltaJoy(*touch);
}

void RawTouchStick::OnTouchEndedAnywhere() {
  // A lift that leaves no live touch releases the stick too, even if it was another finger's.
  if (currTouch == watchedFinger || NoLiveTouches()) Release();
}

void RawTouchStick::Release() {
  transform().SetPosition(oJoyPos);
  joyDelta = {0, 0, 0};
  watchedFinger = kNoFinger;
}

vm::Vector3 RawTouchStick::MoveJoyStick(const vm::Touch& touch) {
  // At least 1, so a screen without a size causes no division by zero.
  const float w = static_cast<float>(std::max(vm::Screen::width(), 1));
  const float h = static_cast<float>(std::max(vm::Screen::height(), 1));
  // On a screen 1920 wide, x 480 becomes 0.25; with the rest point at 0.2 the offset is 0.05.
  vm::Vector3 offset(touch.position.x / w - oJoyPos.x, touch.position.y / h - oJoyPos.y, 0);
  offset = vm::ClampMagnitude(offset, maxJoyDelta);
  // A finger right on the rest point has no direction: no deflection rather than NaN.
  const vm::Vector3 flat(offset.x, 0, offset.y);
  // Only the direction is kept, not how far the stick is out: an offset of (0.03, 0.04) gives x
  // 0.6 and z 0.8.
  joyDelta = vm::SqrMagnitude(flat) > 0 ? vm::Normalized(flat) : vm::Vector3(0, 0, 0);
  return oJoyPos + offset;
}

void RawTouchStick::ApplyDeltaJoy(const vm::Touch& touch) {
  vm::SceneObject* p = player.Get();
  const float dt = vm::Time::deltaTime();
  switch (joystickType) {
    case JoystickType::Movement: {
      vm::RigidBody* body = pushedBody ? pushedBody->GetComponent<vm::RigidBody>() : nullptr;
      if (!body || !p) return;
      const vm::Vector3 forward = p->transform().forward();
      // Dropping y keeps the push level when the player is pitched.
      body->AddForce(vm::Vector3(forward.x, 0, forward.z) * joyDelta.z * playerSpeed * dt);
      body->AddForce(p->transform().right() * joyDelta.x * playerSpeed * dt);
      break;
    }
    case JoystickType::LookRotation: {
      if (!p) return;
      // With dt 0.02 and rotateSpeed 10, a y delta of 50 lowers the pitch by 10 degrees.
      pitch = std::clamp(pitch - dt * touch.deltaPosition.y * rotateSpeed, -80.0f, 80.0f);
      yaw += dt * touch.deltaPosition.x * rotateSpeed;
      p->transform().SetEulerAngles(p->transform().eulerAngles() + vm::Vector3(pitch, yaw, 0));
      break;
    }
    case JoystickType::SkyColor: {
      vm::Camera* camera = vm::Camera::main();
      // Blue is the product of the two axes: 0.6 and 0.8 give 0.48.
      if (camera) camera->backgroundColor = vm::Color{joyDelta.x, joyDelta.z, joyDelta.x * joyDelta.z, 1};
      break;
    }
  }
}

}  // namespace vaultmire

using vaultmire::RawTouchStick;

VM_REGISTER_COMPONENT(RawTouchStick) {
  c.BaseClass<vaultmire::RawTouchControl>();
  c.Enum<RawTouchStick::JoystickType>({{"Movement", 0}, {"LookRotation", 1}, {"SkyColor", 2}});
  c.Field<&RawTouchStick::playerSpeed>("playerSpeed");
  c.Field<&RawTouchStick::maxJoyDelta>("maxJoyDelta");
  c.Field<&RawTouchStick::rotateSpeed>("rotateSpeed");
  c.Field<&RawTouchStick::joystickType>("joystickType");
  c.Field<&RawTouchStick::player>("player");
  c.Field<&RawTouchStick::pushedBody>("pushedBody");
}
