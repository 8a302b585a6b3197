#include "app/KeyboardMouseMapper.h"

#include <cmath>
#include <utility>

#include "app/ControlLocator.h"
#include "app/PlayerJump.h"
#include "app/ScreenPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerPanel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiFocus.h"

namespace vaultmire {

KeyboardMouseMapper::KeyboardMouseMapper(KeyBindings bindings, HudControls controls)
    : bindings_(bindings), controls_(std::move(controls)) {}

void KeyboardMouseMapper::Handle(const SDL_Event& event, vm::Scene& scene) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID) OnButton(event.button, event.type == SDL_MOUSEBUTTONDOWN, scene);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) OnMotion(event.motion, scene);
      break;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which != SDL_TOUCH_MOUSEID) OnWheel(event.wheel, scene);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!event.key.repeat) OnKey(event.key, event.type == SDL_KEYDOWN, scene);
      break;
    default:
      break;
  }
}

void KeyboardMouseMapper::ReleaseAll() {
  ReleaseCapture();
  pointer_.Release();
  grenade_.Release();
  for (bool& held : move_) held = false;
  moveThumb_.Release();
}

void KeyboardMouseMapper::Update(vm::Scene& scene) {
  FollowPanels(scene);
  moveThumb_.Follow(scene);
}

void KeyboardMouseMapper::FollowPanels(vm::Scene& scene) {
  const bool panel = vm::PointerPanel::AnyShowing(scene.engine());
  if (captured_) {
    if (!panel && ControlLocator::AreaOf(scene, controls_.lookPad)) return;
    ReleaseCapture();
    recaptureOnPlay_ = true;
    return;
  }
  // The click that closed the panel has been let go of by now; the pad is back once play is.
  if (recaptureOnPlay_ && !panel && !pointer_.held()) Capture(scene);
}

void KeyboardMouseMapper::OnButton(const SDL_MouseButtonEvent& e, bool down, vm::Scene& scene) {
  const vm::Vector2 point = PointOf(e.x, e.y);
  if (!captured_) {
    if (e.button == SDL_BUTTON_LEFT) ClickReleased(point, down, scene);
    return;
  }
  vm::Input::NoteInputKind(vm::InputKind::CapturedMouse);
  if (e.button == SDL_BUTTON_LEFT) {
    if (down) fire_.Press(scene, controls_.fire, controls_.otherFire);
    else fire_.Release();
  } else if (e.button == SDL_BUTTON_RIGHT) {
    Aim(down, scene);
  }
}

// Over a control the pointer is a finger on it; anywhere else a click captures the pointer.
void KeyboardMouseMapper::ClickReleased(vm::Vector2 point, bool down, vm::Scene& scene) {
  if (!down) {
    pointer_.Release();
    return;
  }
  const vm::UiEventSystem* ui = scene.engine().FindModule<vm::UiEventSystem>();
  if (ui && ui->ElementAt(point)) {
    pointer_.PressAt(point);
    return;
  }
  Capture(scene);
}

bool KeyboardMouseMapper::Capture(vm::Scene& scene) {
  const std::optional<vm::Vector2> rest = ControlLocator::FreePointOn(scene, controls_.lookPad);
  if (!rest) return false;  // no look pad showing (a menu): nothing to capture for
  captured_ = true;
  recaptureOnPlay_ = false;
  vm::Input::NoteInputKind(vm::InputKind::CapturedMouse);
  look_.PressAt(*rest);
  return true;
}

void KeyboardMouseMapper::ReleaseCapture() {
  look_.Release();
  fire_.Release();
  aim_.Release();
  aiming_ = false;  // the aim toggle stays where the last tap left it
  captured_ = false;
}

// The aim control toggles: a tap going down and another coming up make the button a hold.
void KeyboardMouseMapper::Aim(bool down, vm::Scene& scene) {
  if (down == aiming_) return;
  if (aim_.Tap(scene, controls_.aim)) aiming_ = down;
}

void KeyboardMouseMapper::OnMotion(const SDL_MouseMotionEvent& e, vm::Scene& scene) {
  if (!captured_) {
    pointer_.MoveTo(PointOf(e.x, e.y));
    return;
  }
  vm::Input::NoteInputKind(vm::InputKind::CapturedMouse);
  const vm::Vector2 delta(static_cast<float>(e.xrel) * lookScale, -static_cast<float>(e.yrel) * lookScale);
  look_.MoveTo(look_.position() + delta);
  KeepLookFingerOnPad(scene);
}

// A finger that reaches the pad's edge lifts and lands back at its rest point, as a thumb would.
void KeyboardMouseMapper::KeepLookFingerOnPad(vm::Scene& scene) {
  const std::optional<vm::Rect> area = ControlLocator::AreaOf(scene, controls_.lookPad);
  if (area && area->Contains(look_.position())) return;
  const std::optional<vm::Vector2> rest = ControlLocator::FreePointOn(scene, controls_.lookPad);
  look_.Release();
  if (rest) look_.PressAt(*rest);
  else captured_ = false;
}

vm::Vector2 KeyboardMouseMapper::PointOf(Sint32 windowX, Sint32 windowY) const {
  return ScreenPoint(static_cast<float>(windowX), static_cast<float>(windowY), pixelsPerPoint);
}

void KeyboardMouseMapper::OnWheel(const SDL_MouseWheelEvent& e, vm::Scene& scene) {
  vm::SceneObject* control = ControlLocator::Find(scene, controls_.scope);
  vm::Slider* slider = control ? control->GetComponent<vm::Slider>() : nullptr;
  if (!slider || !slider->interactable || e.y == 0) return;
  const int notches = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
  slider->SetValue(slider->value + kScopeStep * static_cast<float>(notches));
}

// Arrows, Enter and Esc work a menu's buttons; a key no menu takes goes on to the game.
bool KeyboardMouseMapper::NavigateMenu(const SDL_Keysym& key, vm::Scene& scene) {
  using Direction = vm::UiFocus::Direction;
  vm::UiFocus& focus = scene.engine().GetOrCreateModule<vm::UiFocus>();
  switch (key.sym) {
    case SDLK_UP: return focus.Move(Direction::Up);
    case SDLK_DOWN: return focus.Move(Direction::Down);
    case SDLK_LEFT: return focus.Move(Direction::Left);
    case SDLK_RIGHT: return focus.Move(Direction::Right);
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return !(key.mod & KMOD_ALT) && focus.Submit();  // Alt+Enter is full screen
    case SDLK_ESCAPE: return focus.Cancel();
    default: return false;
  }
}

void KeyboardMouseMapper::OnKey(const SDL_KeyboardEvent& e, bool down, vm::Scene& scene) {
  if (down && !captured_ && NavigateMenu(e.keysym, scene)) return;
  const std::optional<KeyAction> action = bindings_.ActionOf(e.keysym.sym);
  if (!action) return;
  if (down && *action != KeyAction::FullScreen && *action != KeyAction::FrameStats)
    vm::Input::NoteInputKind(vm::InputKind::Keyboard);
  switch (*action) {
    case KeyAction::MoveForward:
    case KeyAction::MoveBack:
    case KeyAction::MoveLeft:
    case KeyAction::MoveRight: SetMoveKey(*action, down, scene); break;
    case KeyAction::Reload: if (down) reload_.Tap(scene, controls_.reload); break;
    case KeyAction::SwitchWeapon: if (down) switch_.Tap(scene, controls_.switchWeapon); break;
    case KeyAction::Grenade:
      if (down) grenade_.Press(scene, controls_.grenade);
      else grenade_.Release();
      break;
    case KeyAction::ReleasePointer:
      if (!down) break;
      ReleaseCapture();
      recaptureOnPlay_ = false;  // let go on purpose: the next click captures
      break;
    case KeyAction::Pause:
      if (!down) break;
      if (captured_) recaptureOnPlay_ = true;  // Resume captures again
      ReleaseCapture();
      pause_.Tap(scene, controls_.pause);
      break;
    case KeyAction::Jump: if (down) PlayerJump::Request(scene, controls_.player); break;
    case KeyAction::FullScreen:
    case KeyAction::FrameStats: break;  // the window's own
  }
}

void KeyboardMouseMapper::SetMoveKey(KeyAction action, bool down, vm::Scene& scene) {
  move_[static_cast<int>(action) - static_cast<int>(KeyAction::MoveForward)] = down;
  moveThumb_.Deflect(scene, MoveDirection());
}

// Full deflection toward the held keys; a diagonal stays on the stick's circle.
vm::Vector2 KeyboardMouseMapper::MoveDirection() const {
  vm::Vector2 d((move_[3] ? 1.0f : 0.0f) - (move_[2] ? 1.0f : 0.0f), (move_[0] ? 1.0f : 0.0f) - (move_[1] ? 1.0f : 0.0f));
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  return length > 1 ? d / length : d;
}

}  // namespace vaultmire
