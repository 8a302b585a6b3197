/*
 * Drives a civilian by swapping the state that Walker::OnFrame runs. Walk is bound on the first
 * frame and steers from waypoint to waypoint; Damage unbinds it and queues TakingDamage, or on the
 * killing hit goes on to Die, which updates the shared AttackTargets and leaves neither state nor
 * routine set.
 */
#include "game/allies/CivilianWalker.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Trace.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/time/Routine.h"
#include "game/allies/AttackTargets.h"

namespace vaultmire {

void CivilianWalker::OnFirstFrame() {
  animator = object().GetComponentInChildren<vm::Animator>();
  if (!controller) controller = object().GetComponent<vm::CapsuleMover>();
  delFunc = DelFunc::Bind<&CivilianWalker::Walk>(*this);
}

// Walkers turn toward the waypoint they walk to: walking along their facing alone, they would pass
// their first waypoint by and walk off.
void CivilianWalker::Walk() {
  // Must come before the clamp, whose upper bound would be -1 for an empty list.
  if (waypoint.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(waypoint.size()) - 1);
  vm::SceneObject* to = waypoint[static_cast<std::size_t>(index)].Get();
  if (!to) return;
  vm::Vector3 along = to->transform().position() - transform().position();
  if (vm::Magnitude(along) > range) {
    RotateTowards(&to->transform());
    Move(&to->transform());
  } else {
    NextIndex(waypoint);
  }
}

void CivilianWalker::Damage(int damage) {
  if (dead()) return;  // blows on the fallen change nothing
  health -= damage;
  // OnFrame looks at delEnum only while delFunc is empty, so the walk must be cleared for the hit
  // routine to start.
  delFunc = {};
  delEnum = [](Walker& w) { return static_cast<CivilianWalker&>(w).TakingDamage(); };
  vm::Trace::Write("civilianHit", {{"civilian", object().name()}, {"health", health}});
  if (health <= 0) Die();
}

void CivilianWalker::Die() {
  AttackTargets* targets = AttackTargets::Instance();
  // One life per civilian, whatever the size of the blow.
  if (targets) targets->InjectDamage(1);
  if (animator) animator->SetBool("die", true);
  if (targets)
    std::erase_if(targets->targets, [this](const vm::Ref<vm::SceneObject>& t) { return t == &object(); });
  delFunc = {};
  // Drops the routine Damage has just queued, so the killing blow starts no hit pose.
  delEnum = nullptr;
}

vm::Routine CivilianWalker::TakingDamage() {
  if (animator) animator->SetBool("hit", true);
  co_await vm::WaitSeconds{kHitPose};
  if (animator) animator->SetBool("hit", false);
}

}  // namespace vaultmire

using vaultmire::CivilianWalker;

VM_REGISTER_COMPONENT(CivilianWalker) {
  c.BaseClass<vaultmire::Walker>();
  c.Field<&CivilianWalker::health>("health");
  c.Method<&CivilianWalker::Damage>("Damage");
  c.Routine<&CivilianWalker::TakingDamage>("TakingDamage");
}
