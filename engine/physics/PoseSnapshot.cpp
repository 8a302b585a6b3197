/*
 * Walks a transform tree depth first into a flat list of local poses, then writes them back in
 * that same order, a parent before its children.
 */
#include "engine/physics/PoseSnapshot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace vm {

void PoseSnapshot::Capture(Transform& root) {
  poses_.clear();
  Add(root);
}

void PoseSnapshot::Add(Transform& transform) {
  poses_.push_back({Ref<Transform>(transform), transform.localPosition(), transform.localRotation(), transform.localScale()});
  for (Transform* child : transform.children()) Add(*child);
}

void PoseSnapshot::Restore() const {
  for (const Pose& pose : poses_) {
    Transform* transform = pose.transform.Get();
    if (!transform) continue;
    transform->SetLocalPosition(pose.position);
    transform->SetLocalRotation(pose.rotation);
    transform->SetLocalScale(pose.scale);
    for (const auto& component : transform->object().components())
      if (auto* body = dynamic_cast<RigidBody*>(component.get())) {
        // A kinematic body already in the world ignores both calls; a body outside it stores the
        // zeros as the pending velocities it starts with on joining.
        body->SetVelocity(Vector3(0, 0, 0));
        body->SetAngularVelocity(Vector3(0, 0, 0));
      }
  }
}

}  // namespace vm
