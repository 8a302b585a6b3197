#include "game/damage/Grenade_explosion.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/damage/Blast.h"
#include "game/pools/ObjectPoolController.h"

namespace vaultmire {

// Also at creation: the pool arms a grenade in the frame it was made, before its first frame.
void Grenade_explosion::OnCreated() { CacheParts(); }

void Grenade_explosion::OnFirstFrame() { CacheParts(); }

void Grenade_explosion::CacheParts() {
  _transform = &transform();
  _rbody = GetComponent<vm::RigidBody>();
}

void Grenade_explosion::DetonateGreande() {
  if (!_rbody) CacheParts();
  // One fuse at a time: a second arming must not leave an older fuse to go off after a later throw.
  CancelCall("Explode");
  armed_ = true;
  if (_rbody) _rbody->isKinematic = false;
  CallLater("Explode", static_cast<float>(time));
}

void Grenade_explosion::Explode() {
  // A parked grenade stands among the parked enemies: a stray call must not blast the whole pool.
  if (!armed_) return;
  armed_ = false;
  CancelCall("Explode");
  Blast::Detonate(transform().position(), {expRad, expPow, kDamage}, explosion, colliders);
  colliders.clear();  // its pointers must not outlive the frame
  MakeKinematic();
  BackToPool();
}

void Grenade_explosion::MakeKinematic() {
  if (vm::RigidBody* body = _rbody.Get()) body->isKinematic = true;
}

void Grenade_explosion::BackToPool() {
  if (ObjectPoolController* pool = ObjectPoolController::Instance())
    pool->StartPutPool(&transform(), 0);
  else
    ObjectPoolController::Park(transform());  // no pool to wait on: park at once
}

}  // namespace vaultmire

using vaultmire::Grenade_explosion;

VM_REGISTER_COMPONENT(Grenade_explosion) {
  c.Field<&Grenade_explosion::time>("time");
  c.Field<&Grenade_explosion::expRad>("expRad");
  c.Field<&Grenade_explosion::expPow>("expPow");
  c.Field<&Grenade_explosion::explosion>("explosion");
  c.Method<&Grenade_explosion::DetonateGreande>("DetonateGreande");
  c.Method<&Grenade_explosion::Explode>("Explode");
}
