/*
 * Gathers the objects near a capsule move once, then runs each sweep of that move over the short
 * list. Gather fills the list through process and remembers its box; Covers tells whether a sweep
 * stays inside that box, which Sweep itself does not check. For each object, Sweep applies the
 * broadphase ray test and the query's room, then a closed-form cast or Bullet's own. The list
 * holds plain pointers, so it must not be swept after one of its objects is destroyed.
 */
#include "engine/physics/MoveCandidates.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/physics/PrimitiveSweep.h"
#include "engine/physics/SweepQuery.h"
#include "engine/physics/SweptCapsule.h"

namespace vm {
namespace {

// What Bullet's sweep asks of its broadphase: the ray of the cast's origin against each leaf's box
// grown by the cast shape's bounds, with the same arithmetic, so that the same colliders go on to the
// cast (it stops at gaps under a millimetre that never close, and whether it meets those depends on
// where these boxes fall).
class BroadphaseRay {
 public:
  BroadphaseRay(const btConvexShape& shape, const btVector3& from, const btVector3& to) : from_(from) {
    const btVector3 motion = to - from;
    const btVector3 direction = motion.fuzzyZero() ? btVector3(0, 0, 0) : motion.normalized();
    for (int i = 0; i < 3; ++i) {
      // An axis without motion gets a huge number in place of a division by zero.
      inverse_[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
      signs_[i] = inverse_[i] < 0;
    }
    // This is the length of the motion: for (3, 0, 4) the direction is (0.6, 0, 0.8) and the
    // product is 1.8 + 3.2 = 5. A motion close to zero gives 0.
    lambdaMax_ = direction.dot(motion);
    btTransform unturned;
    unturned.setIdentity();
    // Taken at the origin with no velocity, so low_ and high_ are offsets from the shape's own
    // centre.
    shape.calculateTemporalAabb(unturned, btVector3(0, 0, 0), btVector3(0, 0, 0), 1, low_, high_);
  }
  bool Passes(const btCollisionObject& object) const {
    const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
    if (!proxy || !proxy->leaf) return true;
    // Growing the box by the shape's bounds lets a single ray stand for the whole shape. A leaf
    // from x = 5 to 7 and a shape reaching 0.5 each way give 4.5 to 7.5. The leaf's volume is
    // used, not the object's exact bounds, because that is what Bullet's tree tests.
    const btVector3 bounds[2] = {proxy->leaf->volume.Mins() - high_, proxy->leaf->volume.Maxs() - low_};
    btScalar tmin = 1;
    return btRayAabb2(from_, inverse_, signs_, bounds, tmin, 0, lambdaMax_);
  }

 private:
  btVector3 from_;
  btVector3 inverse_;
  unsigned int signs_[3];
  btScalar lambdaMax_;
  btVector3 low_, high_;
};

}  // namespace

void MoveCandidates::Gather(btBroadphaseInterface& broadphase, const SweepQuery& query, const btVector3& low,
                            const btVector3& high) {
  objects_.clear();
  // process reads this during the aabbTest call, and it is cleared right after because the query
  // belongs to the caller.
  gathering_ = &query;
  broadphase.aabbTest(low, high, *this);
  gathering_ = nullptr;
  low_ = low;
  high_ = high;
  gathered_ = true;
}

bool MoveCandidates::process(const btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (gathering_->Admits(*object)) objects_.push_back(object);
  return true;
}

bool MoveCandidates::Covers(const SweptCapsule& room) const {
  if (!gathered_) return false;
  const btVector3& low = room.low();
  const btVector3& high = room.high();
  return low.x() >= low_.x() && low.y() >= low_.y() && low.z() >= low_.z() && high.x() <= high_.x() &&
         high.y() <= high_.y() && high.z() <= high_.z();
}

void MoveCandidates::Sweep(const btConvexShape& shape, const btVector3& from, const btVector3& to,
                           SweepQuery& query) const {
  const btTransform start(btMatrix3x3::getIdentity(), from);
  const btTransform end(btMatrix3x3::getIdentity(), to);
  const btVector3 motion = to - from;
  const BroadphaseRay ray(shape, from, to);
  for (const btCollisionObject* object : objects_) {
    // A hit at fraction 0 cannot be beaten, so the remaining objects are left out.
    if (query.m_closestHitFraction == btScalar(0)) return;
    if (!ray.Passes(*object) || (query.room && !query.room->MayReach(*object))) continue;
    const btCollisionShape& target = *object->getCollisionShape();
    PrimitiveSweep::Hit hit;
    switch (PrimitiveSweep::Cast(shape, from, motion, target, object->getWorldTransform(), hit)) {
      case PrimitiveSweep::Outcome::Miss:
        break;
      case PrimitiveSweep::Outcome::Hit:
        // Strictly nearer only: of two closed-form hits at the same fraction, the earlier in the
        // list stays.
        if (hit.fraction < query.m_closestHitFraction) {
          btCollisionWorld::LocalConvexResult result(object, nullptr, hit.normal, hit.point, hit.fraction);
          query.addSingleResult(result, true);
        }
        break;
      // Bullet's cast of this one object reports into the same query, so its hits compete with the
      // closed-form ones.
      case PrimitiveSweep::Outcome::Unhandled:
        btCollisionWorld::objectQuerySingle(&shape, start, end, const_cast<btCollisionObject*>(object), &target,
                                            object->getWorldTransform(), query, 0);
        break;
    }
  }
}

}  // namespace vm
