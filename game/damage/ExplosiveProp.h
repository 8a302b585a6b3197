#pragma once
// ExplosiveProp: an explosive prop of the level (a barrel, a gas tank) on the explosive layer. A shotgun
// pellet that strikes it calls Explode: the shared blast, then the prop is gone.

#include <vector>

#include "engine/core/Component.h"

namespace vm {
class Collider;
class ObjectTemplate;
}  // namespace vm

namespace vaultmire {

class ExplosiveProp : public vm::Component {
 public:
  int time = 10;  // kept for the editor; a prop has no fuse
  float blastRadius = 6;
  float blastForce = 5000;
  const vm::ObjectTemplate* explosion = nullptr;

  static constexpr float kDamage = 6;

  void Explode();
  bool exploded() const { return exploded_; }

 protected:
  void OnFirstFrame() override;

 private:
  std::vector<vm::Collider*> colliders;
  bool exploded_ = false;
};

}  // namespace vaultmire
