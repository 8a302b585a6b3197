/*
 * Decides which pairs Bullet goes on to examine, at two levels. needBroadphaseCollision judges
 * whole objects by their combined layer bits, and ChildShapesCollide judges single shapes inside
 * compounds, where each collider's own layer is known. A pair let through by the first can
 * therefore still be turned away part by part by the second.
 */
#include "engine/physics/PairFilter.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace vm {
namespace {

std::uint32_t LayersOf(const btCollisionObject& object) { return static_cast<std::uint32_t>(object.getUserIndex2()); }

// The collider an object stands for when it is a collider's own; nullptr for a body's compound.
const Collider* SoloOf(const btCollisionObject& object) {
  return RigidBody::FromBulletObject(&object) ? nullptr : Collider::FromBulletObject(&object, -1);
}

// A body's own compound gives that body; a collider with its own object gives the body it is
// attached to, or null when there is none.
const RigidBody* BodyOf(const btCollisionObject& object) {
  if (const RigidBody* body = RigidBody::FromBulletObject(&object)) return body;
  const Collider* solo = SoloOf(object);
  return solo ? solo->attachedRigidbody() : nullptr;
}

// Only for objects that Ours has accepted: the result of SoloOf is used without a null test.
const Transform& OwnerOf(const btCollisionObject& object) {
  if (const RigidBody* body = RigidBody::FromBulletObject(&object)) return body->transform();
  return SoloOf(object)->transform();
}

}  // namespace

bool PairFilter::Ours(const btCollisionObject& object) {
  return (object.getUserIndex() == Collider::kSoloTag || object.getUserIndex() == Collider::kBodyTag) &&
         object.getUserPointer() != nullptr;
}

bool PairFilter::ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* first = static_cast<const Collider*>(a->getUserPointer());
  const auto* second = static_cast<const Collider*>(b->getUserPointer());
  if (!first || !second) return true;  // a compound itself, or a query's own shape
  // Bullet calls this through a plain function pointer, with no PairFilter at hand, so the layer
  // rules come from the collider's world.
  const PhysicsWorld* world = first->world_;
  if (!world || !world->LayersCollide(first->layer(), second->layer())) return false;
  // The null test matters: two colliders without a body would otherwise count as parts of the same
  // one.
  if (first->attachedRigidbody() && first->attachedRigidbody() == second->attachedRigidbody()) return false;
  if (first->IsMover() && second->transform().IsChildOf(first->transform())) return false;
  if (second->IsMover() && first->transform().IsChildOf(second->transform())) return false;
  return true;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  const auto& first = *static_cast<const btCollisionObject*>(a->m_clientObject);
  const auto& second = *static_cast<const btCollisionObject*>(b->m_clientObject);
  // A pair with an object that carries neither tag is let through without any layer test.
  if (!Ours(first) || !Ours(second)) return true;
  if (!layers_.AnyCollide(LayersOf(first), LayersOf(second))) return false;
  if (first.isStaticOrKinematicObject() && second.isStaticOrKinematicObject()) {
    // A static trigger and a kinematic object pass, as do two kinematic objects when one is a
    // trigger. Two static objects are refused even then, and so is a pair without a trigger.
    const bool trigger = !first.hasContactResponse() || !second.hasContactResponse();
    if (!trigger || (first.isStaticObject() && second.isStaticObject())) return false;
  }
  const RigidBody* bodyA = BodyOf(first);
  if (bodyA && bodyA == BodyOf(second)) return false;
  const Collider* soloA = SoloOf(first);
  const Collider* soloB = SoloOf(second);
  // Asked both ways round, because either object of the pair may be the mover.
  if (soloA && soloA->IsMover() && OwnerOf(second).IsChildOf(soloA->transform())) return false;
  if (soloB && soloB->IsMover() && OwnerOf(first).IsChildOf(soloB->transform())) return false;
  return true;
}

void PairFilter::InstallChildFilter() {
  gCompoundChildShapePairCallback = &ChildShapesCollide;
  gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
}

}  // namespace vm
