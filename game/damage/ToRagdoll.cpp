/*
 * Turns an animated body into a limp one driven by physics, and back again. OnCreated gathers the
 * rigid bodies and joints, holds them kinematic and records the standing pose. InitiateRagdoll
 * releases them and books OnDisable2 for kRagdollTime later, which stills the parts, restores the
 * pose and hands the body to the pool. hShot carries over from the one to the other whether a head
 * swap has to be undone.
 */
#include "game/damage/ToRagdoll.h"


#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/io/Trace.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render-model/SkinnedMeshRenderer.h"
#include "game/pools/ObjectPoolController.h"

namespace vaultmire {

void ToRagdoll::OnCreated() {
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
  // Works on rBodies, so it has to follow the loop that fills it.
  SetKinematic(true);
  SetExtraColliders(false);
  // The parts as the template made them: where they go back to after every fall.
  standing_.Capture(transform());
}

void ToRagdoll::SetKinematic(bool kinematic) {
  for (const vm::Ref<vm::RigidBody>& body : rBodies)
    if (body) body->isKinematic = kinematic;
}

void ToRagdoll::SetExtraColliders(bool on) {
  for (const vm::Ref<vm::Collider>& collider : extraColliders)
    if (collider) collider->SetEnabled(on);
}

void ToRagdoll::InitiateRagdoll(bool headshot) {
  SetExtraColliders(true);
  // Swaps only on the first headshot of a fall: a second swap would keep the headless mesh as the
  // one to bring back.
  if (headshot && !hShot) SwapToHeadless();
  // Once set it holds until OnDisable2, so a later body shot cannot make that forget the swap.
  hShot = headshot || hShot;
  if (cc) cc->SetEnabled(false);
  // A running animator would go on posing the limbs that physics is about to move.
  if (_anim) _anim->SetEnabled(false);
  SetKinematic(false);
  CancelCall("OnDisable2");  // a second call must not park the body early
  CallLater("OnDisable2", kRagdollTime);
  vm::Trace::Write("ragdoll", {{"enemy", object().name()}, {"headshot", hShot}});
}

void ToRagdoll::SwapToHeadless() {
  if (eyes) eyes->SetActive(false);
  if (!swapMesh || !headless) return;
  swappedOut_ = swapMesh->sharedMesh();
  swapMesh->SetSharedMesh(headless->sharedMesh());
}

void ToRagdoll::SwapBack() {
  if (eyes) eyes->SetActive(true);
  if (!swapMesh) return;
  // Without a holder of the whole mesh the one drawn before the swap comes back.
  swapMesh->SetSharedMesh(origMesh ? origMesh->sharedMesh() : swappedOut_);
  swappedOut_.reset();
}

void ToRagdoll::OnDisable2() {
  SetExtraColliders(false);
  // Stilled before the pose is restored, so physics does not pull the parts out of it again.
  SetKinematic(true);
  // Reads hShot, so the flag is cleared only afterwards.
  if (hShot) SwapBack();
  hShot = false;
  standing_.Restore();
  // With no pool only this step is skipped; the body has been reset all the same.
  if (ObjectPoolController* pool = ObjectPoolController::Instance()) pool->PutZombieBack(&transform());
  vm::Trace::Write("ragdollParked", {{"enemy", object().name()}});
}

}  // namespace vaultmire

using vaultmire::ToRagdoll;

VM_REGISTER_COMPONENT(ToRagdoll) {
  c.Field<&ToRagdoll::origMesh>("origMesh");
  c.Field<&ToRagdoll::headless>("headless");
  c.Field<&ToRagdoll::swapMesh>("swapMesh");
  c.Field<&ToRagdoll::eyes>("eyes");
  c.Field<&ToRagdoll::extraColliders>("extraColliders");
  c.Method<&ToRagdoll::InitiateRagdoll>("InitiateRagdoll");
  // InitiateRagdoll books and cancels this call by name, so the string here must match the one it
  // uses.
  c.Method<&ToRagdoll::OnDisable2>("OnDisable2");
}
