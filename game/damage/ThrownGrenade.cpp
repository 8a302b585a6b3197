#include "game/damage/ThrownGrenade.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/damage/Blast.h"
#include "game/pools/LevelPool.h"

namespace vaultmire {

// Also at creation: the pool arms a grenade in the frame it was made, before its first frame.
void ThrownGrenade::OnCreated() { CacheParts(); }

void ThrownGrenade::OnFirstFrame() {
  CacheParts();
  Blast::Prepare(explosion);
}

void ThrownGrenade::CacheParts() {
  _transform = &transform();
  _rbody = GetComponent<vm::RigidBody>();
}

void ThrownGrenade::DetonateGrenade() {
  if (!_rbody) CacheParts();
  // One fuse at a time: a second arming must not leave an older fuse to go off after a later throw.
  CancelCall<&ThrownGrenade::Explode>();
  armed_ = true;
  if (_rbody) _rbody->isKinematic = false;
  CallLater<&ThrownGrenade::Explode>(static_cast<float>(time));
}

void ThrownGrenade::Explode() {
  // A parked grenade stands among the parked enemies: a stray call must not blast the whole pool.
  if (!armed_) return;
  armed_ = false;
  CancelCall<&ThrownGrenade::Explode>();
  Blast::Detonate(transform().position(), {blastRadius, blastForce, kDamage}, explosion, colliders);
  colliders.clear();  // its pointers must not outlive the frame
  MakeKinematic();
  BackToPool();
}

void ThrownGrenade::MakeKinematic() {
  if (vm::RigidBody* body = _rbody.Get()) body->isKinematic = true;
}

void ThrownGrenade::BackToPool() {
  if (LevelPool* pool = LevelPool::Instance())
    pool->StartPutPool(&transform(), 0);
  else
    LevelPool::Park(transform());  // no pool to wait on: park at once
}

}  // namespace vaultmire

using vaultmire::ThrownGrenade;

VM_REGISTER_COMPONENT(ThrownGrenade) {
  c.Field<&ThrownGrenade::time>("time");
  c.Field<&ThrownGrenade::blastRadius>("blastRadius");
  c.Field<&ThrownGrenade::blastForce>("blastForce");
  c.Field<&ThrownGrenade::explosion>("explosion");
  c.Method<&ThrownGrenade::DetonateGrenade>("DetonateGreande");
  c.Method<&ThrownGrenade::Explode>("Explode");
}
