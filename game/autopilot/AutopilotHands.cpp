#include "game/autopilot/AutopilotHands.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/io/Trace.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchPad.h"
#include "game/autopilot/Autopilot.h"
#include "game/player/LookControl.h"
#include "game/player/PlayerGuns.h"

namespace vaultmire {

namespace {

// Its own fingers, well above any a person would have down.
constexpr int kPadFinger = 20;
constexpr int kFireFinger = 21;
constexpr int kTapFinger = 22;
constexpr int kStickFinger = 23;
constexpr int kGrenadeFinger = 24;
constexpr int kSliderFinger = 25;

constexpr float kLookGain = 0.35f;  // share of the aiming error swiped per frame
constexpr float kMaxSwipe = 60;     // screen pixels per frame
constexpr float kTapGap = 0.3f;
constexpr float kStickReach = 100;  // canvas pixels from the stick's rest to its full deflection
constexpr float kScopeSlack = 0.1f;  // a slider this near the wanted value is left alone

float Degrees(float radians) { return radians * 57.29578f; }

float CanvasScale(const vm::SceneObject& control) {
  const vm::Canvas* canvas = vm::RectTransform::CanvasOf(control);
  return canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
}

}  // namespace

vm::Scene& AutopilotHands::scene() const { return owner_.object().scene(); }

// Found once by name and kept while it lasts: the controls are looked at every frame.
vm::SceneObject* AutopilotHands::Control(const std::string& name) const {
  for (auto& [known, control] : controls_)
    if (known == name) {
      if (!control) control = scene().Find(name);
      return control.Get();
    }
  vm::SceneObject* found = scene().Find(name);
  controls_.emplace_back(name, found);
  return found;
}

// The control's middle on the screen, or nothing when it is not showing.
bool AutopilotHands::Centre(const std::string& name, vm::Vector2& at) const {
  vm::SceneObject* control = Control(name);
  if (!control || !control->activeInHierarchy()) return false;
  at = vm::RectTransform::ScreenAreaOf(*control).center();
  return true;
}

void AutopilotHands::BeginFrame() {
  // It plays with fingers, so the on-screen controls show while it does.
  vm::Input::NoteInputKind(vm::InputKind::Touch);
  if (tapDown_) {
    vm::Input::InjectTouchUp(kTapFinger, tapAt_);
    tapDown_ = false;
  }
  if (sliderDown_) {
    vm::Input::InjectTouchUp(kSliderFinger, sliderAt_);
    sliderDown_ = false;
  }
  if (grenadeDown_ && vm::Time::time() >= grenadeHeldUntil_) Release(kGrenadeFinger, grenadeDown_, owner_.grenadeControl);
}

void AutopilotHands::LiftAll() {
  HoldFire(false);
  StopLooking();
  StopWalking();
  Release(kGrenadeFinger, grenadeDown_, owner_.grenadeControl);
  grenadeHeldUntil_ = 0;
  BeginFrame();
}

// ---- looking: a finger on the pad, swiping a share of the error each frame --------------------------

float AutopilotHands::DegreesPerPixel() const {
  vm::SceneObject* pad = Control(owner_.lookPad);
  if (!pad) return 0.2f;
  const auto* touchPad = pad->GetComponent<vm::TouchPad>();
  const PlayerGuns* guns = owner_.guns();
  const LookControl* look = guns ? guns->object().GetComponent<LookControl>() : nullptr;
  const float perPixel = (touchPad ? touchPad->sensitivity : 1) * (look ? look->sensitivity.x : 0.04f) / CanvasScale(*pad);
  return perPixel > 0 ? perPixel : 0.2f;
}

// A place on the pad with no control over it, where a thumb would rest: the pad takes no finger
// that lands on a button or a slider.
bool AutopilotHands::FreePadPoint(vm::Vector2& at) const {
  vm::SceneObject* pad = Control(owner_.lookPad);
  if (!pad || !pad->activeInHierarchy()) return false;
  const vm::Rect area = vm::RectTransform::ScreenAreaOf(*pad);
  // Looked for each time the finger goes down: the scene's lists by type, no list of its own.
  const auto covered = [this](vm::Vector2 p) {
    bool hit = false;
    const auto test = [&](const vm::Component& c) { hit = hit || vm::RectTransform::ScreenAreaOf(c.object()).Contains(p); };
    scene().ForEachComponent<vm::Button>(false, test);
    scene().ForEachComponent<vm::Slider>(false, test);
    return hit;
  };
  for (vm::Vector2 share : {vm::Vector2(0.5f, 0.65f), vm::Vector2(0.5f, 0.5f), vm::Vector2(0.3f, 0.8f), vm::Vector2(0.7f, 0.8f)}) {
    const vm::Vector2 p(area.x + area.width * share.x, area.y + area.height * share.y);
    if (!covered(p)) {
      at = p;
      return true;
    }
  }
  return false;
}

void AutopilotHands::Look(const vm::Transform& camera, vm::Vector3 point) {
  vm::SceneObject* pad = Control(owner_.lookPad);
  if (!pad) return;
  if (!padDown_) {
    vm::Vector2 start;
    if (!FreePadPoint(start)) return;
    vm::Input::InjectTouchDown(kPadFinger, start);
    padFinger_ = start;
    padDown_ = true;
    return;
  }
  const vm::Vector3 d = point - camera.position();
  const vm::Vector3 f = camera.forward();
  const float yawError = vm::DeltaAngle(Degrees(std::atan2(f.x, f.z)), Degrees(std::atan2(d.x, d.z)));
  const float pitchError = Degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f))) -
                           Degrees(std::asin(std::clamp(d.y / std::max(vm::Magnitude(d), 1e-4f), -1.0f, 1.0f)));
  const float perPixel = DegreesPerPixel();
  // Up the screen looks up: a positive pitch error (looking too high) swipes down.
  const vm::Vector2 swipe(std::clamp(yawError * kLookGain / perPixel, -kMaxSwipe, kMaxSwipe),
                          std::clamp(-pitchError * kLookGain / perPixel, -kMaxSwipe, kMaxSwipe));
  const vm::Vector2 next = padFinger_ + swipe;
  const vm::Rect area = vm::RectTransform::ScreenAreaOf(*pad);
  if (!area.Contains(next)) {
    // At the pad's edge: lift, and put the finger down in the middle again next frame.
    StopLooking();
    return;
  }
  vm::Input::InjectTouchMove(kPadFinger, next);
  padFinger_ = next;
}

void AutopilotHands::StopLooking() {
  if (padDown_) vm::Input::InjectTouchUp(kPadFinger, padFinger_);
  padDown_ = false;
}

// ---- buttons ---------------------------------------------------------------------------------------

// The fire control that is showing: the sniper rifle moves it to the left. A switch of guns that
// hides the control under the finger lifts it, to press the one showing now.
void AutopilotHands::HoldFire(bool hold) {
  if (fireDown_ && (!hold || !Showing(firePressed_))) {
    vm::Input::InjectTouchUp(kFireFinger, fireAt_);
    fireDown_ = false;
    return;
  }
  if (!hold || fireDown_) return;
  for (const std::string* control : {&owner_.fireControl, &owner_.otherFireControl})
    if (Centre(*control, fireAt_)) {
      vm::Input::InjectTouchDown(kFireFinger, fireAt_);
      fireDown_ = true;
      firePressed_ = *control;
      return;
    }
}

bool AutopilotHands::Showing(const std::string& control) const {
  const vm::SceneObject* o = Control(control);
  return o && o->activeInHierarchy();
}

bool AutopilotHands::Usable(const std::string& control) const {
  const vm::SceneObject* o = Control(control);
  if (!o || !o->activeInHierarchy()) return false;
  const vm::Image* image = o->GetComponent<vm::Image>();
  const vm::Button* button = o->GetComponent<vm::Button>();
  return (!image || image->enabled()) && button && button->interactable;
}

bool AutopilotHands::Tap(const std::string& control) {
  if (tapDown_ || vm::Time::time() < nextTap_) return false;
  vm::Vector2 at;
  if (!Centre(control, at)) return false;
  vm::Input::InjectTouchDown(kTapFinger, at);
  tapDown_ = true;
  tapAt_ = at;
  nextTap_ = vm::Time::time() + kTapGap;
  vm::Trace::Write("autopilotTap", {{"control", control}});
  return true;
}

void AutopilotHands::Release(int finger, bool& down, const std::string& control) {
  if (!down) return;
  vm::Vector2 at;
  Centre(control, at);
  vm::Input::InjectTouchUp(finger, at);
  down = false;
}

void AutopilotHands::HoldGrenade(float seconds) {
  vm::Vector2 at;
  if (grenadeDown_ || !Centre(owner_.grenadeControl, at)) return;
  vm::Input::InjectTouchDown(kGrenadeFinger, at);
  grenadeDown_ = true;
  grenadeHeldUntil_ = vm::Time::time() + seconds;
}

// ---- the stick: a thumb put down on the knob and pushed the way to go ----------------------------

void AutopilotHands::Walk(vm::Vector3 direction, const vm::Transform& player, float share) {
  vm::Vector2 knob;
  if (!Centre(owner_.stickKnob, knob)) return StopWalking();
  if (!stickDown_) {
    vm::Input::InjectTouchDown(kStickFinger, knob);
    stickRest_ = knob;
    stickDown_ = true;
    return;
  }
  // Against the heading alone: the stick walks the player level whatever its pitch.
  const float yaw = std::atan2(player.forward().x, player.forward().z);
  const vm::Vector3 forward(std::sin(yaw), 0, std::cos(yaw)), right(std::cos(yaw), 0, -std::sin(yaw));
  direction.y = 0;
  const vm::Vector2 along(vm::Dot(direction, right), vm::Dot(direction, forward));
  const float length = std::sqrt(along.x * along.x + along.y * along.y);
  if (length < 1e-4f) return;
  const float reach = kStickReach * std::clamp(share, 0.0f, 1.0f) * CanvasScale(*Control(owner_.stickKnob));
  vm::Input::InjectTouchMove(kStickFinger, stickRest_ + along / length * reach);
}

void AutopilotHands::StopWalking() { Release(kStickFinger, stickDown_, owner_.stickKnob); }

// ---- the scope slider: touched where it reads the wanted magnification -----------------------------

float AutopilotHands::ScopeShown() const {
  vm::SceneObject* control = Control(owner_.scopeSlider);
  const vm::Slider* slider = control && control->activeInHierarchy() ? control->GetComponent<vm::Slider>() : nullptr;
  return slider ? slider->value : 1.0f;
}

void AutopilotHands::SetScope(float value) {
  vm::SceneObject* control = Control(owner_.scopeSlider);
  if (sliderDown_ || !control || !control->activeInHierarchy()) return;
  const vm::Slider* slider = control->GetComponent<vm::Slider>();
  if (!slider || !slider->interactable || std::abs(slider->value - value) < kScopeSlack) return;
  const float range = slider->maxValue - slider->minValue;
  const float share = range > 0 ? std::clamp((value - slider->minValue) / range, 0.01f, 0.99f) : 0.01f;
  const vm::Rect area = vm::RectTransform::ScreenAreaOf(*control);
  sliderAt_ = vm::Vector2(area.x + area.width * share, area.y + area.height * 0.5f);
  vm::Input::InjectTouchDown(kSliderFinger, sliderAt_);
  sliderDown_ = true;
}

}  // namespace vaultmire
