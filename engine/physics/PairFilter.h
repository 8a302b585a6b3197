#pragma once
// Decides which pairs of Bullet objects Bullet looks at: the layer matrix; never two static or
// kinematic objects unless one is a trigger (and then not two static ones); never two parts of one
// body; never a capsule mover and the colliders of its own object and children. The same rules are
// applied between the children of compound shapes, whose layers may differ.

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

class btCollisionObject;
class btCollisionShape;

namespace vm {

class LayerMatrix;

class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const LayerMatrix& layers) : layers_(layers) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

  // Hooks the child-shape check into Bullet's compound collision (a process-wide setting that looks
  // up each shape's own world).
  static void InstallChildFilter();

 private:
  static bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b);
  // A collider's own object or a body's compound, told by its tag alone: asked of every new overlap,
  // and the parking spot of a pool holds hundreds of them on top of each other.
  static bool Ours(const btCollisionObject& object);

  const LayerMatrix& layers_;
};

}  // namespace vm
