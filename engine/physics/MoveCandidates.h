#pragma once
// MoveCandidates: the colliders one capsule move may meet, gathered by one broadphase query over the
// room of the whole move, so that each of its sweeps walks a short list instead of Bullet's tree.
// A sweep over the list gives what Bullet's convexSweepTest gives over the world: each collider is
// put to the same broadphase test Bullet's sweep makes of it, then met in closed form when it is a
// box, a ball or a capsule (PrimitiveSweep), or else by Bullet's own cast of that one object. A
// sweep that reaches outside the gathered room is not covered and goes to Bullet whole.

#include <btBulletCollisionCommon.h>

#include <vector>

namespace vm {

class SweepQuery;
class SweptCapsule;

class MoveCandidates final : public btBroadphaseAabbCallback {
 public:
  // Room for a crowd's worth, taken when the mover is made, so that moves in play do not allocate.
  MoveCandidates() { objects_.reserve(64); }
  // Everything `query` admits (layers, triggers, the object and hierarchy it ignores) whose bounds
  // reach into the box from `low` to `high`; what was gathered before is dropped.
  void Gather(btBroadphaseInterface& broadphase, const SweepQuery& query, const btVector3& low,
              const btVector3& high);
  void Clear() { gathered_ = false; }
  // Whether a sweep of this room may use the list.
  bool Covers(const SweptCapsule& room) const;
  // The sweep of `shape` from `from` to `to` (both unturned) into `query`, whose room turns away what
  // it cannot reach.
  void Sweep(const btConvexShape& shape, const btVector3& from, const btVector3& to, SweepQuery& query) const;

  bool process(const btBroadphaseProxy* proxy) override;

 private:
  std::vector<const btCollisionObject*> objects_;
  const SweepQuery* gathering_ = nullptr;
  btVector3 low_{0, 0, 0};
  btVector3 high_{0, 0, 0};
  bool gathered_ = false;
};

}  // namespace vm
