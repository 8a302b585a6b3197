#include "engine/physics/StaticLineCast.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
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

bool StaticLineCast::Blocked(Vector3 from, Vector3 to) { return Blocked(Physics::world(), from, to); }

bool StaticLineCast::Blocked(PhysicsWorld& world, Vector3 from, Vector3 to) {
  switch (Decide(world, from, to)) {
    case Answer::kClear:
      return false;
    case Answer::kBlocked:
      return true;
    case Answer::kUnsure:
      break;
  }
  return world.LineCast(from, to, mask_).has_value();
}

StaticLineCast::Answer StaticLineCast::Decide(Vector3 from, Vector3 to) { return Decide(Physics::world(), from, to); }

// As LineCast measures it: too short a line hits nothing, an overlong one is cut short.
std::optional<StaticLineCast::Answer> StaticLineCast::Settled(Vector3 from, Vector3 to) {
  // Plainly neither too short nor too long (and so between finite ends): most lines stop here.
  const Vector3 d = to - from;
  const float lengthSq = d.x * d.x + d.y * d.y + d.z * d.z;
  if (lengthSq > 1e-10f && lengthSq < 1e9f) return std::nullopt;
  if (!Finite(from) || !Finite(to)) return Answer::kUnsure;
  const float length = Magnitude(to - from);
  if (!(length > 1e-6f)) return Answer::kClear;
  if (length > PhysicsWorld::kMaxQueryDistance) return Answer::kUnsure;
  return std::nullopt;
}

StaticLineCast::Answer StaticLineCast::Decide(PhysicsWorld& world, Vector3 from, Vector3 to) {
  Refresh(world);
  if (const auto settled = Settled(from, to)) return *settled;
  const Vector3 lo = glm::min(from, to), hi = glm::max(from, to);
  bool unsure = !allStatic_, nearOther = false;
  const std::size_t boxes = boxes_.size();
  // Only the boxes and other shapes listed in the cells the line passes over can meet it.
  const bool blocked = grid_.Offer(from, to, [&](std::uint32_t k) {
    if (k >= boxes) {
      const Box& other = others_[k - boxes];
      nearOther = nearOther || Crosses(from - other.centre, to - from, other.half);
      return false;
    }
    if (!BoundsMeet(k, lo, hi)) return false;
    const Answer answer = Against(boxes_[k], from, to);
    unsure = unsure || answer == Answer::kUnsure;
    return answer == Answer::kBlocked;
  });
  if (blocked) return Answer::kBlocked;
  if (unsure || nearOther) return Answer::kUnsure;
  return OverGround(from, to);
}

StaticLineCast::Answer StaticLineCast::DecideAgainstEveryBox(Vector3 from, Vector3 to) {
  Refresh(Physics::world());
  if (const auto settled = Settled(from, to)) return *settled;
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
  return OverGround(from, to);
}

StaticLineCast::Answer StaticLineCast::OverGround(Vector3 from, Vector3 to) const {
  for (const Ground& ground : grounds_)
    if (Crosses(from - ground.bounds.centre, to - from, ground.bounds.half) && !ground.Clear(from, to)) return Answer::kUnsure;
  return Answer::kClear;
}

bool StaticLineCast::BoundsMeet(std::size_t i, Vector3 lo, Vector3 hi) const {
  // Bitwise on purpose: all six compares without branches.
  return static_cast<bool>(static_cast<int>(lo.x <= bounds_[3][i]) & static_cast<int>(hi.x >= bounds_[0][i]) &
                           static_cast<int>(lo.z <= bounds_[5][i]) & static_cast<int>(hi.z >= bounds_[2][i]) &
                           static_cast<int>(lo.y <= bounds_[4][i]) & static_cast<int>(hi.y >= bounds_[1][i]));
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
  grounds_.clear();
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
    const Box bounds{(low + high) * 0.5f, (high - low) * 0.5f + Vector3(kMargin)};
    if (shape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE && pose.getBasis() == btMatrix3x3::getIdentity() &&
        AddGround(shape, &pose, bounds))
      continue;
    others_.push_back(bounds);
  }
  near_.resize(boxes_.size());
  meets_.resize(boxes_.size());
  // The grid lists the boxes by their grown bounds, then the other shapes by theirs.
  std::vector<BoxGrid::Bounds> listed;
  listed.reserve(boxes_.size() + others_.size());
  for (std::size_t i = 0; i < boxes_.size(); ++i)
    listed.push_back({{bounds_[0][i], bounds_[1][i], bounds_[2][i]}, {bounds_[3][i], bounds_[4][i], bounds_[5][i]}});
  for (const Box& other : others_) listed.push_back({other.centre - other.half, other.centre + other.half});
  grid_.Build(listed);
}

// A height field the collider made (it notes the grid's size on the shape), square to the world.
bool StaticLineCast::AddGround(const void* shapeAddress, const void* poseAddress, Box bounds) {
  const auto& shape = *static_cast<const btHeightfieldTerrainShape*>(shapeAddress);
  const auto& pose = *static_cast<const btTransform*>(poseAddress);
  const int columns = shape.getUserIndex(), rows = shape.getUserIndex2();
  if (columns < 2 || rows < 2 || shape.getUpAxis() != 1) return false;
  Ground g;
  g.bounds = bounds;
  btVector3 first, next;
  shape.getVertex(0, 0, first);
  shape.getVertex(1, 1, next);
  first = pose * first;
  next = pose * next;
  g.origin = FromBullet(first);
  g.cellX = next.x() - first.x();
  g.cellZ = next.z() - first.z();
  if (!(g.cellX > 0) || !(g.cellZ > 0)) return false;
  const int cellsX = columns - 1, cellsZ = rows - 1;
  g.blocksX = (cellsX + Ground::kBlock - 1) / Ground::kBlock;
  g.blocksZ = (cellsZ + Ground::kBlock - 1) / Ground::kBlock;
  g.highest.assign(static_cast<std::size_t>(g.blocksX) * static_cast<std::size_t>(g.blocksZ), -1e30f);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      btVector3 point;
      shape.getVertex(c, r, point);
      const float y = (pose * point).y();
      // A point on a block's edge belongs to the blocks on both sides.
      for (int br = std::max((r - 1) / Ground::kBlock, 0); br <= std::min(r / Ground::kBlock, g.blocksZ - 1); ++br)
        for (int bc = std::max((c - 1) / Ground::kBlock, 0); bc <= std::min(c / Ground::kBlock, g.blocksX - 1); ++bc) {
          float& high = g.highest[static_cast<std::size_t>(br * g.blocksX + bc)];
          high = std::max(high, y);
        }
    }
  grounds_.push_back(std::move(g));
  return true;
}

// Above the highest point of every block under the line's span, by more than kMargin.
bool StaticLineCast::Ground::Clear(Vector3 from, Vector3 to) const {
  const auto block = [](float at, float cell, int blocks) {
    return std::clamp(static_cast<int>(std::floor(at / (cell * kBlock))), 0, blocks - 1);
  };
  const Vector3 lo = glm::min(from, to) - origin, hi = glm::max(from, to) - origin;
  const int x0 = block(lo.x, cellX, blocksX), x1 = block(hi.x, cellX, blocksX);
  const int z0 = block(lo.z, cellZ, blocksZ), z1 = block(hi.z, cellZ, blocksZ);
  const float lowest = std::min(from.y, to.y) - kMargin;
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x)
      if (highest[static_cast<std::size_t>(z * blocksX + x)] >= lowest) return false;
  return true;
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
