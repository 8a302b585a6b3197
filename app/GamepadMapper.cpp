#include "app/GamepadMapper.h"

#include "engine/input/Input.h"

#include <cmath>
#include <utility>

#include "app/ControlLocator.h"
#include "app/PlayerJump.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiFocus.h"

namespace vaultmire {
namespace {

// -1..1 with the dead zone cut out, so a worn stick resting off centre does not drift.
float Deflection(Sint16 raw) {
  const float v = std::fmax(-1.0f, static_cast<float>(raw) / 32767.0f);
  const float magnitude = std::fabs(v);
  if (magnitude < GamepadMapper::kDeadZone) return 0;
  return std::copysign((magnitude - GamepadMapper::kDeadZone) / (1 - GamepadMapper::kDeadZone), v);
}

}  // namespace

GamepadMapper::GamepadMapper(HudControls controls) : controls_(std::move(controls)) {}

void GamepadMapper::Handle(const SDL_Event& event, vm::Scene& scene) {
  // A stick at rest inside its dead zone says nothing of who plays.
  if ((event.type == SDL_CONTROLLERAXISMOTION && Deflection(event.caxis.value) != 0) || event.type == SDL_CONTROLLERBUTTONDOWN)
    vm::Input::NoteInputKind(vm::InputKind::Gamepad);
  if (event.type == SDL_CONTROLLERAXISMOTION) OnAxis(event.caxis, scene);
  else if (event.type == SDL_CONTROLLERBUTTONDOWN) OnButton(event.cbutton, true, scene);
  else if (event.type == SDL_CONTROLLERBUTTONUP) OnButton(event.cbutton, false, scene);
}

void GamepadMapper::OnAxis(const SDL_ControllerAxisEvent& e, vm::Scene& scene) {
  const float pull = static_cast<float>(e.value) / 32767.0f;
  switch (e.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: move_[0] = Deflection(e.value); PublishMove(scene); StickNavigate(scene); break;
    case SDL_CONTROLLER_AXIS_LEFTY: move_[1] = -Deflection(e.value); PublishMove(scene); StickNavigate(scene); break;
    case SDL_CONTROLLER_AXIS_RIGHTX: look_[0] = Deflection(e.value); break;
    case SDL_CONTROLLER_AXIS_RIGHTY: look_[1] = -Deflection(e.value); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: Trigger(pull, fireHeld_, fire_, scene, true); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: Trigger(pull, aimHeld_, aim_, scene, false); break;
    default: break;
  }
}

// Fire is held while pulled; aim is a toggle on screen, so it is tapped on the pull and again on
// the let-go.
void GamepadMapper::Trigger(float pull, bool& held, ControlFinger& finger, vm::Scene& scene, bool isFire) {
  const bool pressed = pull >= kTriggerPress;
  if (pressed == held) return;
  if (isFire) {
    if (pressed) held = finger.Press(scene, controls_.fire, controls_.otherFire);
    else { finger.Release(); held = false; }
    return;
  }
  if (finger.Tap(scene, controls_.aim)) held = pressed;
}

// The stick steps the focus once each time it is pushed past half way toward a new side.
void GamepadMapper::StickNavigate(vm::Scene& scene) {
  using Direction = vm::UiFocus::Direction;
  const float x = move_[0], y = move_[1];
  int side = -1;
  if (std::fmax(std::fabs(x), std::fabs(y)) >= kStickStep) {
    if (std::fabs(x) > std::fabs(y)) side = static_cast<int>(x > 0 ? Direction::Right : Direction::Left);
    else side = static_cast<int>(y > 0 ? Direction::Up : Direction::Down);
  }
  if (side == stickSide_) return;
  stickSide_ = side;
  if (side >= 0) scene.engine().GetOrCreateModule<vm::UiFocus>().Move(static_cast<Direction>(side));
}

// A, B and the d-pad work a menu's buttons; what no menu takes goes on to the game.
bool GamepadMapper::NavigateMenu(Uint8 button, vm::Scene& scene) {
  using Direction = vm::UiFocus::Direction;
  vm::UiFocus& focus = scene.engine().GetOrCreateModule<vm::UiFocus>();
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return focus.Move(Direction::Up);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return focus.Move(Direction::Down);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return focus.Move(Direction::Left);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return focus.Move(Direction::Right);
    case SDL_CONTROLLER_BUTTON_A: return focus.Submit();
    case SDL_CONTROLLER_BUTTON_B: return focus.Cancel();
    default: return false;
  }
}

void GamepadMapper::OnButton(const SDL_ControllerButtonEvent& e, bool down, vm::Scene& scene) {
  if (down && NavigateMenu(e.button, scene)) return;
  switch (e.button) {
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: if (down) switch_.Tap(scene, controls_.switchWeapon); break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      if (down) grenade_.Press(scene, controls_.grenade);
      else grenade_.Release();
      break;
    case SDL_CONTROLLER_BUTTON_X: if (down) reload_.Tap(scene, controls_.reload); break;
    case SDL_CONTROLLER_BUTTON_A: if (down) PlayerJump::Request(scene, controls_.player); break;
    case SDL_CONTROLLER_BUTTON_START: if (down) pause_.Tap(scene, controls_.pause); break;
    default: break;
  }
}

void GamepadMapper::Update(vm::Scene& scene, float seconds) {
  moveThumb_.Follow(scene);
  if (look_[0] == 0 && look_[1] == 0) {
    lookFinger_.Release();
    return;
  }
  const std::optional<vm::Rect> pad = ControlLocator::AreaOf(scene, controls_.lookPad);
  if (!pad) return;
  if (!lookFinger_.held() || !pad->Contains(lookFinger_.position())) {
    // Lands first and swipes from the next frame, so the pad sees the whole swipe.
    const std::optional<vm::Vector2> rest = ControlLocator::FreePointOn(scene, controls_.lookPad);
    lookFinger_.Release();
    if (rest) lookFinger_.PressAt(*rest);
    return;
  }
  const vm::Vector2 step(look_[0] * lookSpeed * seconds, look_[1] * lookSpeed * seconds);
  lookFinger_.MoveTo(lookFinger_.position() + step);
}

void GamepadMapper::PublishMove(vm::Scene& scene) {
  const vm::Vector2 v(move_[0], move_[1]);
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  moveThumb_.Deflect(scene, length > 1 ? v / length : v);
}

void GamepadMapper::ReleaseAll() {
  lookFinger_.Release();
  fire_.Release();
  grenade_.Release();
  fireHeld_ = aimHeld_ = false;
  look_[0] = look_[1] = move_[0] = move_[1] = 0;
  stickSide_ = -1;
  moveThumb_.Release();
}

}  // namespace vaultmire
