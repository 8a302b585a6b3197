/*
 * Passes an enemy's strike on to its current target. SendDamage tells the player from other
 * targets by the PlayerHealth component; StrikePlayer measures the reach and reports whether the
 * blow landed.
 */
#include "game/damage/ForwardDamage.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/player/PlayerHealth.h"

namespace vaultmire {

void ForwardDamage::OnCreated() {
  ai_ = GetComponent<EnemyBehaviour>();
  source_ = GetComponent<vm::AudioSource>();
}

void ForwardDamage::SendDamage(int dama) {
  // After a strike at 10.0 a call at 10.5 is dropped and one at 11.0 goes through.
  if (vm::Time::time() - lastStrike_ < kStrikeInterval) return;
  if (!ai_) ai_ = GetComponent<EnemyBehaviour>();  // added after this component
  vm::SceneObject* target = ai_ ? ai_->_target.Get() : nullptr;
  if (!target) return;
  if (target->GetComponent<PlayerHealth>()) {
    // A miss leaves lastStrike_ alone, so the next call can land without waiting out the interval.
    if (!StrikePlayer(*target, dama)) return;
  } else {
    target->SendMessage("Damage", vm::MethodArg::Int(dama));
  }
  lastStrike_ = vm::Time::time();
}

bool ForwardDamage::StrikePlayer(vm::SceneObject& player, int dama) {
  const vm::Vector3 at = transform().position();
  // A player exactly 3 m away is already out of reach.
  if (vm::Distance(at, player.transform().position()) >= kPlayerReach) return false;
  player.GetComponent<PlayerHealth>()->InjectDamage(at, dama);
  if (source_ && !hit.empty()) source_->PlayOneShot(hit);
  return true;
}

}  // namespace vaultmire

using vaultmire::ForwardDamage;

VM_REGISTER_COMPONENT(ForwardDamage) {
  c.Field<&ForwardDamage::hit>("hit");
  c.Field<&ForwardDamage::hitDistance>("hitDistance");
  c.Method<&ForwardDamage::SendDamage>("SendDamage");
}
