#pragma once
// ThrownGrenade: the player's thrown grenade, lent by the pool. Handed out, it is armed: its body
// flies under physics and the fuse burns; at the end of the fuse it blasts where it lies, turns still
// and kinematic again and goes back to the pool on the next frame.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vm {
class Collider;
class ObjectTemplate;
class RigidBody;
}  // namespace vm

namespace vaultmire {

class ThrownGrenade : public vm::Component {
 public:
  int time = 10;        // fuse, seconds of game time
  float blastRadius = 6;     // blast radius
  float blastForce = 5000;  // blast force
  const vm::ObjectTemplate* explosion = nullptr;

  vm::Ref<vm::Transform> _transform;
  vm::Ref<vm::RigidBody> _rbody;

  static constexpr float kDamage = 6;

  void DetonateGrenade();
  void Explode();
  bool armed() const { return armed_; }

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  void CacheParts();
  void MakeKinematic();
  void BackToPool();

  std::vector<vm::Collider*> colliders;  // the blast's hits, reused so a blast allocates nothing
  bool armed_ = false;
};

}  // namespace vaultmire
