#include "engine/physics/StaticLineCast.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Physics.h"

namespace vm {
namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The segment a + t·d, t in [0, 1], meets the box of half extents `half` about the origin (the slab test).
bool Crosses(Vector3 a, Vector3 d, Vector3 half) {
  float t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(a[i]) > half[i]) return false;
      continue;
    }
    float near = (-half[i] - a[i]) / d[i];
    float far = (half[i] - a[i]) / d[i];
    if (near > far) std::swap(near, far);
    t0 = std::max(t0, near);
    t1 = std::min(t1, far);
    if (t0 > t1) return false;
  }
  return true;
}

bool Inside(Vector3 p, Vector3 half) {
  return std::abs(p.x) <= half.x && std::abs(p.y) <= half.y && std::abs(p.z) <= half.z;
}

}  // namespace

bool StaticLineCast::Blocked(Vector3 from, Vector3 to) {
  switch (Decide(from, to)) {
    case Answer::kClear:
      return false;
    case Answer::kBlocked:
      return true;
    case Answer::kUnsure:
      break;
  }
  return Physics::LineCast(from, to, mask_).has_value();
}

StaticLineCast::Answer StaticLineCast::Decide(Vector3 from, Vector3 to) {
  Refresh(Physics::world());
  if (!Finite(from) || !Finite(to)) return Answer::kUnsure;
  // As LineCast measures it: too short a line hits nothing, an overlong one is cut short.
  const float length = Magnitude(to - from);
  if (!(length > 1e-6f)) return Answer::kClear;
  if (length > PhysicsWorld::kMaxQueryDistance) return Answer::kUnsure;
  bool unsure = !allStatic_;
  const std::size_t count = Near(from, to);
  for (std::size_t k = 0; k < count; ++k) {
    const Answer answer = Against(boxes_[near_[k]], from, to);
    if (answer == Answer::kBlocked) return answer;
    if (answer == Answer::kUnsure) unsure = true;
  }
  if (unsure) return Answer::kUnsure;
  // Bullet tests only the shapes whose bounds the line crosses.
  for (const Box& other : others_)
    if (Crosses(from - other.centre, to - from, other.half)) return Answer::kUnsure;
  return Answer::kClear;
}

// Without branches, so the pass over every box stays cheap (and the compiler can do it in vectors).
std::size_t StaticLineCast::Near(Vector3 from, Vector3 to) {
  const Vector3 lo = glm::min(from, to), hi = glm::max(from, to);
  const float* lowX = bounds_[0].data();
  const float* lowY = bounds_[1].data();
  const float* lowZ = bounds_[2].data();
  const float* highX = bounds_[3].data();
  const float* highY = bounds_[4].data();
  const float* highZ = bounds_[5].data();
  unsigned char* meets = meets_.data();
  const std::size_t n = boxes_.size();
  for (std::size_t i = 0; i < n; ++i)
    meets[i] = (lo.x <= highX[i]) & (hi.x >= lowX[i]) & (lo.z <= highZ[i]) & (hi.z >= lowZ[i]) &
               (lo.y <= highY[i]) & (hi.y >= lowY[i]);
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (meets[i]) near_[count++] = static_cast<std::uint32_t>(i);
  return count;
}

StaticLineCast::Answer StaticLineCast::Against(const Box& box, Vector3 from, Vector3 to) {
  const Vector3 start = from - box.centre, line = to - from;
  const Vector3 margin(kMargin);
  if (!Crosses(start, line, box.half + margin)) return Answer::kClear;
  // A line from inside a box is stopped by it at once; one from its skin may start in it or not.
  const bool hasCore = box.half.x > kMargin && box.half.y > kMargin && box.half.z > kMargin;
  if (hasCore && Inside(start, box.half - margin)) return Answer::kBlocked;
  if (Inside(start, box.half + margin)) return Answer::kUnsure;
  if (hasCore && Crosses(start, line, box.half - margin)) return Answer::kBlocked;
  return Answer::kUnsure;
}

// The boxes are read again only when the scenery changes; bodies and kinematic colliders coming and
// going change only whether anything on the mask moves.
void StaticLineCast::Refresh(PhysicsWorld& world) {
  const std::uint64_t scenery = world.SceneryVersion();
  const std::uint64_t objects = world.ObjectsVersion();
  if (&world != world_ || scenery != sceneryVersion_)
    Read(world);
  else if (objects != objectsVersion_)
    allStatic_ = NothingMoves(world);
  else
    return;
  world_ = &world;
  sceneryVersion_ = scenery;
  objectsVersion_ = objects;
}

namespace {
// What a line cast of the mask would test: solid objects on the mask.
bool Tested(const btCollisionObject& object, LayerMask mask) {
  return (static_cast<std::uint32_t>(object.getUserIndex2()) & mask.bits) != 0 && object.hasContactResponse();
}
bool Fixed(const btCollisionObject& object) {
  return (object.getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT) && object.getBroadphaseHandle();
}
}  // namespace

bool StaticLineCast::NothingMoves(PhysicsWorld& world) const {
  const btCollisionObjectArray& objects = world.bulletWorld().getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i)
    if (Tested(*objects[i], mask_) && !Fixed(*objects[i])) return false;
  return true;
}

// What a line cast would test: every object on the mask that is not a trigger.
void StaticLineCast::Read(PhysicsWorld& world) {
  boxes_.clear();
  for (auto& side : bounds_) side.clear();
  others_.clear();
  allStatic_ = true;
  const btCollisionObjectArray& objects = world.bulletWorld().getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject& object = *objects[i];
    if (!Tested(object, mask_)) continue;
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!Fixed(object)) {
      allStatic_ = false;
      continue;
    }
    const btTransform& pose = object.getWorldTransform();
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE && pose.getBasis() == btMatrix3x3::getIdentity()) {
      AddBox(FromBullet(pose.getOrigin()), FromBullet(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()));
      continue;
    }
    const Vector3 low = FromBullet(proxy->m_aabbMin), high = FromBullet(proxy->m_aabbMax);
    others_.push_back({(low + high) * 0.5f, (high - low) * 0.5f + Vector3(kMargin)});
  }
  near_.resize(boxes_.size());
  meets_.resize(boxes_.size());
}

void StaticLineCast::AddBox(Vector3 centre, Vector3 half) {
  boxes_.push_back({centre, half});
  const Vector3 low = centre - half - Vector3(kMargin), high = centre + half + Vector3(kMargin);
  for (int axis = 0; axis < 3; ++axis) {
    bounds_[axis].push_back(low[axis]);
    bounds_[3 + axis].push_back(high[axis]);
  }
}

}  // namespace vm
