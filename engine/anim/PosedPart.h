#pragma once
// PosedPart: one bone the procedural pose layer turns. It keeps the bone's rest pose in its
// parent's frame and the point it turns about there, and knows the bone's rigid body, so a bone
// that physics drives is never written.

#include "engine/core/Ref.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

namespace vm {

class RigidBody;
class Transform;

class PosedPart {
 public:
  // Takes the rest pose as the part stands now; pivot is in the parent's frame.
  void Capture(Transform& part, Vector3 pivot);
  // The end of the part's long (local Y) axis nearer `point`, both in the parent's frame: where a
  // limb meets the torso.
  static Vector3 EndNearest(const Transform& part, Vector3 point);

  bool present() const { return part_.Get() != nullptr; }
  bool IsDynamic() const;
  // Sets the part to its rest pose turned by `turn` about the pivot and moved by `shift`, both in
  // the parent's frame. An identity turn and a zero shift give the rest pose exactly.
  void Apply(Quaternion turn, Vector3 shift = Vector3Zero()) const;
  // From the pivot to the part's centre at rest, in the parent's frame.
  Vector3 RestReach() const { return restPosition_ - pivot_; }
  Vector3 restPosition() const { return restPosition_; }
  Quaternion restRotation() const { return restRotation_; }

 private:
  Ref<Transform> part_;
  Ref<RigidBody> body_;
  Vector3 restPosition_{0, 0, 0};
  Quaternion restRotation_{1, 0, 0, 0};
  Vector3 pivot_{0, 0, 0};
};

}  // namespace vm
