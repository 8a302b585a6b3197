/*
 * Keeps a collider's Bullet side in step with its transform and fields. Enabling registers it with
 * the physics world; BuildFor makes the shape, and MakeSolo wraps that in a static or kinematic
 * object when the collider is not part of a body. SyncSolo later compares the recorded scale,
 * layer and pose with the current ones and redoes what differs. The distance queries use the pose
 * Bullet holds, not the transform's.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeProximity.h"

namespace vm {

VM_REGISTER_COMPONENT(Collider) { c.Field<&Collider::isTrigger>("isTrigger"); }

Collider::Collider() = default;

Collider::~Collider() {
  if (registered_ && world_) world_->Unregister(*this);
}

int Collider::layer() const { return object().layer(); }

// Clearing the early mark keeps OnBuildStarted from taking the collider out again; Join does
// nothing more if it is already registered.
void Collider::OnEnabled() {
  joinedEarly_ = false;
  Join();
}

void Collider::OnDisabled() {
  if (world_) world_->Unregister(*this);
}

void Collider::OnBuildStarting() {
  Join();
  joinedEarly_ = true;
}

void Collider::OnBuildStarted() {
  if (joinedEarly_ && world_) world_->Unregister(*this);  // never enabled after all
  joinedEarly_ = false;
}

void Collider::Join() {
  world_ = &PhysicsWorld::Of(object().scene().engine());
  if (!registered_) world_->Register(*this);
}

Collider* Collider::FromBulletObject(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  // The tag tells which type the user pointer holds, so it is checked before the cast.
  if (object->getUserIndex() == kSoloTag) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() == kBodyTag)
    return static_cast<RigidBody*>(object->getUserPointer())->PartForChild(childIndex);
  return nullptr;
}

Vector3 Collider::ClosestPoint(Vector3 point) const {
  if (!placed_) return point;
  const btTransform pose = partOf_ ? partOf_->PartPose(partIndex_) : solo_->getWorldTransform();
  return FromBullet(ShapeProximity::ClosestPoint(*shape_, pose, ToBullet(point)));
}

bool Collider::OverlapsSphere(Vector3 centre, float radius) const {
  // Written as a negation so that a NaN radius is refused along with a negative one.
  if (!placed_ || !(radius >= 0)) return false;
  const btTransform pose = partOf_ ? partOf_->PartPose(partIndex_) : solo_->getWorldTransform();
  return ShapeProximity::OverlapsSphere(*shape_, pose, ToBullet(centre), radius);
}

bool Collider::Contains(Vector3 point) const {
  if (!placed_) return false;
  const btTransform pose = partOf_ ? partOf_->PartPose(partIndex_) : solo_->getWorldTransform();
  return ShapeProximity::Contains(*shape_, pose, ToBullet(point));
}

// ---- the world's side ----------------------------------------------------------------------------

bool Collider::BuildFor(Vector3 scale) {
  shape_ = BuildShape(scale);
  // Recorded even when the build fails, so NeedsRebuild can tell whether scale or origin changed
  // since that attempt.
  builtScale_ = scale;
  builtOrigin_ = LocalShapeOrigin();
  buildFailed_ = !shape_;
  if (shape_) shape_->setUserPointer(this);
  return shape_ != nullptr;
}

bool Collider::NeedsRebuild() const {
  return ShapeChanged() || transform().lossyScale() != builtScale_ || LocalShapeOrigin() != builtOrigin_;
}

void Collider::ShapePose(Vector3& position, Quaternion& rotation) const {
  position = transform().TransformPoint(LocalShapeOrigin());
  rotation = IsMover() ? QuaternionIdentity() : transform().rotation();
}

void Collider::MakeSolo(bool kinematic) {
  kinematic_ = kinematic;
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape_.get());
  solo_ = std::make_unique<btRigidBody>(info);
  int flags = solo_->getCollisionFlags();
  if (kinematic) flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
  // Bullet still finds contacts but does not resolve them; ContactTracker reads this flag to
  // choose the trigger event.
  if (isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  solo_->setCollisionFlags(flags);
  solo_->setUserPointer(this);
  solo_->setUserIndex(kSoloTag);
  solo_->setUserIndex2(static_cast<int>(1u << builtLayer_));
  posePosition_ = transform().position();
  poseRotation_ = transform().rotation();
  Vector3 p;
  Quaternion q;
  ShapePose(p, q);
  solo_->setWorldTransform(ToBullet(p, q));
  // Bullet derives a kinematic body's velocity from the interpolation pose to the current one.
  // Left at the origin, it would make the first step see a jump from there.
  solo_->setInterpolationWorldTransform(solo_->getWorldTransform());
  world_->AddObject(*solo_, kinematic);
}

void Collider::DropSolo() {
  if (!solo_) return;
  world_->RemoveObject(*solo_);
  solo_.reset();
}

void Collider::PushSoloPose() {
  Vector3 p;
  Quaternion q;
  ShapePose(p, q);
  solo_->setWorldTransform(ToBullet(p, q));
  world_->UpdateBounds(*solo_);
}

bool Collider::SyncSolo(bool fromStep) {
  if (isTrigger != builtTrigger_) return false;  // may join or leave a body: placed again
  // The old object goes before BuildFor replaces the shape it points to. If the build fails, no
  // solo object is left and the caller must place the collider again.
  if (NeedsRebuild()) {
    // In place, keeping its id, so a crouching player already inside a trigger does not enter again.
    DropSolo();
    if (!BuildFor(transform().lossyScale())) return false;
    builtLayer_ = layer();
    MakeSolo(kinematic_);
  }
  if (layer() != builtLayer_) {
    builtLayer_ = layer();
    solo_->setUserIndex2(static_cast<int>(1u << builtLayer_));
    world_->RefreshPairs(*solo_);
  }
  const Vector3 position = transform().position();
  const Quaternion rotation = transform().rotation();
  if (position != posePosition_ || rotation != poseRotation_) {
    posePosition_ = position;
    poseRotation_ = rotation;
    // Placed and then moved before any step is only being put in place; moving later is motion.
    if (stepped_ && !kinematic_) {
      // From here on the collider stays kinematic, also through rebuilds, which pass kinematic_
      // on. The new object starts at the new pose, so this first move carries no velocity.
      DropSolo();
      MakeSolo(true);
    }
    PushSoloPose();
  }
  // Set after the pose check, so a move made before the first step still counts as placement.
  if (fromStep) stepped_ = true;
  return true;
}

Vector3 Collider::VelocityBeforeStep(Vector3 point) const {
  if (partOf_) return partOf_->VelocityBeforeStep(point);
  // IsMover stands in for a type check: a class other than CapsuleMover returning true would break
  // this cast.
  if (IsMover()) return static_cast<const CapsuleMover*>(this)->velocity();
  return Vector3(0, 0, 0);
}

}  // namespace vm
