#pragma once
// EnemyRagdoll: on an enemy's root. While the enemy lives its bones are kinematic and follow the body;
// at death they fall under physics, with a headless mesh after a head shot, and three seconds later
// they are frozen again, put back in the poses they had when the enemy was made, and the enemy is
// parked in the pool for reuse. The behaviour turns the animator and the capsule back on when the
// enemy is used again.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PoseSnapshot.h"

namespace vm {
class Animator;
class CapsuleMover;
class CharacterJoint;
class Collider;
struct Mesh;
class RigidBody;
class SkinnedMeshRenderer;
}  // namespace vm

namespace vaultmire {

class EnemyRagdoll : public vm::Component {
 public:
  static constexpr float kDrag = 0.5f;
  static constexpr float kRagdollTime = 3.0f;

  // ---- editor data ----
  vm::Ref<vm::SkinnedMeshRenderer> origMesh;  // holds the whole body's mesh
  vm::Ref<vm::SkinnedMeshRenderer> headless;  // holds the mesh without a head
  vm::Ref<vm::SkinnedMeshRenderer> swapMesh;  // the renderer whose mesh is swapped
  vm::Ref<vm::SceneObject> eyes;              // hidden after a head shot; may be absent
  std::vector<vm::Ref<vm::Collider>> extraColliders;  // on only while the body is a ragdoll

  // ---- taken at creation ----
  std::vector<vm::Ref<vm::RigidBody>> rBodies;
  std::vector<vm::Ref<vm::CharacterJoint>> joints;
  vm::Ref<vm::CapsuleMover> cc;
  vm::Ref<vm::Animator> _anim;
  bool hShot = false;

  void InitiateRagdoll(bool headshot);
  // Called by name when the ragdoll's time is up.
  void OnDisable2();

  const vm::PoseSnapshot& standingPose() const { return standing_; }

 protected:
  void OnCreated() override;

 private:
  void SetKinematic(bool kinematic);
  void SetExtraColliders(bool on);
  void SwapToHeadless();
  void SwapBack();

  vm::PoseSnapshot standing_;
  std::shared_ptr<const vm::Mesh> swappedOut_;  // what swapMesh drew before the head shot
};

}  // namespace vaultmire
