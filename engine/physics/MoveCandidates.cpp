#include "engine/physics/MoveCandidates.h"

#include "engine/physics/PrimitiveSweep.h"
#include "engine/physics/SweepQuery.h"
#include "engine/physics/SweptCapsule.h"

namespace vm {

void MoveCandidates::Gather(btBroadphaseInterface& broadphase, const SweepQuery& query, const btVector3& low,
                            const btVector3& high) {
  objects_.clear();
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
  for (const btCollisionObject* object : objects_) {
    if (query.m_closestHitFraction == btScalar(0)) return;
    if (query.room && !query.room->MayReach(*object)) continue;
    const btCollisionShape& target = *object->getCollisionShape();
    PrimitiveSweep::Hit hit;
    switch (PrimitiveSweep::Cast(shape, from, motion, target, object->getWorldTransform(), hit)) {
      case PrimitiveSweep::Outcome::Miss:
        break;
      case PrimitiveSweep::Outcome::Hit:
        if (hit.fraction < query.m_closestHitFraction) {
          btCollisionWorld::LocalConvexResult result(object, nullptr, hit.normal, hit.point, hit.fraction);
          query.addSingleResult(result, true);
        }
        break;
      case PrimitiveSweep::Outcome::Unhandled:
        btCollisionWorld::objectQuerySingle(&shape, start, end, const_cast<btCollisionObject*>(object), &target,
                                            object->getWorldTransform(), query, 0);
        break;
    }
  }
}

}  // namespace vm
