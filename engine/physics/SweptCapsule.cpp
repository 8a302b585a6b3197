#include "engine/physics/SweptCapsule.h"

#include <algorithm>

namespace vm {
namespace {

constexpr btScalar kSlack = 0.01f;

// The nearest point of the segment from `a` along `d` to `p`, as a fraction of the way, on the
// ground plane only.
btScalar FlatNearest(const btVector3& a, const btVector3& d, const btVector3& p) {
  const btScalar length2 = d.x() * d.x() + d.z() * d.z();
  if (length2 <= 0) return 0;
  return std::clamp(((p.x() - a.x()) * d.x() + (p.z() - a.z()) * d.z()) / length2, btScalar(0), btScalar(1));
}

}  // namespace

SweptCapsule::SweptCapsule(const btVector3& from, const btVector3& motion, btScalar radius, btScalar halfHeight)
    : from_(from), motion_(motion), radius_(radius), halfHeight_(halfHeight) {
  const btVector3 reach(radius + kSlack, halfHeight + radius + kSlack, radius + kSlack);
  const btVector3 to = from + motion;
  low_ = btVector3(std::min(from.x(), to.x()), std::min(from.y(), to.y()), std::min(from.z(), to.z())) - reach;
  high_ = btVector3(std::max(from.x(), to.x()), std::max(from.y(), to.y()), std::max(from.z(), to.z())) + reach;
}

bool SweptCapsule::MayReach(const btCollisionObject& object) const {
  const btCollisionShape* shape = object.getCollisionShape();
  const btTransform& pose = object.getWorldTransform();
  if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE && pose.getBasis() == btMatrix3x3::getIdentity()) {
    const auto* capsule = static_cast<const btCapsuleShape*>(shape);
    if (capsule->getUpAxis() == 1 && capsule->getLocalScaling() == btVector3(1, 1, 1))
      return MayReachUpright(pose.getOrigin(), capsule->getRadius(), capsule->getHalfHeight());
  }
  btVector3 low, high;
  shape->getAabb(pose, low, high);
  return MayReachBox(low, high);
}

// Both axes stand upright, so the gap between them is the flat gap between the axes and the
// vertical gap between their spans; each is at least its least value over the motion.
bool SweptCapsule::MayReachUpright(const btVector3& centre, btScalar radius, btScalar halfHeight) const {
  const btScalar t = FlatNearest(from_, motion_, centre);
  const btScalar dx = from_.x() + motion_.x() * t - centre.x();
  const btScalar dz = from_.z() + motion_.z() * t - centre.z();
  const btScalar lowest = std::min(from_.y(), from_.y() + motion_.y()) - halfHeight_;
  const btScalar highest = std::max(from_.y(), from_.y() + motion_.y()) + halfHeight_;
  const btScalar dy = std::max({btScalar(0), centre.y() - halfHeight - highest, lowest - (centre.y() + halfHeight)});
  const btScalar reach = radius_ + radius + kSlack;
  return dx * dx + dz * dz + dy * dy <= reach * reach;
}

bool SweptCapsule::MayReachBox(const btVector3& low, const btVector3& high) const {
  return low.x() <= high_.x() && high.x() >= low_.x() && low.y() <= high_.y() && high.y() >= low_.y() &&
         low.z() <= high_.z() && high.z() >= low_.z();
}

}  // namespace vm
