#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"

namespace vm {

VM_REGISTER_COMPONENT(RigidBody) {
  c.Enum<CollisionDetectionMode>({{"Discrete", 0}, {"Continuous", 1}});
  c.Field<&RigidBody::mass>("mass");
  c.Field<&RigidBody::drag>("drag");
  c.Field<&RigidBody::angularDrag>("angularDrag");
  c.Field<&RigidBody::isKinematic>("isKinematic");
  c.Field<&RigidBody::useGravity>("useGravity");
  c.Field<&RigidBody::collisionDetection>("collisionDetection");
  c.Method<&RigidBody::Sleep>("Sleep");
  c.Method<&RigidBody::WakeUp>("WakeUp");
}

namespace {

constexpr float kMinimumMass = 1e-4f;

// Per-second drag as Bullet's damping, which scales velocity by (1 - damping) ^ dt each step.
float Damping(float dragPerSecond, float step) {
  if (!(dragPerSecond > 0) || !(step > 0)) return 0;
  const float keep = std::pow(1.0f / (1.0f + dragPerSecond * step), 1.0f / step);
  return std::clamp(1.0f - keep, 0.0f, 1.0f);
}

float FixedStep() {
  const float step = Time::fixedDeltaTime();
  return step > 0 ? step : 0.02f;
}

}  // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
  if (inWorld_ && world_) world_->Unregister(*this);
}

RigidBody* RigidBody::FromBulletObject(const btCollisionObject* object) {
  if (!object || object->getUserIndex() != Collider::kBodyTag) return nullptr;
  return static_cast<RigidBody*>(object->getUserPointer());
}

Collider* RigidBody::PartAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= parts_.size()) return nullptr;
  return parts_[static_cast<std::size_t>(index)];
}

void RigidBody::OnEnabled() {
  world_ = &PhysicsWorld::Of(object().scene().engine());
  world_->Register(*this);
}

void RigidBody::OnDisabled() {
  if (world_ && inWorld_) world_->Unregister(*this);
}

// ---- velocities and forces ----------------------------------------------------------------------

Vector3 RigidBody::velocity() const { return inWorld_ ? FromBullet(body_->getLinearVelocity()) : pendingVelocity_; }

void RigidBody::SetVelocity(Vector3 v) {
  if (!inWorld_) {
    pendingVelocity_ = v;
    return;
  }
  if (isKinematic) return;
  body_->setLinearVelocity(ToBullet(v));
  body_->activate();
}

Vector3 RigidBody::angularVelocity() const {
  return inWorld_ ? FromBullet(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void RigidBody::SetAngularVelocity(Vector3 w) {
  if (!inWorld_) {
    pendingAngularVelocity_ = w;
    return;
  }
  if (isKinematic) return;
  body_->setAngularVelocity(ToBullet(w));
  body_->activate();
}

// A body switched to dynamic since the last step takes forces at once (a ragdoll let go and pushed
// in the same frame): its kind is applied now rather than at the step.
bool RigidBody::TakesForces() {
  if (!inWorld_) return false;
  if (isKinematic != appliedKinematic_) ApplyKind();
  return !appliedKinematic_;
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
  if (!std::isfinite(force.x + force.y + force.z) || !TakesForces()) return;
  const btVector3 f = ToBullet(force);
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(f); break;
    case ForceMode::Acceleration: body_->applyCentralForce(f * appliedMass_); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + f); break;
  }
  body_->activate();
}

void RigidBody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  if (!std::isfinite(force.x + force.y + force.z) || !TakesForces()) return;
  const btVector3 f = ToBullet(force);
  const btVector3 arm = ToBullet(position) - body_->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: body_->applyForce(f, arm); break;
    case ForceMode::Acceleration: body_->applyForce(f * appliedMass_, arm); break;
    case ForceMode::Impulse: body_->applyImpulse(f, arm); break;
    case ForceMode::VelocityChange: body_->applyImpulse(f * appliedMass_, arm); break;
  }
  body_->activate();
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!std::isfinite(torque.x + torque.y + torque.z) || !TakesForces()) return;
  const btVector3 t = ToBullet(torque);
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(t); break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: body_->setAngularVelocity(body_->getAngularVelocity() + t); break;
    case ForceMode::Acceleration: {
      // Torque = I * alpha with the inertia in world axes; an axis with no inertia takes none.
      const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
      const btVector3 inv = body_->getInvInertiaDiagLocal();
      btVector3 local = basis.transpose() * t;
      for (int i = 0; i < 3; ++i) local[i] = inv[i] != 0 ? local[i] / inv[i] : 0;
      body_->applyTorque(basis * local);
      break;
    }
  }
  body_->activate();
}

void RigidBody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier, ForceMode mode) {
  if (!TakesForces()) return;
  const Vector3 centre = worldCenterOfMass();
  float nearest = Distance(position, centre);
  for (const Collider* part : parts_) nearest = std::min(nearest, Distance(position, part->ClosestPoint(position)));
  if (radius > 0 && nearest > radius) return;
  const float falloff = radius > 0 ? 1.0f - nearest / radius : 1.0f;
  Vector3 direction = Normalized(centre - (position - Vector3Up() * upwardsModifier));
  if (direction == Vector3Zero()) direction = Vector3Up();
  AddForce(direction * (force * falloff), mode);
}

// ---- moving, sleeping ---------------------------------------------------------------------------

void RigidBody::MovePosition(Vector3 position) {
  hasMovePosition_ = true;
  movePosition_ = position;
}

void RigidBody::MoveRotation(Quaternion rotation) {
  hasMoveRotation_ = true;
  moveRotation_ = glm::normalize(rotation);
}

void RigidBody::Sleep() {
  if (!inWorld_ || appliedKinematic_) return;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  if (inWorld_) body_->activate(true);
}

bool RigidBody::IsSleeping() const { return inWorld_ && !appliedKinematic_ && !body_->isActive(); }

Vector3 RigidBody::worldCenterOfMass() const {
  if (inWorld_) return FromBullet(body_->getCenterOfMassPosition());
  return transform().position() + transform().rotation() * offsetPosition_;
}

Collider* RigidBody::PartForChild(int childIndex) const {
  return single_ ? parts_.front() : PartAt(childIndex);
}

// ---- joining the world and the compound ---------------------------------------------------------

void RigidBody::Join() {
  synced_ = false;
  compound_ = std::make_unique<btCompoundShape>(false);  // few children: a tree costs more than it saves
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound_.get(), btVector3(1, 1, 1));
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  body_->setUserIndex(Collider::kBodyTag);
  body_->setUserIndex2(static_cast<int>(PartLayers()));
  depth_ = 0;
  for (const Transform* t = transform().parent(); t; t = t->parent()) ++depth_;
  single_ = false;
  offsetPosition_ = Vector3(0, 0, 0);
  offsetRotation_ = QuaternionIdentity();
  lastPosition_ = transform().position();
  lastRotation_ = transform().rotation();
  SetBulletPose(lastPosition_, lastRotation_);
  appliedKinematic_ = isKinematic;
  ApplyMass();
  inWorld_ = true;
  world_->AddObject(*body_, appliedKinematic_);
  if (!appliedKinematic_) {
    body_->setLinearVelocity(ToBullet(pendingVelocity_));
    body_->setAngularVelocity(ToBullet(pendingAngularVelocity_));
  }
  pendingVelocity_ = pendingAngularVelocity_ = Vector3(0, 0, 0);
}

void RigidBody::Leave() {
  world_->RemoveObject(*body_);
  inWorld_ = false;
  parts_.clear();
  single_ = false;
  body_.reset();
  compound_.reset();
  hasMovePosition_ = hasMoveRotation_ = writeBackMove_ = false;
  synced_ = false;
}

std::uint32_t RigidBody::PartLayers() const {
  std::uint32_t bits = 0;
  for (const Collider* part : parts_) bits |= 1u << part->builtLayer_;
  return bits != 0 ? bits : 1u << object().layer();
}

btTransform RigidBody::BulletPoseOf(Vector3 objectPosition, Quaternion objectRotation) const {
  return ToBullet(objectPosition + objectRotation * offsetPosition_, glm::normalize(objectRotation * offsetRotation_));
}

void RigidBody::SetBulletPose(Vector3 objectPosition, Quaternion objectRotation) {
  const btTransform pose = BulletPoseOf(objectPosition, objectRotation);
  body_->setWorldTransform(pose);
  body_->setInterpolationWorldTransform(pose);
}

void RigidBody::RelativePose(const Collider& part, Vector3 objectPosition, Quaternion objectInverse,
                             Vector3& position, Quaternion& rotation) {
  Vector3 p;
  Quaternion q;
  part.ShapePose(p, q);
  position = objectInverse * (p - objectPosition);
  rotation = glm::normalize(objectInverse * q);
}

btTransform RigidBody::PartPose(int index) const {
  if (single_) return body_->getWorldTransform();
  return body_->getWorldTransform() * compound_->getChildTransform(index);
}

void RigidBody::AddPart(Collider& part) {
  synced_ = false;
  part.partOf_ = this;
  part.partIndex_ = static_cast<int>(parts_.size());
  parts_.push_back(&part);
  RelativePose(part, transform().position(), glm::inverse(transform().rotation()), part.posePosition_,
               part.poseRotation_);
  compound_->addChildShape(btTransform::getIdentity(), part.shape_.get());  // placed by the update below
  UpdateMassAndCentre();
}

void RigidBody::RemovePart(Collider& part) {
  synced_ = false;
  const auto index = static_cast<std::size_t>(part.partIndex_);
  compound_->removeChildShapeByIndex(part.partIndex_);  // moves the last child into the gap
  parts_[index] = parts_.back();
  parts_[index]->partIndex_ = part.partIndex_;
  parts_.pop_back();
  part.partOf_ = nullptr;
  part.partIndex_ = -1;
  if (inWorld_) UpdateMassAndCentre();  // not while the whole body is leaving
}

void RigidBody::UseShape() {
  // Bullet's continuous detection only sweeps convex shapes: a body of one part uses that shape, in
  // that part's frame.
  single_ = parts_.size() == 1;
  if (single_) {
    offsetPosition_ = parts_.front()->posePosition_;
    offsetRotation_ = parts_.front()->poseRotation_;
    body_->setCollisionShape(parts_.front()->shape_.get());
    return;
  }
  Vector3 sum(0, 0, 0);
  float total = 0;
  for (const Collider* part : parts_) {
    btVector3 low, high;
    part->shape_->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 extent = high - low;
    const float volume = std::max(extent.x() * extent.y() * extent.z(), 1e-9f);
    sum += part->posePosition_ * volume;
    total += volume;
  }
  offsetPosition_ = total > 0 ? sum / total : Vector3(0, 0, 0);
  offsetRotation_ = QuaternionIdentity();
  for (std::size_t i = 0; i < parts_.size(); ++i)
    compound_->updateChildTransform(static_cast<int>(i),
                                    ToBullet(parts_[i]->posePosition_ - offsetPosition_, parts_[i]->poseRotation_), false);
  compound_->recalculateLocalAabb();
  body_->setCollisionShape(compound_.get());
}

void RigidBody::UpdateMassAndCentre() {
  synced_ = false;
  // The object stays where it is; the body's frame moves to the new centre.
  const Quaternion objectRotation =
      glm::normalize(FromBullet(body_->getWorldTransform().getRotation()) * glm::inverse(offsetRotation_));
  UseShape();
  SetBulletPose(lastPosition_, objectRotation);
  ApplyMass();
  body_->setUserIndex2(held_ ? 0 : static_cast<int>(PartLayers()));
  if (inWorld_) {
    world_->UpdateBounds(*body_);  // the step refreshes only a dynamic body's bounds
    world_->RefreshPairs(*body_);  // the shape changed under Bullet's cached pairs
    world_->ResetJoints(*this);    // their frames sit in the body's frame, which moved
    body_->activate();
  }
}

void RigidBody::ApplyMass() {
  appliedMass_ = mass;
  if (appliedKinematic_) {
    body_->setMassProps(0, btVector3(0, 0, 0));
    body_->setCollisionFlags((body_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    const float m = std::max(mass, kMinimumMass);
    btVector3 inertia(0, 0, 0);
    if (!parts_.empty()) body_->getCollisionShape()->calculateLocalInertia(m, inertia);
    // A body with no shape, or a flat one, still turns: as a ball of half a metre would.
    for (int i = 0; i < 3; ++i)
      if (!(inertia[i] > 0)) inertia[i] = 0.4f * m * 0.25f;
    body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setMassProps(m, inertia);
  }
  body_->updateInertiaTensor();
  ApplySettings();
}

void RigidBody::ApplySettings() {
  appliedDrag_ = drag;
  appliedAngularDrag_ = angularDrag;
  appliedGravity_ = useGravity;
  appliedDetection_ = collisionDetection;
  const float step = FixedStep();
  body_->setDamping(Damping(drag, step), Damping(angularDrag, step));
  if (useGravity) {
    body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    if (!appliedKinematic_) body_->setGravity(ToBullet(world_->gravity()));
  } else {
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
  if (collisionDetection == CollisionDetectionMode::Continuous) {
    // Sweep a ball that fits inside the shape once a step moves further than that ball is wide.
    btVector3 low, high;
    body_->getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 extent = high - low;
    float smallest = std::min({extent.x(), extent.y(), extent.z()}) * 0.5f;
    if (parts_.empty() || !(smallest > 0)) smallest = 0.05f;
    body_->setCcdMotionThreshold(smallest);
    body_->setCcdSweptSphereRadius(smallest * 0.9f);
  } else {
    body_->setCcdMotionThreshold(0);
    body_->setCcdSweptSphereRadius(0);
  }
}

// Switched in place: taking the body out of the world and back would make its broadphase entry
// anew, an allocation per bone each time a ragdoll falls or is frozen again.
void RigidBody::ApplyKind() {
  synced_ = false;
  appliedKinematic_ = isKinematic;
  ApplyMass();
  world_->ChangeKind(*body_, appliedKinematic_);
}

// ---- keeping Bullet and the transform in step ---------------------------------------------------

void RigidBody::SyncToBullet(bool fromStep) {
  if (isKinematic != appliedKinematic_) ApplyKind();
  if (mass != appliedMass_) ApplyMass();
  if (drag != appliedDrag_ || angularDrag != appliedAngularDrag_ || useGravity != appliedGravity_ ||
      collisionDetection != appliedDetection_)
    ApplySettings();
  if (!PosesUnchanged()) {
    const bool partsMoved = SyncParts();
    PushPose(partsMoved);
    syncedAt_ = Transform::ChangeMark();
    synced_ = true;
  }
  if (fromStep) {
    stepVelocity_ = FromBullet(body_->getLinearVelocity());
    stepAngularVelocity_ = FromBullet(body_->getAngularVelocity());
    stepCentre_ = FromBullet(body_->getCenterOfMassPosition());
  }
}

// Nothing to push when no transform of the body or its parts changed since the last push, no move
// is pending and no part needs rebuilding or changed layer: a parked or resting body costs a few
// comparisons a step instead of its parts' world poses.
bool RigidBody::PosesUnchanged() const {
  if (!synced_ || hasMovePosition_ || hasMoveRotation_ || transform().ChangedSince(syncedAt_)) return false;
  for (const Collider* part : parts_)
    if (part->transform().ChangedSince(syncedAt_) || part->isTrigger || part->layer() != part->builtLayer_ ||
        part->NeedsRebuild())
      return false;
  return true;
}

bool RigidBody::SyncParts() {
  bool moved = false;
  bool layers = false;
  const Vector3 objectPosition = transform().position();
  const Quaternion objectInverse = glm::inverse(transform().rotation());
  for (std::size_t i = 0; i < parts_.size();) {
    Collider& part = *parts_[i];
    if (part.isTrigger) {
      world_->Replace(part);  // leaves the compound: another part now sits at i
      continue;
    }
    if (part.NeedsRebuild()) {
      // Rebuilt in place, keeping its id so touching pairs carry on; it comes back at the end.
      RemovePart(part);
      if (part.BuildFor(part.transform().lossyScale())) {
        part.builtLayer_ = part.layer();
        AddPart(part);
      } else {
        world_->Replace(part);
      }
      continue;
    }
    if (part.layer() != part.builtLayer_) {
      part.builtLayer_ = part.layer();
      layers = true;
    }
    Vector3 p;
    Quaternion q;
    RelativePose(part, objectPosition, objectInverse, p, q);
    if (p != part.posePosition_ || q != part.poseRotation_) {
      // An animated body part: the shape follows it; the centre of mass is only re-weighed when parts
      // come or go.
      part.posePosition_ = p;
      part.poseRotation_ = q;
      if (single_) {
        offsetPosition_ = p;
        offsetRotation_ = q;
      } else {
        compound_->updateChildTransform(static_cast<int>(i), ToBullet(p - offsetPosition_, q), false);
      }
      moved = true;
    }
    ++i;
  }
  if (layers) {
    body_->setUserIndex2(static_cast<int>(PartLayers()));
    world_->RefreshPairs(*body_);
  }
  if (moved && !single_) compound_->recalculateLocalAabb();
  return moved;
}

void RigidBody::PushPose(bool partsMoved) {
  const Vector3 position = transform().position();
  const Quaternion rotation = transform().rotation();
  if (hasMovePosition_ || hasMoveRotation_) {
    const Vector3 p = hasMovePosition_ ? movePosition_ : position;
    const Quaternion q = hasMoveRotation_ ? moveRotation_ : rotation;
    hasMovePosition_ = hasMoveRotation_ = false;
    const btTransform target = BulletPoseOf(p, q);
    body_->setWorldTransform(target);
    if (!appliedKinematic_) body_->setInterpolationWorldTransform(target);
    writeBackMove_ = true;
  } else if (partsMoved || position != lastPosition_ || rotation != lastRotation_) {
    // Moved by game code: a kinematic body travels there, a dynamic one is put there.
    const btTransform pose = BulletPoseOf(position, rotation);
    body_->setWorldTransform(pose);
    if (!appliedKinematic_) body_->setInterpolationWorldTransform(pose);
    lastPosition_ = position;
    lastRotation_ = rotation;
  } else {
    return;
  }
  body_->activate();
  world_->UpdateBounds(*body_);
}

void RigidBody::WriteBack() {
  if (appliedKinematic_ ? !writeBackMove_ : !body_->isActive()) return;
  writeBackMove_ = false;
  const btTransform& pose = body_->getWorldTransform();
  const Quaternion rotation = glm::normalize(FromBullet(pose.getRotation()) * glm::inverse(offsetRotation_));
  transform().SetPositionAndRotation(FromBullet(pose.getOrigin()) - rotation * offsetPosition_, rotation);
  // Read back what the transform holds, so the next step sees no change unless game code makes one.
  lastPosition_ = transform().position();
  lastRotation_ = transform().rotation();
}

Vector3 RigidBody::VelocityBeforeStep(Vector3 point) const {
  return stepVelocity_ + Cross(stepAngularVelocity_, point - stepCentre_);
}

}  // namespace vm
