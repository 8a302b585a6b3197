/*
 * Switches an enemy's body between animated and falling. Creation gathers the bones, freezes them
 * and captures the standing pose; InitiateRagdoll lets them fall and starts a timer; OnDisable2
 * undoes the fall when the time is up and hands the body to the pool. hShot carries the head shot
 * from one to the other, so the mesh is put back only after one.
 */
#include "game/damage/EnemyRagdoll.h"


#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/io/Trace.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render-model/SkinnedMeshRenderer.h"
#include "game/pools/LevelPool.h"

namespace vaultmire {

void EnemyRagdoll::OnCreated() {
  rBodies.clear();
  for (vm::RigidBody* body : object().GetComponentsInChildren<vm::RigidBody>(true)) {
    body->drag = kDrag;
    body->angularDrag = kDrag;
    rBodies.emplace_back(body);
  }
  joints.clear();
  for (vm::CharacterJoint* joint : object().GetComponentsInChildren<vm::CharacterJoint>(true)) {
    joint->enableProjection = true;  // a flung limb is pulled back to its socket
    joints.emplace_back(joint);
  }
  cc = GetComponent<vm::CapsuleMover>();
  _anim = GetComponent<vm::Animator>();
  SetKinematic(true);
  SetExtraColliders(false);
  // The parts as the template made them: where they go back to after every fall.
  standing_.Capture(transform());
}

void EnemyRagdoll::SetKinematic(bool kinematic) {
  for (const vm::Ref<vm::RigidBody>& body : rBodies)
    if (body) body->isKinematic = kinematic;
}

void EnemyRagdoll::SetExtraColliders(bool on) {
  for (const vm::Ref<vm::Collider>& collider : extraColliders)
    if (collider) collider->SetEnabled(on);
}

void EnemyRagdoll::InitiateRagdoll(bool headshot) {
  SetExtraColliders(true);
  // Swapped once per fall: a second swap would record the headless mesh as the one to bring back.
  if (headshot && !hShot) SwapToHeadless();
  // A later body shot must not clear an earlier head shot, which OnDisable2 still has to undo.
  hShot = headshot || hShot;
  if (cc) cc->SetEnabled(false);
  // Left on, the animator would go on posing the bones that physics is about to move.
  if (_anim) _anim->SetEnabled(false);
  SetKinematic(false);
  CancelCall<&EnemyRagdoll::OnDisable2>();  // a second call must not park the body early
  CallLater<&EnemyRagdoll::OnDisable2>(kRagdollTime);
  vm::Trace::Write("ragdoll", {{"enemy", object().name()}, {"headshot", hShot}});
}

void EnemyRagdoll::SwapToHeadless() {
  if (eyes) eyes->SetActive(false);
  if (!swapMesh || !headless) return;
  // The shared pointer keeps the mesh alive while nothing draws it.
  swappedOut_ = swapMesh->sharedMesh();
  swapMesh->SetSharedMesh(headless->sharedMesh());
}

void EnemyRagdoll::SwapBack() {
  if (eyes) eyes->SetActive(true);
  if (!swapMesh) return;
  // Without a holder of the whole mesh the one drawn before the swap comes back.
  swapMesh->SetSharedMesh(origMesh ? origMesh->sharedMesh() : swappedOut_);
  swappedOut_.reset();
}

void EnemyRagdoll::OnDisable2() {
  SetExtraColliders(false);
  SetKinematic(true);
  if (hShot) SwapBack();
  hShot = false;
  // Comes after the bones are kinematic, so physics can't pull them out of the restored pose, and
  // before parking, so the next use starts whole.
  standing_.Restore();
  if (LevelPool* pool = LevelPool::Instance()) pool->PutZombieBack(&transform());
  vm::Trace::Write("ragdollParked", {{"enemy", object().name()}});
}

}  // namespace vaultmire

using vaultmire::EnemyRagdoll;

VM_REGISTER_COMPONENT(EnemyRagdoll) {
  c.Field<&EnemyRagdoll::origMesh>("origMesh");
  c.Field<&EnemyRagdoll::headless>("headless");
  c.Field<&EnemyRagdoll::swapMesh>("swapMesh");
  c.Field<&EnemyRagdoll::eyes>("eyes");
  c.Field<&EnemyRagdoll::extraColliders>("extraColliders");
  c.Method<&EnemyRagdoll::InitiateRagdoll>("InitiateRagdoll");
  c.Method<&EnemyRagdoll::OnDisable2>("OnDisable2");
}
