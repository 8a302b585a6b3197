#pragma once
// PoseSnapshot: the local poses of a hierarchy, taken once and put back later, so an enemy that fell
// as a ragdoll stands up again when it is reused. Restoring also stops the rigid bodies in it; the
// world moves them to their restored poses at the next step.

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

namespace vm {

class Transform;

class PoseSnapshot {
 public:
  // The root and every descendant, active or not.
  void Capture(Transform& root);
  // Puts back what was captured; parts destroyed since are skipped.
  void Restore() const;

  std::size_t size() const { return poses_.size(); }
  bool empty() const { return poses_.empty(); }

 private:
  struct Pose {
    Ref<Transform> transform;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  void Add(Transform& transform);

  std::vector<Pose> poses_;
};

}  // namespace vm
