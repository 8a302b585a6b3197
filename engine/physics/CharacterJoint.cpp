/*
 * Ties a limb's rigid body to another body, or to the world, with a Bullet cone-twist constraint.
 * Enabling just registers the joint; making, projecting and dropping the constraint are private
 * steps left to the physics world, a friend of the class. TryCreate measures the socket on first
 * connection and derives both constraint frames from it. Project reads those frames back to close
 * a gap, and DropConstraint forgets everything but the socket.
 */
#include "engine/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/math/Scalar.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace vm {

VM_REGISTER_COMPONENT(CharacterJoint) {
  c.Field<&CharacterJoint::connectedBody>("connectedBody");
  c.Field<&CharacterJoint::anchor>("anchor");
  c.Field<&CharacterJoint::axis>("axis");
  c.Field<&CharacterJoint::swingAxis>("swingAxis");
  c.Field<&CharacterJoint::lowTwistLimit>("lowTwistLimit");
  c.Field<&CharacterJoint::highTwistLimit>("highTwistLimit");
  c.Field<&CharacterJoint::swing1Limit>("swing1Limit");
  c.Field<&CharacterJoint::swing2Limit>("swing2Limit");
  c.Field<&CharacterJoint::enableProjection>("enableProjection");
  c.Field<&CharacterJoint::projectionDistance>("projectionDistance");
}

CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
  if (registered_ && world_) world_->Unregister(*this);
}

void CharacterJoint::OnEnabled() {
  world_ = &PhysicsWorld::Of(object().scene().engine());
  registered_ = true;
  world_->Register(*this);
}

void CharacterJoint::OnDisabled() {
  if (world_ && registered_) world_->Unregister(*this);
  registered_ = false;
}

RigidBody* CharacterJoint::OwnBody() const {
  for (const auto& component : object().components())
    if (auto* body = dynamic_cast<RigidBody*>(component.get()); body && body->inWorld()) return body;
  return nullptr;
}

// Builds an orthonormal frame with x as the twist axis and y as the swing axis flattened square to
// it. A zero axis becomes Right. A zero or parallel swing axis gives way to Up, or to Forward when
// x is so near vertical that Up would almost vanish in the projection.
Quaternion CharacterJoint::Frame() const {
  Vector3 x = Normalized(axis);
  if (x == Vector3Zero()) x = Vector3Right();
  Vector3 y = Normalized(ProjectOnPlane(swingAxis, x));
  if (y == Vector3Zero()) y = Normalized(ProjectOnPlane(std::abs(x.y) < 0.9f ? Vector3Up() : Vector3Forward(), x));
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, Cross(x, y))));
}

void CharacterJoint::TryCreate() {
  RigidBody* own = OwnBody();
  if (!own) return;
  RigidBody* other = connectedBody.Get();
  // An empty reference means the world; one naming a body that is gone or not yet placed must not
  // pin the limb there.
  if (connectedBody.id() != HandleId{} && (!other || !other->inWorld())) return;  // waits for it
  if (other == own) {
    Log::Warning("CharacterJoint on \"" + object().name() + "\" is connected to its own body");
    return;
  }
  const Vector3 worldAnchor = transform().TransformPoint(anchor);
  const Quaternion worldFrame = transform().rotation() * Frame();
  // A constraint made again for the same body reuses the stored socket, so drift since the first
  // connection is not baked in.
  if (!anchored_ || anchoredTo_ != connectedBody) {
    connectedAnchor_ = other ? other->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
    connectedFrame_ = other ? glm::normalize(glm::inverse(other->transform().rotation()) * worldFrame) : worldFrame;
    anchored_ = true;
    anchoredTo_ = connectedBody;
  }
  // Twist limits need not be symmetric: turn this side's frame to the middle of the range.
  const float middle = (lowTwistLimit + highTwistLimit) * 0.5f;
  // Limits of -20 and 70 give a middle of 25 and a half span of 45; reversed limits give a span of
  // 0.
  const float twistSpan = std::max(highTwistLimit - lowTwistLimit, 0.0f) * 0.5f;
  const btTransform jointA = ToBullet(worldAnchor, worldFrame * AngleAxis(middle, Vector3Right()));
  // Bullet wants each frame relative to its body's own pose, hence the inverse.
  const btTransform frameA = own->body_->getWorldTransform().inverse() * jointA;
  btTransform jointB = ToBullet(connectedAnchor_, connectedFrame_);
  btRigidBody* bodyB = &btTypedConstraint::getFixedBody();
  if (other) {
    jointB = ToBullet(other->transform().TransformPoint(connectedAnchor_), other->transform().rotation() * connectedFrame_);
    bodyB = other->body_.get();
  }
  const btTransform frameB = bodyB->getWorldTransform().inverse() * jointB;
  constraint_ = std::make_unique<btConeTwistConstraint>(*own->body_, *bodyB, frameA, frameB);
  // Bullet's first swing span turns about the frame's third axis, its second about the swing axis.
  constraint_->setLimit(std::max(swing2Limit, 0.0f) * kDeg2Rad, std::max(swing1Limit, 0.0f) * kDeg2Rad,
                        twistSpan * kDeg2Rad);
  world_->bulletWorld().addConstraint(constraint_.get(), true);  // jointed limbs pass through each other
  own_ = own;
  other_ = other;
}

// Bullet holds a bare pointer to the constraint, so it leaves the world before it is freed.
void CharacterJoint::DropConstraint() {
  if (!constraint_) return;
  world_->bulletWorld().removeConstraint(constraint_.get());
  constraint_.reset();
  own_ = other_ = nullptr;
}

void CharacterJoint::Project() {
  if (!constraint_ || !enableProjection || own_->isKinematic) return;
  btRigidBody& a = *own_->body_;
  const btTransform& bPose = other_ ? other_->body_->getWorldTransform() : btTransform::getIdentity();
  const btVector3 socket = bPose * constraint_->getBFrame().getOrigin();
  const btVector3 gap = socket - a.getWorldTransform() * constraint_->getAFrame().getOrigin();
  // Beyond the tolerance the whole gap closes, not just the excess: with 0.1 allowed, a gap of 0.3
  // moves this body by 0.3. Its rotation and velocity are kept, and the connected body stays put.
  if (gap.length() <= std::max(projectionDistance, 0.0f)) return;
  btTransform moved = a.getWorldTransform();
  moved.setOrigin(moved.getOrigin() + gap);
  a.setWorldTransform(moved);
}

}  // namespace vm
