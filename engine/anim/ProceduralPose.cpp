/*
 * Poses a character each late frame in two steps: Advance moves the phase, strike, blend and jolt
 * values on by the frame time, then Write turns those values into rotations of the parts. Ready
 * decides whether either step runs, and it captures the rest poses before the first one. Each pose
 * is built from the captured rest and not from the previous frame, so the tuning fields can change
 * at any time without drift.
 */
#include "engine/anim/ProceduralPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/math/Scalar.h"
#include "engine/time/Time.h"

namespace vm {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

Transform* PartOf(const Ref<SceneObject>& ref) {
  SceneObject* object = ref.Get();
  return object ? &object->transform() : nullptr;
}

Quaternion Pitch(float degrees) { return AngleAxis(degrees, Vector3Right()); }

// 0 -> 1 -> 0 over t in 0..1: how a strike or a jolt rises and falls.
float Arc(float t) { return std::sin(std::numbers::pi_v<float> * t); }

}  // namespace

void ProceduralPose::OnLateFrame() {
  if (!Ready()) return;
  Advance(*animator_, Time::deltaTime());
  Write();
}

// While this returns false, Advance is skipped too: blends and the stride hold their place, and a
// flinch trigger stays set until posing resumes. The animator is looked up again each frame for as
// long as it is missing.
bool ProceduralPose::Ready() {
  if (!animator_) animator_ = GetComponent<Animator>();
  if (!animator_ || !animator_->isActiveAndEnabled()) return false;
  if (!restTaken_) TakeRest();
  return !AnyDynamic();
}

// Runs once, so the parts must stand in their rest pose by then. Pointing a part reference at
// another object later has no effect, and a part that was absent stays unposed.
void ProceduralPose::TakeRest() {
  restTaken_ = true;
  Transform* trunk = PartOf(torso);
  Vector3 hips{0, 0, 0}, shoulders{0, 0, 0};
  if (trunk) {
    const Vector3 centre = trunk->localPosition();
    hips = PosedPart::EndNearest(*trunk, Vector3(centre.x, 0, centre.z));  // the end nearer the feet
    // The other end, mirrored through the centre: for an upright torso centred at y 1 with its
    // hips at 0.5, the shoulders are at 2 * 1 - 0.5 = 1.5.
    shoulders = 2.0f * centre - hips;
    torso_.Capture(*trunk, hips);
  }
  // Without a torso the limbs turn about their own centres.
  auto limb = [&](PosedPart& part, const Ref<SceneObject>& ref, Vector3 joint) {
    if (Transform* t = PartOf(ref)) part.Capture(*t, trunk ? PosedPart::EndNearest(*t, joint) : t->localPosition());
  };
  limb(head_, head, shoulders);
  limb(armL_, armL, shoulders);
  limb(armR_, armR, shoulders);
  limb(legL_, legL, hips);
  limb(legR_, legR, hips);
  // The shoulders themselves are the pivot, not the object's nearer end, so it swings around the
  // same point as the arms.
  if (Transform* t = PartOf(held)) held_.Capture(*t, trunk ? shoulders : t->localPosition());
  // With its own position as pivot the reach is zero, so a turn never displaces the body; only the
  // shift in WriteTrunk does.
  if (Transform* t = PartOf(body)) body_.Capture(*t, t->localPosition());
}

bool ProceduralPose::AnyDynamic() const {
  for (const PosedPart* part : {&torso_, &head_, &armL_, &armR_, &legL_, &legR_})
    if (part->IsDynamic()) return true;
  return false;
}

// The moving flag counts only if it exists as a Bool; otherwise speed alone decides.
float ProceduralPose::GaitSpeed(const Animator& animator) const {
  const AnimatorParameter* moving = animator.FindParameter(movingParam);
  if (moving && moving->type == AnimatorParameterType::Bool && !moving->boolValue) return 0.0f;
  const float speed = animator.GetFloat(speedParam);
  return speed > 0 ? speed : 0.0f;  // NaN and backward speeds stand
}

bool ProceduralPose::Aiming(const Animator& animator) const {
  return std::any_of(aimParams.begin(), aimParams.end(),
                     [&](const std::string& name) { return animator.GetBool(name); });
}

void ProceduralPose::Advance(Animator& animator, float dt) {
  const float speed = GaitSpeed(animator);
  gait_ = fullSwingSpeed > 0 ? Clamp01(speed / fullSwingSpeed) : 1.0f;
  // At speed 2 the defaults give 0.5 + 0.3 * 2 = 1.1 cycles a second. Wrapping at a full turn
  // leaves the sine unchanged and keeps the float precise. Standing still keeps the phase, so
  // walking resumes from there.
  if (speed > 0) phase_ = std::fmod(phase_ + dt * kTau * (cadence + cadencePerSpeed * speed), kTau);

  const bool striking = animator.GetBool(strikeParam);
  // The second test lets a swing under way finish after the flag clears.
  if ((striking || strike_ > 0) && strikeTime > 0) {
    strike_ += dt / strikeTime;
    // While the flag holds, the overshoot carries into the next swing: 0.95 + 0.1 becomes 0.05.
    // Otherwise 0 ends the strike.
    if (strike_ >= 1) strike_ = striking ? std::fmod(strike_, 1.0f) : 0.0f;
  }

  // A step of 1 covers the whole range, so a blend time of zero switches within one frame.
  const float blendStep = blendTime > 0 ? dt / blendTime : 1.0f;
  crawl_ = MoveTowards(crawl_, animator.GetBool(crawlParam) ? 1.0f : 0.0f, blendStep);
  aim_ = MoveTowards(aim_, Aiming(animator) ? 1.0f : 0.0f, blendStep);

  // A new trigger restarts a jolt that is still running.
  if (animator.ConsumeTrigger(flinchTrigger)) flinch_ = flinchTime;
  else flinch_ = std::max(0.0f, flinch_ - dt);
}

void ProceduralPose::Write() const {
  const float swing = std::sin(phase_) * gait_;
  WriteLegs(swing);
  WriteArms(swing);
  WriteTrunk();
}

// Turning about +X by a positive angle sends a hanging limb backward; the left leg leads with the
// right arm.
void ProceduralPose::WriteLegs(float swing) const {
  legL_.Apply(Pitch(-legSwing * swing));
  legR_.Apply(Pitch(legSwing * swing));
}

void ProceduralPose::WriteArms(float swing) const {
  WriteArm(armL_, armSwing * swing);
  // The strike is subtracted because a negative pitch raises the arm forward; halfway through, Arc
  // is 1 and adds the full strikeDegrees.
  WriteArm(armR_, -armSwing * swing - strikeDegrees * Arc(strike_));
  // A positive pitch sends a forward-pointing gun's muzzle down.
  held_.Apply(Pitch(heldLowered * (1.0f - aim_)));
}

void ProceduralPose::WriteArm(const PosedPart& arm, float swingDegrees) const {
  // Not aiming leaves the arm's rest exactly, whatever the blend would round to.
  const Quaternion aimed =
      aim_ > 0 ? Slerp(QuaternionIdentity(), FromToRotation(arm.RestReach(), Vector3Forward()), aim_)
               : QuaternionIdentity();
  // The aim turn is applied first, then the pitch. Aiming fades out both swing and strike: at aim_
  // 0.25, 75% of them remains.
  arm.Apply(Pitch(swingDegrees * (1.0f - aim_)) * aimed);
}

void ProceduralPose::WriteTrunk() const {
  // Elapsed share of the jolt: with 0.125 s left of 0.25, Arc(0.5) = 1, so the head tips back 15
  // degrees and the body 7.5.
  const float jolt = flinch_ > 0 && flinchTime > 0 ? Arc(1.0f - flinch_ / flinchTime) : 0.0f;
  head_.Apply(Pitch(-flinchDegrees * jolt));
  // The torso has no motion of its own; writing its rest undoes whatever else moved it.
  torso_.Apply(QuaternionIdentity());
  // A jolt rocks the whole body back on its feet, so the parts stay joined.
  body_.Apply(Pitch(crawlPitch * crawl_ - 0.5f * flinchDegrees * jolt), Vector3(0, -crawlDrop * crawl_, 0));
}

}  // namespace vm

using vm::ProceduralPose;

// These strings are the keys scene files use, so renaming one breaks the scenes that set it.
VM_REGISTER_COMPONENT(ProceduralPose) {
  c.Field<&ProceduralPose::body>("body");
  c.Field<&ProceduralPose::torso>("torso");
  c.Field<&ProceduralPose::head>("head");
  c.Field<&ProceduralPose::armL>("armL");
  c.Field<&ProceduralPose::armR>("armR");
  c.Field<&ProceduralPose::legL>("legL");
  c.Field<&ProceduralPose::legR>("legR");
  c.Field<&ProceduralPose::held>("held");
  c.Field<&ProceduralPose::heldLowered>("heldLowered");
  c.Field<&ProceduralPose::cadence>("cadence");
  c.Field<&ProceduralPose::cadencePerSpeed>("cadencePerSpeed");
  c.Field<&ProceduralPose::fullSwingSpeed>("fullSwingSpeed");
  c.Field<&ProceduralPose::legSwing>("legSwing");
  c.Field<&ProceduralPose::armSwing>("armSwing");
  c.Field<&ProceduralPose::strikeDegrees>("strikeDegrees");
  c.Field<&ProceduralPose::strikeTime>("strikeTime");
  c.Field<&ProceduralPose::crawlPitch>("crawlPitch");
  c.Field<&ProceduralPose::crawlDrop>("crawlDrop");
  c.Field<&ProceduralPose::flinchDegrees>("flinchDegrees");
  c.Field<&ProceduralPose::flinchTime>("flinchTime");
  c.Field<&ProceduralPose::blendTime>("blendTime");
  c.Field<&ProceduralPose::speedParam>("speedParam");
  c.Field<&ProceduralPose::movingParam>("movingParam");
  c.Field<&ProceduralPose::strikeParam>("strikeParam");
  c.Field<&ProceduralPose::crawlParam>("crawlParam");
  c.Field<&ProceduralPose::flinchTrigger>("flinchTrigger");
  c.Field<&ProceduralPose::aimParams>("aimParams");
}
