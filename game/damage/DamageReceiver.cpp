/*
 * Turns each hit into a timed flash while health is left, and into blood once it is used up;
 * reported_ lets only the first such hit take a life.
 */
#include "game/damage/DamageReceiver.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "game/allies/AttackTargets.h"

namespace vaultmire {

void DamageReceiver::Damage(int damage) {
  // Health may fall below zero: 2 left and a hit of 5 give -3, which takes the same path as 0.
  health -= std::max(damage, 0);
  if (health > 0) {
    StopRoutine(hurt_);  // a fresh hit holds "hurt" for its own full time
    hurt_ = StartRoutine(Hurt());
    return;
  }
  if (!reported_) {
    reported_ = true;
    if (AttackTargets* mngr = AttackTargets::Instance()) mngr->InjectDamage(1);
  }
  if (bloodTemplate) vm::CreateFrom(*bloodTemplate, transform().position(), transform().rotation());
}

vm::Routine DamageReceiver::Hurt() {
  if (!animator) co_return;
  animator->SetBool("hurt", true);
  co_await vm::WaitSeconds{kHurtTime};
  // The animator may have gone during the wait, so it is tested again.
  if (animator) animator->SetBool("hurt", false);
}

}  // namespace vaultmire

using vaultmire::DamageReceiver;

VM_REGISTER_COMPONENT(DamageReceiver) {
  c.Field<&DamageReceiver::health>("health");
  c.Field<&DamageReceiver::bloodTemplate>("bloodTemplate");
  c.Field<&DamageReceiver::animator>("animator");
  c.Method<&DamageReceiver::Damage>("Damage");
}
