#pragma once
// Collider: the base of every shape that takes part in physics. While enabled and active it is in the
// world: as a part of the compound of the nearest enabled RigidBody at or above its object, or on its
// own as a static collider (kinematic once its object moves). Triggers, and shapes that cannot move
// with a body (meshes, height fields), always stand on their own. Shapes are scaled by the
// transform's lossy scale.
//
// A collider of a scene load or template copy is in the world before any start hook of that build
// runs (OnBuildStarting), so a marker early in a file that casts down at start finds ground later in
// it; one that an earlier hook switched off before its own OnEnabled leaves when the hooks are done.
//
// Fields, poses and layers may be changed at any time: the world notices at its next step, or at the
// next query for a collider added since the last step. Which body a collider belongs to is settled
// when it or the body is enabled: after re-parenting one under another body, disable and enable it.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

class btCollisionObject;
class btCollisionShape;
class btRigidBody;

namespace vm {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;

  // The body this collider moves with, or nullptr when it is static.
  RigidBody* attachedRigidbody() const { return attachedBody_; }
  int layer() const;
  // Enabled, active, and with a shape its fields could make.
  bool inWorld() const { return placed_; }
  // The point of the volume nearest to `point` (the point itself when inside; on the surface for
  // meshes and height fields), as the world last saw the collider. `point` when not in the world.
  Vector3 ClosestPoint(Vector3 point) const;
  bool OverlapsSphere(Vector3 centre, float radius) const;
  // Whether the point is inside the solid volume (or on its surface), as the world last saw the
  // collider; never for a mesh or height field, which have no inside.
  bool Contains(Vector3 point) const;

  // The collider behind what Bullet reports: an object and, for a body's compound, the child index.
  static Collider* FromBulletObject(const btCollisionObject* object, int childIndex);

 protected:
  Collider();  // out of line: the Bullet members are incomplete here
  void OnEnabled() override;
  void OnDisabled() override;
  void OnBuildStarting() override;
  void OnBuildStarted() override;

  // A new shape for the current fields at this lossy scale; nullptr (with a logged warning) when the
  // fields cannot make one.
  virtual std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) = 0;
  // The fields differ from those the last BuildShape call used.
  virtual bool ShapeChanged() const = 0;
  // Where the shape's origin sits, in the object's local space.
  virtual Vector3 LocalShapeOrigin() const = 0;
  virtual bool CanJoinBody() const { return true; }
  // The capsule of a walking character: upright whatever the object's rotation, never part of a body.
  virtual bool IsMover() const { return false; }

 private:
  friend class PhysicsWorld;
  friend class RigidBody;
  friend class CapsuleMover;
  friend class ContactTracker;
  friend class PairFilter;

  static constexpr int kSoloTag = 1;  // Bullet user index of a collider's own object
  static constexpr int kBodyTag = 2;  // ... of a body's

  void Join();
  bool BuildFor(Vector3 scale);
  void ShapePose(Vector3& position, Quaternion& rotation) const;  // from the transform
  void MakeSolo(bool kinematic);
  void DropSolo();
  void PushSoloPose();
  // The solo object follows its transform; returns false when the collider must be placed again.
  bool SyncSolo(bool fromStep);
  bool NeedsRebuild() const;
  Vector3 VelocityBeforeStep(Vector3 point) const;
  const btCollisionShape* shape() const { return shape_.get(); }

  PhysicsWorld* world_ = nullptr;
  bool registered_ = false;   // known to the world: placed, or waiting to be
  bool joinedEarly_ = false;  // joined for its build's hooks, and its own OnEnabled has not run yet
  bool placed_ = false;
  bool held_ = false;         // out of play while its object is parked (PhysicsWorld::Hold)
  bool buildFailed_ = false;  // waits for its fields to change before trying again
  bool kinematic_ = false;
  bool stepped_ = false;      // has been through a step: a pose change from now on is motion
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btRigidBody> solo_;  // its own object when not part of a body's compound
  RigidBody* attachedBody_ = nullptr;
  RigidBody* partOf_ = nullptr;
  int partIndex_ = -1;
  std::uint32_t id_ = 0;  // new each time it is placed: contact pairs key on it
  int builtLayer_ = 0;
  bool builtTrigger_ = false;
  Vector3 builtScale_{1, 1, 1};
  Vector3 builtOrigin_{0, 0, 0};
  // Solo: the object's world pose last pushed. Part: the shape's pose relative to the body's object.
  Vector3 posePosition_{0, 0, 0};
  Quaternion poseRotation_{1, 0, 0, 0};
};

}  // namespace vm
