#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/io/Trace.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Physics.h"
#include "engine/render-model/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchPad.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/core/GameLayers.h"
#include "game/levels/LevelController.h"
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

constexpr float kLookGain = 0.35f;    // share of the aiming error swiped per frame
constexpr float kMaxSwipe = 60;       // screen pixels per frame
constexpr float kGrenadeHold = 1.0f;  // seconds: a medium throw
constexpr float kTapGap = 0.3f;

// The control's middle on the screen, or nothing when it is not showing.
bool ControlCentre(vm::Scene& scene, const std::string& name, vm::Vector2& at) {
  vm::SceneObject* control = scene.Find(name);
  if (!control || !control->activeInHierarchy()) return false;
  at = vm::RectTransform::ScreenAreaOf(*control).center();
  return true;
}

float Degrees(float radians) { return radians * 57.29578f; }

// The player it plays, found again in each new scene.
constexpr vm::SceneLookup<PlayerGuns> kPlayer{"Player"};

}  // namespace

void Autopilot::OnFirstFrame() {
  if (vm::SceneObject* player = kPlayer.Find(object().scene())) shoot_ = player->GetComponent<PlayerGuns>();
  vm::Trace::Write("autopilot", {{"player", static_cast<bool>(shoot_)}});
}

void Autopilot::OnDisabled() {
  HoldFire(false);
  if (padDown_) vm::Input::InjectTouchUp(kPadFinger, padFinger_);
  padDown_ = false;
  Release(kStickFinger, stickDown_, stickKnob);
  Release(kGrenadeFinger, grenadeDown_, grenadeControl);
  FinishTap();
}

void Autopilot::OnFrame() {
  if (!shoot_)  // a new scene: its player
    if (vm::SceneObject* player = kPlayer.Find(object().scene())) shoot_ = player->GetComponent<PlayerGuns>();
  vm::Camera* camera = vm::Camera::main();
  if (!camera || !shoot_) return;
  const vm::Transform& eye = camera->transform();
  FinishTap();
  if (lastEnemy_) {
    if (auto* ai = lastEnemy_->object().GetComponent<EnemyBehaviour>(); ai && ai->isDead) {
      ++kills;
      vm::Trace::Write("autopilotKill", {{"enemy", lastEnemy_->object().name()}, {"gun", FormerPlayerGunNumber(shoot_->_gun)}});
      lastEnemy_ = nullptr;
      if (switchAfterKills) Tap(switchControl);
    }
  }
  const Sight sight = PickTarget(eye);
  if (sight.enemy) {
    lastEnemy_ = sight.enemy;
    Look(eye, sight.point);
    const vm::Vector3 wanted = sight.point - eye.position();
    HoldFire(vm::Angle(eye.forward(), wanted) < aimTolerance);
    MaybeThrowGrenade(sight);
  } else {
    HoldFire(false);
    if (padDown_) vm::Input::InjectTouchUp(kPadFinger, padFinger_);
    padDown_ = false;
  }
  ManageAmmo();
  FollowCompanion();
}

// ---- seeing ----------------------------------------------------------------------------------------

Autopilot::Sight Autopilot::PickTarget(const vm::Transform& camera) const {
  Sight best;
  float nearest = std::numeric_limits<float>::infinity();
  for (EnemyBehaviour* ai : object().scene().FindComponents<EnemyBehaviour>(false)) {
    if (ai->isDead) continue;
    vm::Transform& root = ai->transform();
    vm::Transform* head = root.FindTagged("WormHead");
    vm::Transform* body = root.FindTagged("abs");
    vm::Vector3 point;
    if (head && Visible(camera, head->position()))
      point = head->position();
    else if (body && Visible(camera, body->position()))
      point = body->position();
    else
      continue;
    const float d = vm::Distance(point, camera.position());
    if (d < nearest) {
      nearest = d;
      best = {&root, point};
    }
  }
  return best;
}

bool Autopilot::Visible(const vm::Transform& camera, vm::Vector3 point) const {
  const vm::LayerMask walls = vm::LayerMask::Of(GameLayers::kScenery);
  return !vm::Physics::LineCast(camera.position(), point, walls).has_value();
}

// ---- looking: a finger on the pad, swiping a share of the error each frame --------------------------

float Autopilot::DegreesPerPixel() const {
  vm::SceneObject* pad = object().scene().Find(lookPad);
  if (!pad) return 0.2f;
  const auto* touchPad = pad->GetComponent<vm::TouchPad>();
  const LookControl* look = shoot_ ? shoot_->object().GetComponent<LookControl>() : nullptr;
  const vm::Canvas* canvas = vm::RectTransform::CanvasOf(*pad);
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  const float perPixel = (touchPad ? touchPad->sensitivity : 1) * (look ? look->sensitivity.x : 0.04f) / scale;
  return perPixel > 0 ? perPixel : 0.2f;
}

// A place on the pad with no control over it, where a thumb would rest: the pad takes no finger
// that lands on a button or a slider.
bool Autopilot::FreePadPoint(vm::Vector2& at) const {
  vm::SceneObject* pad = object().scene().Find(lookPad);
  if (!pad || !pad->activeInHierarchy()) return false;
  const vm::Rect area = vm::RectTransform::ScreenAreaOf(*pad);
  std::vector<vm::Rect> controls;
  for (vm::Button* b : object().scene().FindComponents<vm::Button>(false)) controls.push_back(vm::RectTransform::ScreenAreaOf(b->object()));
  for (vm::Slider* sl : object().scene().FindComponents<vm::Slider>(false)) controls.push_back(vm::RectTransform::ScreenAreaOf(sl->object()));
  for (vm::Vector2 share : {vm::Vector2(0.5f, 0.65f), vm::Vector2(0.5f, 0.5f), vm::Vector2(0.3f, 0.8f), vm::Vector2(0.7f, 0.8f)}) {
    const vm::Vector2 p(area.x + area.width * share.x, area.y + area.height * share.y);
    if (std::none_of(controls.begin(), controls.end(), [p](const vm::Rect& r) { return r.Contains(p); })) {
      at = p;
      return true;
    }
  }
  return false;
}

void Autopilot::Look(const vm::Transform& camera, vm::Vector3 point) {
  vm::SceneObject* pad = object().scene().Find(lookPad);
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
    vm::Input::InjectTouchUp(kPadFinger, padFinger_);
    padDown_ = false;
    return;
  }
  vm::Input::InjectTouchMove(kPadFinger, next);
  padFinger_ = next;
}

// ---- buttons ---------------------------------------------------------------------------------------

// The fire control that is showing: the sniper rifle moves it to the left.
void Autopilot::HoldFire(bool hold) {
  if (hold == fireDown_) return;
  if (!hold) {
    vm::Input::InjectTouchUp(kFireFinger, fireAt_);
    fireDown_ = false;
    return;
  }
  if (!ControlCentre(object().scene(), fireControl, fireAt_) && !ControlCentre(object().scene(), otherFireControl, fireAt_))
    return;
  vm::Input::InjectTouchDown(kFireFinger, fireAt_);
  fireDown_ = true;
}

// A press now and its release on the next frame, as a finger taps.
void Autopilot::Tap(const std::string& control) {
  if (tapDown_ || vm::Time::time() < nextTap_) return;
  vm::Vector2 at;
  if (!ControlCentre(object().scene(), control, at)) return;
  vm::Input::InjectTouchDown(kTapFinger, at);
  tapDown_ = true;
  tapAt_ = at;
  nextTap_ = vm::Time::time() + kTapGap;
  vm::Trace::Write("autopilotTap", {{"control", control}});
}

void Autopilot::FinishTap() {
  if (!tapDown_) return;
  vm::Input::InjectTouchUp(kTapFinger, tapAt_);
  tapDown_ = false;
}

void Autopilot::Release(int finger, bool& down, const std::string& control) {
  if (!down) return;
  vm::Vector2 at;
  ControlCentre(object().scene(), control, at);
  vm::Input::InjectTouchUp(finger, at);
  down = false;
}

// What the ammunition label shows: reload when the clip runs low, change guns when this one is dry.
void Autopilot::ManageAmmo() {
  if (!PlayerGuns::IsGun(shoot_->_gun) || shoot_->reloading) return;
  const PlayerGuns::GunState& gun = shoot_->StateOf(shoot_->_gun);
  const int clip = gun.clip, size = gun.clipSize, reserve = gun.reserve;
  if (clip == 0 && reserve == 0) {
    Tap(switchControl);
  } else if (reserve > 0 && clip * 4 < size) {
    Tap(reloadControl);
  }
}

// Three or more together and not too close: hold the grenade a second and let go.
void Autopilot::MaybeThrowGrenade(const Sight& sight) {
  if (grenadeDown_) {
    if (vm::Time::time() >= grenadeHeldUntil_) Release(kGrenadeFinger, grenadeDown_, grenadeControl);
    return;
  }
  if (shoot_->grenadeAmmo <= 0) return;
  const float range = vm::Distance(sight.point, shoot_->transform().position());
  if (range < 8 || range > 25) return;
  int group = 0;
  for (EnemyBehaviour* ai : object().scene().FindComponents<EnemyBehaviour>(false))
    if (!ai->isDead && vm::Distance(ai->transform().position(), sight.enemy->position()) < 4) ++group;
  if (group < 3) return;
  vm::Vector2 at;
  if (!ControlCentre(object().scene(), grenadeControl, at)) return;
  vm::Input::InjectTouchDown(kGrenadeFinger, at);
  grenadeDown_ = true;
  grenadeHeldUntil_ = vm::Time::time() + kGrenadeHold;
}

// Keeps within followDistance of the companion by dragging the stick toward it.
void Autopilot::FollowCompanion() {
  vm::SceneObject* mate = companion.empty() ? nullptr : object().scene().Find(companion);
  if (!mate && companion.empty())  // the level's walking friend, when it has one
    if (LevelController* level = shoot_->lvlController.Get(); level && level->friend_) mate = &level->friend_->object();
  vm::Vector2 knob;
  if (!mate || !ControlCentre(object().scene(), stickKnob, knob)) {
    Release(kStickFinger, stickDown_, stickKnob);
    return;
  }
  const vm::Transform& me = shoot_->transform();
  vm::Vector3 to = mate->transform().position() - me.position();
  to.y = 0;
  if (vm::Magnitude(to) < followDistance) {
    Release(kStickFinger, stickDown_, stickKnob);
    return;
  }
  to = vm::Normalized(to);
  if (!stickDown_) {
    vm::Input::InjectTouchDown(kStickFinger, knob);
    stickRest_ = knob;
    stickDown_ = true;
    return;
  }
  const vm::Vector3 right = me.right(), forward = me.forward();
  const vm::Vector2 along(vm::Dot(to, right), vm::Dot(to, forward));
  const vm::Canvas* canvas = vm::RectTransform::CanvasOf(*object().scene().Find(stickKnob));
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  vm::Input::InjectTouchMove(kStickFinger, stickRest_ + along / std::max(std::sqrt(along.x * along.x + along.y * along.y), 1e-4f) * 90.0f * scale);
}

}  // namespace vaultmire

using vaultmire::Autopilot;

VM_REGISTER_COMPONENT(Autopilot) {
  c.LooksUp(vaultmire::kPlayer, vm::Need::Optional());
  c.Field<&Autopilot::lookPad>("lookPad");
  c.Field<&Autopilot::fireControl>("fireControl");
  c.Field<&Autopilot::otherFireControl>("otherFireControl");
  c.Field<&Autopilot::reloadControl>("reloadControl");
  c.Field<&Autopilot::switchControl>("switchControl");
  c.Field<&Autopilot::grenadeControl>("grenadeControl");
  c.Field<&Autopilot::stickKnob>("stickKnob");
  c.Field<&Autopilot::companion>("companion");
  c.Field<&Autopilot::switchAfterKills>("switchAfterKills");
  c.Field<&Autopilot::aimTolerance>("aimTolerance");
  c.Field<&Autopilot::followDistance>("followDistance");
}
