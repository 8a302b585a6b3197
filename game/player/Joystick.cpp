/*
 * Runs an on-screen stick from touch callbacks, each of which acts only for the watched finger,
 * save that an end with no live touches also releases the stick. A move places the knob and sets
 * joyDelta through MoveJoyStick, then ApplyDeltaJoy puts the input to use according to
 * joystickType. A finger that stays put applies the last joyDelta again. Positions are fractions
 * of the screen, measured from the rest point saved on the first frame.
 */
#include "game/player/Joystick.h"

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

void Joystick::OnFirstFrame() {
  // Must be read before the knob first moves: drags are measured from it and Release returns to
  // it.
  oJoyPos = transform().position();
  if (vm::SceneObject* p = player.Get()) {
    const vm::Vector3 e = p->transform().eulerAngles();
    // Brings the angle into -180..180, so a slight upward tilt of 350 becomes -10 and is not
    // clamped to 80.
    pitch = e.x > 180 ? e.x - 360 : e.x;
    yaw = e.y;
  }
}

void Joystick::OnTouchMovedAnywhere() {
  if (currTouch != touch2Watch) return;
  if (const vm::Touch* touch = Watched()) {
    transform().SetPosition(MoveJoyStick(*touch));
    ApplyDeltaJoy(*touch);
  }
}

void Joystick::OnTouchStayedAnywhere() {
  if (currTouch != touch2Watch) return;
  // The knob needs no update here, but a held stick must keep pushing every frame.
  if (const vm::Touch* touch = Watched()) ApplyDeltaJoy(*touch);
}

void Joystick::OnTouchEndedAnywhere() {
  // The second test frees the stick when its own finger's end was not seen.
  if (currTouch == touch2Watch || NoLiveTouches()) Release();
}

void Joystick::Release() {
  transform().SetPosition(oJoyPos);
  joyDelta = {0, 0, 0};
  touch2Watch = kNoFinger;
}

vm::Vector3 Joystick::MoveJoyStick(const vm::Touch& touch) {
  // At least 1, so a screen without a size does not divide by zero.
  const float w = static_cast<float>(std::max(vm::Screen::width(), 1));
  const float h = static_cast<float>(std::max(vm::Screen::height(), 1));
  // Pixels become screen fractions: a touch at x 300 on a width of 1000, with the rest at 0.2, is
  // an offset of 0.1.
  vm::Vector3 offset(touch.position.x / w - oJoyPos.x, touch.position.y / h - oJoyPos.y, 0);
  offset = vm::ClampMagnitude(offset, maxJoyDelta);
  // A finger right on the rest point has no direction: no deflection rather than NaN.
  const vm::Vector3 flat(offset.x, 0, offset.y);
  // Only the direction is kept, with screen y as z, so a small deflection counts as much as a full
  // one. The knob itself still shows the clamped distance.
  joyDelta = vm::SqrMagnitude(flat) > 0 ? vm::Normalized(flat) : vm::Vector3(0, 0, 0);
  return oJoyPos + offset;
}

void Joystick::ApplyDeltaJoy(const vm::Touch& touch) {
  vm::SceneObject* p = player.Get();
  const float dt = vm::Time::deltaTime();
  switch (joystickType) {
    case JoystickType::Movement: {
      // The force goes to the body on playa, while player supplies the facing.
      vm::RigidBody* body = playa ? playa->GetComponent<vm::RigidBody>() : nullptr;
      if (!body || !p) return;
      const vm::Vector3 forward = p->transform().forward();
      // The vertical part is dropped so that looking up or down does not push the body off the
      // ground or into it.
      body->AddForce(vm::Vector3(forward.x, 0, forward.z) * joyDelta.z * playerSpeed * dt);
      body->AddForce(p->transform().right() * joyDelta.x * playerSpeed * dt);
      break;
    }
    case JoystickType::LookRotation: {
      if (!p) return;
      pitch = std::clamp(pitch - dt * touch.deltaPosition.y * rotateSpeed, -80.0f, 80.0f);
      yaw += dt * touch.deltaPosition.x * rotateSpeed;
      p->transform().SetEulerAngles(p->transform().eulerAngles() + vm::Vector3(pitch, yaw, 0));
      break;
    }
    case JoystickType::SkyColor: {
      vm::Camera* camera = vm::Camera::main();
      // Right gives red and up gives green; an up-right diagonal of about 0.71 each adds 0.5 blue.
      if (camera) camera->backgroundColor = vm::Color{joyDelta.x, joyDelta.z, joyDelta.x * joyDelta.z, 1};
      break;
    }
  }
}

}  // namespace vaultmire

using vaultmire::Joystick;

VM_REGISTER_COMPONENT(Joystick) {
  c.BaseClass<vaultmire::TouchLogic>();
  c.Enum<Joystick::JoystickType>({{"Movement", 0}, {"LookRotation", 1}, {"SkyColor", 2}});
  c.Field<&Joystick::playerSpeed>("playerSpeed");
  c.Field<&Joystick::maxJoyDelta>("maxJoyDelta");
  c.Field<&Joystick::rotateSpeed>("rotateSpeed");
  c.Field<&Joystick::joystickType>("joystickType");
  c.Field<&Joystick::player>("player");
  c.Field<&Joystick::playa>("playa");
}
