#include "engine/physics/CapsuleMover.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/math/Scalar.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/MoveCandidates.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SweepQuery.h"
#include "engine/physics/SweptCapsule.h"
#include "engine/time/Time.h"

namespace vm {

VM_REGISTER_COMPONENT(CapsuleMover) {
  c.Field<&CapsuleMover::height>("height");
  c.Field<&CapsuleMover::radius>("radius");
  c.Field<&CapsuleMover::center>("center");
  c.Field<&CapsuleMover::stepOffset>("stepOffset");
  c.Field<&CapsuleMover::slopeLimit>("slopeLimit");
  c.Field<&CapsuleMover::skinWidth>("skinWidth");
}

namespace {
constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-5f;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float Across(Vector3 from, Vector3 to) { return Magnitude(Vector3(to.x - from.x, 0, to.z - from.z)); }

// The room a cast covers: of the mover's own capsule, or of the ball that feels an edge's surface.
SweptCapsule RoomOf(const btConvexShape& shape, const btVector3& from, const btVector3& motion) {
  if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    return SweptCapsule(from, motion, capsule.getRadius(), capsule.getHalfHeight());
  }
  return SweptCapsule(from, motion, static_cast<const btSphereShape&>(shape).getRadius(), 0);
}
}  // namespace

CapsuleMover::CapsuleMover() : candidates_(std::make_unique<MoveCandidates>()) {}
CapsuleMover::~CapsuleMover() = default;

std::unique_ptr<btCollisionShape> CapsuleMover::BuildShape(Vector3 scale) {
  builtHeight_ = height;
  builtRadius_ = radius;
  const Vector3 s = glm::abs(scale);
  const float r = std::max(std::abs(radius) * std::max(s.x, s.z), 1e-3f);
  const float length = std::abs(height) * s.y;
  if (!std::isfinite(r + length)) return nullptr;
  return std::make_unique<btCapsuleShape>(r, std::max(length - 2 * r, 0.0f));
}

bool CapsuleMover::ShapeChanged() const { return height != builtHeight_ || radius != builtRadius_; }

void CapsuleMover::OnDisabled() {
  Collider::OnDisabled();
  grounded_ = false;
  velocity_ = Vector3(0, 0, 0);
  fallSpeed_ = 0;
}

bool CapsuleMover::Walkable(Vector3 normal) const {
  return normal.y >= std::cos(Clamp(slopeLimit, 0.0f, 90.0f) * kDeg2Rad) - 1e-4f;
}

CapsuleMover::Sweep CapsuleMover::Cast(Vector3 from, Vector3 direction, float distance) const {
  return Cast(*static_cast<const btConvexShape*>(shape()), from, direction, distance);
}

CapsuleMover::Sweep CapsuleMover::Cast(const btConvexShape& shape, Vector3 from, Vector3 direction,
                                       float distance) const {
  Sweep sweep;
  if (distance <= kTiny) return sweep;
  // Only what the mover's layer collides with; never its own capsule or its own body parts.
  SweepQuery query(world_->layerMatrix().Row(layer()), QueryTriggers::Ignore, ToBullet(direction));
  query.ignoreObject = solo_.get();
  query.ignoreHierarchy = &transform();
  const btTransform start(btQuaternion::getIdentity(), ToBullet(from));
  const btTransform end(btQuaternion::getIdentity(), ToBullet(from + direction * distance));
  const SweptCapsule room = RoomOf(shape, start.getOrigin(), end.getOrigin() - start.getOrigin());
  query.room = &room;
  if (candidates_->Covers(room))
    candidates_->Sweep(shape, start.getOrigin(), end.getOrigin(), query);
  else
    world_->bulletWorld().convexSweepTest(&shape, start, end, query);
  if (query.collider) {
    sweep.hit = true;
    sweep.distance = query.m_closestHitFraction * distance;
    sweep.normal = Normalized(FromBullet(query.normal));
    sweep.point = FromBullet(query.point);
  }
  return sweep;
}

bool CapsuleMover::StandsOn(const Sweep& sweep, Vector3 centre) const {
  if (Walkable(sweep.normal)) return true;
  // Resting on an edge, the contact normal leans out though the face under it is flat: look at the
  // surface itself, just past the contact point away from the capsule's axis.
  Vector3 away(sweep.point.x - centre.x, 0, sweep.point.z - centre.z);
  away = Normalized(away);
  const Vector3 probe = sweep.point + away * 0.02f + Vector3Up() * 0.05f;
  const btSphereShape grain(0.005f);
  const Sweep surface = Cast(grain, probe, Vector3Down(), 0.1f);
  return surface.hit && Walkable(surface.normal);
}

Vector3 CapsuleMover::Rise(Vector3 position, float distance, Walk& walk, float& risen) const {
  const Sweep sweep = Cast(position, Vector3Up(), distance + skinWidth);
  risen = sweep.hit ? Clamp(sweep.distance - skinWidth, 0.0f, distance) : distance;
  if (sweep.hit && sweep.distance - skinWidth < distance) walk.flags |= kCollidedAbove;
  return position + Vector3Up() * risen;
}

Vector3 CapsuleMover::Slide(Vector3 position, Vector3 motion, Walk& walk) const {
  const Vector3 intended = Normalized(motion);
  Vector3 remaining = motion;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float length = Magnitude(remaining);
    if (length < kTiny) break;
    const Vector3 direction = remaining / length;
    const Sweep sweep = Cast(position, direction, length + skinWidth);
    if (!sweep.hit) {
      position += remaining;
      break;
    }
    const float travel = Clamp(sweep.distance - skinWidth, 0.0f, length);
    position += direction * travel;
    Vector3 plane = sweep.normal;
    if (!Walkable(sweep.normal)) {
      walk.blocked = true;
      walk.lowestBlock = std::min(walk.lowestBlock, sweep.point.y);
      if (std::abs(sweep.normal.y) > 1e-3f) walk.blockedAslant = true;
      walk.flags |= sweep.normal.y < -0.3f ? kCollidedAbove : kCollidedSides;
      // A wall or a slope too steep: slide along it sideways, never up it.
      const Vector3 flat(sweep.normal.x, 0, sweep.normal.z);
      if (sweep.normal.y >= 0 && SqrMagnitude(flat) > 1e-6f) plane = Normalized(flat);
    }
    remaining = ProjectOnPlane(direction * (length - travel), plane);
    if (Dot(remaining, intended) <= 0) break;  // turned back: a corner
  }
  return position;
}

Vector3 CapsuleMover::Descend(Vector3 position, float distance, float snap, Walk& walk) const {
  Vector3 remaining(0, -distance, 0);
  for (int i = 0; i < kSlideIterations; ++i) {
    const float length = Magnitude(remaining);
    if (length < kTiny) break;
    const Vector3 direction = remaining / length;
    const Sweep sweep = Cast(position, direction, length + skinWidth);
    if (!sweep.hit) {
      position += remaining;
      break;
    }
    // Closer to the ground than the skin (after sliding over an edge): back up to it.
    const float travel = Clamp(sweep.distance - skinWidth, -skinWidth, length);
    position += direction * travel;
    if (StandsOn(sweep, position)) {
      walk.grounded = true;
      walk.groundHeight = sweep.point.y;
      break;
    }
    walk.flags |= kCollidedSides;  // on a slope too steep to stand on: slide down it
    remaining = ProjectOnPlane(direction * (length - travel), sweep.normal);
    if (remaining.y >= 0) break;
  }
  if (!walk.grounded && snap > 0) {
    // Walking down stairs or a slope: keep to the ground within the step height.
    const Sweep sweep = Cast(position, Vector3Down(), snap + skinWidth);
    if (sweep.hit && StandsOn(sweep, position)) {
      position.y -= Clamp(sweep.distance - skinWidth, 0.0f, snap);
      walk.grounded = true;
      walk.groundHeight = sweep.point.y;
    }
  }
  return position;
}

CapsuleMover::Walk CapsuleMover::Try(Vector3 start, Vector3 horizontal, float vertical, float lift) const {
  Walk walk;
  Vector3 position = start;
  float risen = 0;
  const float up = lift + std::max(vertical, 0.0f);
  if (up > 0) position = Rise(position, up, walk, risen);
  if (SqrMagnitude(horizontal) > kTiny * kTiny) position = Slide(position, horizontal, walk);
  const float down = std::min(lift, risen) + std::max(-vertical, 0.0f);
  const float snap = grounded_ && vertical <= 0 ? std::max(stepOffset, skinWidth) : 0.0f;
  walk.end = Descend(position, down, snap, walk);
  return walk;
}

// Against upright faces met no lower than the full width of a capsule lifted by a step, the lifted
// capsule meets the same faces the same way: trying again could only come back with the same walk.
bool CapsuleMover::MayStepOver(const Walk& walk, float stoodOn) const {
  const float radius = static_cast<const btCapsuleShape*>(shape())->getRadius();
  return walk.blockedAslant || walk.lowestBlock <= stoodOn + stepOffset + skinWidth + radius;
}

float CapsuleMover::FootHeight(Vector3 centre) const {
  const auto& capsule = *static_cast<const btCapsuleShape*>(shape());
  return centre.y - capsule.getHalfHeight() - capsule.getRadius();
}

// Every sweep of a move stays within the start's capsule grown, across, by the walk and the skin (and
// the edge probes' few centimetres), and up and down by the fall or climb, a step's lift, the snap to
// the ground and the skin at both ends. A sweep that would still reach further is not covered by the
// list and asks Bullet itself.
void CapsuleMover::GatherCandidates(Vector3 start, Vector3 motion) {
  const auto& capsule = *static_cast<const btCapsuleShape*>(shape());
  const float step = std::max(stepOffset, 0.0f), skin = std::abs(skinWidth);
  const float across = Magnitude(Vector3(motion.x, 0, motion.z)) + skin + 0.05f;
  const float upright = std::abs(motion.y) + step + std::max(step, skin) + 2 * skin + 0.05f;
  const btVector3 half(capsule.getRadius() + across, capsule.getHalfHeight() + capsule.getRadius() + upright,
                       capsule.getRadius() + across);
  SweepQuery query(world_->layerMatrix().Row(layer()), QueryTriggers::Ignore, btVector3(0, 0, 0));
  query.ignoreObject = solo_.get();
  query.ignoreHierarchy = &transform();
  candidates_->Gather(*world_->bulletWorld().getBroadphase(), query, ToBullet(start) - half, ToBullet(start) + half);
}

unsigned CapsuleMover::Move(Vector3 motion) {
  if (!world_ || !registered_ || !Finite(motion)) return kCollidedNone;
  world_->SyncIfDirty();
  if (!placed_) return kCollidedNone;
  Vector3 start;
  Quaternion upright;
  ShapePose(start, upright);
  GatherCandidates(start, motion);
  const Vector3 horizontal(motion.x, 0, motion.z);
  Walk walk = Try(start, horizontal, motion.y, 0);
  const float stoodOn = grounded_ ? groundHeight_ : FootHeight(start);
  if (walk.blocked && stepOffset > 0 && motion.y <= 0 && MayStepOver(walk, stoodOn)) {
    // Something in the way: try again lifted by the step height, and keep that only if it lands on
    // walkable ground at most a step above the ground it stood on, and gets further. Measured from
    // the ground, not the capsule, so it cannot creep up a higher edge a little each frame.
    const Walk stepped = Try(start, horizontal, motion.y, stepOffset);
    if (stepped.grounded && stepped.groundHeight - stoodOn <= stepOffset + 1e-3f &&
        Across(start, stepped.end) > Across(start, walk.end) + 1e-4f)
      walk = stepped;
  }
  candidates_->Clear();
  const Vector3 moved = walk.end - start;
  transform().SetPosition(transform().position() + moved);
  grounded_ = walk.grounded;
  if (grounded_) groundHeight_ = walk.groundHeight;
  flags_ = walk.flags | (walk.grounded ? kCollidedBelow : kCollidedNone);
  const float dt = Time::deltaTime();
  velocity_ = dt > 0 ? moved / dt : Vector3(0, 0, 0);
  posePosition_ = transform().position();
  poseRotation_ = transform().rotation();
  PushSoloPose();
  return flags_;
}

bool CapsuleMover::SimpleMove(Vector3 velocity) {
  const float dt = Time::deltaTime();
  const float gravity = world_ ? std::max(-world_->gravity().y, 0.0f) : 9.81f;
  if (grounded_) fallSpeed_ = 0;
  fallSpeed_ += gravity * dt;
  Move(Vector3(velocity.x * dt, -fallSpeed_ * dt, velocity.z * dt));
  if (grounded_) fallSpeed_ = 0;
  return grounded_;
}

}  // namespace vm
