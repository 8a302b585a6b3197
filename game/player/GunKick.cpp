/*
 * Poses the gun from two amounts in 0..1, how far into the kick it is and how far lowered. Each
 * late frame passes through Ready, Advance and Write in that order, and stops at Ready while there
 * is no live animator. The pose is rebuilt from the saved rest pose each time, so offsets never
 * pile up.
 */
#include "game/player/GunKick.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/math/Scalar.h"
#include "engine/time/Time.h"

namespace vaultmire {

void GunKick::OnLateFrame() {
  if (!Ready()) return;
  Advance(*animator_, vm::Time::deltaTime());
  Write();
}

bool GunKick::Ready() {
  if (!animator_) animator_ = GetComponent<vm::Animator>();
  if (!animator_ || !animator_->isActiveAndEnabled()) return false;
  // Taken once only: after the first Write the transform already carries an offset, and reading it
  // again would shift the rest.
  if (!restTaken_) {
    restTaken_ = true;
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
  }
  return true;
}

void GunKick::Advance(vm::Animator& animator, float dt) {
  // A shot restarts the kick at full height and skips that frame's decay. With kickTime 0.15, a
  // frame of 0.03 s takes off 0.2.
  if (animator.ConsumeTrigger(shootTrigger)) kick_ = 1.0f;
  else kick_ = kickTime > 0 ? std::max(0.0f, kick_ - dt / kickTime) : 0.0f;
  if (animator.ConsumeTrigger(hideTrigger)) hidden_ = true;
  // Checked after hide, so when both fire in one frame the gun ends up shown.
  if (animator.ConsumeTrigger(showTrigger)) hidden_ = false;
  lowered_ = vm::MoveTowards(lowered_, hidden_ ? 1.0f : 0.0f, lowerTime > 0 ? dt / lowerTime : 1.0f);
}

void GunKick::Write() const {
  // The kick eases out: most of the way back within the first half of its time.
  const float k = kick_ * kick_;
  // Lowering and kick add up, so a gun can do both at once. At kick_ 0.5, k is 0.25: with the
  // default settings 0.01 back and 1.5 degrees up.
  const vm::Vector3 offset(0, -lowerDrop * lowered_, -kickBack * k);
  const float pitch = lowerPitch * lowered_ - kickPitch * k;  // positive pitch dips the muzzle
  transform().SetLocalPosition(restPosition_ + offset);
  transform().SetLocalRotation(restRotation_ * vm::AngleAxis(pitch, vm::Vector3Right()));
}

}  // namespace vaultmire

using vaultmire::GunKick;

VM_REGISTER_COMPONENT(GunKick) {
  c.Field<&GunKick::kickBack>("kickBack");
  c.Field<&GunKick::kickPitch>("kickPitch");
  c.Field<&GunKick::kickTime>("kickTime");
  c.Field<&GunKick::lowerDrop>("lowerDrop");
  c.Field<&GunKick::lowerPitch>("lowerPitch");
  c.Field<&GunKick::lowerTime>("lowerTime");
  c.Field<&GunKick::shootTrigger>("shootTrigger");
  c.Field<&GunKick::hideTrigger>("hideTrigger");
  c.Field<&GunKick::showTrigger>("showTrigger");
}
