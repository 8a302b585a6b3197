#pragma once
// CharacterJoint: a ball-and-socket joint with twist and swing limits between this object's
// RigidBody and `connectedBody` (or the world when it has none), for ragdolls. The frame sits at
// `anchor` (local space) with `axis` as the twist axis and `swingAxis` square to it; swing1 turns
// about swingAxis, swing2 about the third axis. Where the anchor sits on the connected body is fixed
// the first time the joint connects. With projection on, a limb pulled further than
// projectionDistance from its socket is put back after the step, so ragdolls never come apart.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

class btConeTwistConstraint;

namespace vm {

class PhysicsWorld;
class RigidBody;

class CharacterJoint final : public Component {
 public:
  CharacterJoint();
  ~CharacterJoint() override;

  Ref<RigidBody> connectedBody;
  Vector3 anchor{0, 0, 0};
  Vector3 axis{1, 0, 0};
  Vector3 swingAxis{0, 1, 0};
  float lowTwistLimit = -20.0f;  // degrees
  float highTwistLimit = 70.0f;
  float swing1Limit = 40.0f;
  float swing2Limit = 40.0f;
  bool enableProjection = true;
  float projectionDistance = 0.1f;

  // Both bodies are in the world and the joint holds them.
  bool isConnected() const { return constraint_ != nullptr; }
  // The anchor on the connected body, in its object's local space (world space with no body).
  Vector3 connectedAnchor() const { return connectedAnchor_; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class PhysicsWorld;

  bool Uses(const RigidBody& body) const { return own_ == &body || other_ == &body; }
  bool hasConstraint() const { return constraint_ != nullptr; }
  RigidBody* OwnBody() const;
  void TryCreate();
  void DropConstraint();
  void Project();
  Quaternion Frame() const;  // the joint's axes in the object's space

  PhysicsWorld* world_ = nullptr;
  bool registered_ = false;
  std::unique_ptr<btConeTwistConstraint> constraint_;
  RigidBody* own_ = nullptr;
  RigidBody* other_ = nullptr;
  bool anchored_ = false;
  Ref<RigidBody> anchoredTo_;
  Vector3 connectedAnchor_{0, 0, 0};
  Quaternion connectedFrame_{1, 0, 0, 0};  // the joint's axes relative to the connected object
};

}  // namespace vm
