#pragma once
// RigidBody: puts its object under physics, together with the colliders at or below it that have no
// nearer body (one compound shape; a body of one collider uses that shape itself). A dynamic body drives its transform after each step; a kinematic
// one follows its transform and pushes what it meets. The centre of mass is the volume-weighted
// middle of its colliders.
//
// Units are metres, kilograms and seconds; angular velocity is in radians per second, as torque and
// inertia are. Forces added outside a physics step act in the next one.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

class btCollisionObject;
class btCompoundShape;
class btRigidBody;
class btTransform;

namespace vm {

class Collider;
class PhysicsWorld;

enum class ForceMode {
  Force,           // newtons, over the step
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
  Acceleration,    // metres per second squared, over the step, whatever the mass
};

// Continuous detection sweeps a sphere inside the body along its motion, so a rocket cannot pass
// through a thin wall between two steps.
enum class CollisionDetectionMode { Discrete, Continuous };

class RigidBody final : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  float mass = 1.0f;
  float drag = 0.0f;          // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  bool isKinematic = false;
  bool useGravity = true;
  CollisionDetectionMode collisionDetection = CollisionDetectionMode::Discrete;

  Vector3 velocity() const;
  void SetVelocity(Vector3 velocity);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 radiansPerSecond);

  // Forces do nothing to a kinematic body or one not in the world. A body whose isKinematic was
  // cleared since the last step counts as dynamic already.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // `force` at the explosion's edge falls linearly to nothing at `radius` from `position`, measured to
  // the nearest point of the body's colliders (a radius of 0 reaches everywhere at full force). It
  // pushes away from `position` lowered by `upwardsModifier`, so a positive value lifts.
  void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // Moves the body to the pose in the next step: a kinematic body travels there (pushing what is in the
  // way), a dynamic one is put there. The transform follows after the step.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  bool inWorld() const { return inWorld_; }
  Vector3 worldCenterOfMass() const;
  // The colliders that make up the body's shape.
  const std::vector<Collider*>& colliders() const { return parts_; }
  Collider* PartAt(int index) const;
  // The part behind what Bullet reports for this body: the child index of its compound.
  Collider* PartForChild(int childIndex) const;

  static RigidBody* FromBulletObject(const btCollisionObject* object);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  friend class CharacterJoint;

  void Join();
  void Leave();
  void AddPart(Collider& part);
  void RemovePart(Collider& part);
  // The part's shape pose in the object's frame, given the object's world pose.
  static void RelativePose(const Collider& part, Vector3 objectPosition, Quaternion objectInverse, Vector3& position,
                           Quaternion& rotation);
  void UpdateMassAndCentre();
  void ApplyMass();
  void ApplySettings();
  void ApplyKind();
  bool TakesForces();  // applies a changed kind first
  void SyncToBullet(bool fromStep);
  bool PosesUnchanged() const;
  bool SyncParts();
  void PushPose(bool partsMoved);
  void WriteBack();
  void SetBulletPose(Vector3 objectPosition, Quaternion objectRotation);
  btTransform BulletPoseOf(Vector3 objectPosition, Quaternion objectRotation) const;
  void UseShape();
  btTransform PartPose(int index) const;
  Vector3 VelocityBeforeStep(Vector3 point) const;
  std::uint32_t PartLayers() const;

  PhysicsWorld* world_ = nullptr;
  bool inWorld_ = false;
  bool held_ = false;  // out of play while its object is parked (PhysicsWorld::Hold)
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> parts_;  // in the compound's child order; the compound holds them all
  bool single_ = false;           // one part: Bullet sees its shape, not the compound
  // The Bullet body's frame in the object's (unscaled): at the centre of mass, turned as the part for
  // a body of one part.
  Vector3 offsetPosition_{0, 0, 0};
  Quaternion offsetRotation_{1, 0, 0, 0};
  int depth_ = 0;                 // parents write back before their children

  std::uint64_t syncedAt_ = 0;     // the transforms' change mark at the last push
  bool synced_ = false;            // false: the next sync pushes whatever the marks say
  Vector3 lastPosition_{0, 0, 0};  // the object's pose as last pushed or written
  Quaternion lastRotation_{1, 0, 0, 0};
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  bool writeBackMove_ = false;
  Vector3 movePosition_{0, 0, 0};
  Quaternion moveRotation_{1, 0, 0, 0};

  bool appliedKinematic_ = false;
  float appliedMass_ = -1;
  float appliedDrag_ = -1;
  float appliedAngularDrag_ = -1;
  bool appliedGravity_ = true;
  CollisionDetectionMode appliedDetection_ = CollisionDetectionMode::Discrete;

  Vector3 stepVelocity_{0, 0, 0};  // as the last step began: contacts report them
  Vector3 stepAngularVelocity_{0, 0, 0};
  Vector3 stepCentre_{0, 0, 0};
  Vector3 pendingVelocity_{0, 0, 0};  // set while out of the world
  Vector3 pendingAngularVelocity_{0, 0, 0};
};

}  // namespace vm
