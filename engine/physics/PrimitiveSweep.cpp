#include "engine/physics/PrimitiveSweep.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace vm {
namespace {

// In double: a long motion past a small shape loses too much in float.
struct D3 {
  double x = 0, y = 0, z = 0;
  double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
  double& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
};
D3 Of(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 ToBt(const D3& v) {
  return btVector3(static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z));
}
D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator*(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(D3 a) { return std::sqrt(Dot(a, a)); }

// Cores closer than this at the start cross: the way out is Bullet's to find.
constexpr double kCrossing = 1e-7;
// An axis this close to parallel is taken as parallel: over a 2 m capsule it moves the core a micron.
constexpr double kParallel = 1e-6;

// The moving centre, as a ray over the fraction t in [0, 1].
struct Ray {
  D3 origin;
  D3 motion;
};

D3 Clamp(D3 p, D3 e) {
  return {std::clamp(p.x, -e.x, e.x), std::clamp(p.y, -e.y, e.y), std::clamp(p.z, -e.z, e.z)};
}

// The target's core grown along the mover's axis, in the frame the ray is given in: a segment
// s +- half * axis (unit axis), or a box of half extents e about the origin.
struct Core {
  bool box;
  D3 s, axis;
  double half;
  D3 e;
  D3 Nearest(D3 p) const { return box ? Clamp(p, e) : s + axis * std::clamp(Dot(p - s, axis), -half, half); }
};

struct Meeting {
  double t;
  D3 nearest;  // of the grown core, to the moving centre then
  D3 normal;   // unit, from there to the centre
};

// Where Bullet's cast stops: it advances by the gap over the closing speed until the gap is under a
// millimetre, each time from the normal of the nearest points, and gives up on a motion that does
// not close in. The same steps on distances measured in closed form.
PrimitiveSweep::Outcome Advance(const Ray& ray, const Core& core, double reach, Meeting& out) {
  constexpr double kStop = 0.001;     // Bullet's
  constexpr double kClosing = 1.19209290e-7;  // its epsilon
  constexpr int kMaxSteps = 64;
  double t = 0;
  for (int step = 0;; ++step) {
    const D3 centre = ray.origin + ray.motion * t;
    const D3 nearest = core.Nearest(centre);
    const double length = Length(centre - nearest);
    if (length <= kCrossing) return PrimitiveSweep::Outcome::Unhandled;
    out = {t, nearest, (centre - nearest) * (1 / length)};
    const double gap = length - reach;
    const double closing = -Dot(ray.motion, out.normal);
    if (step == 0 && closing <= kClosing) return PrimitiveSweep::Outcome::Miss;
    if (gap <= kStop) return PrimitiveSweep::Outcome::Hit;
    if (closing <= kClosing || step == kMaxSteps) return PrimitiveSweep::Outcome::Miss;
    const double next = t + gap / closing;
    if (next > 1 || next <= t) return PrimitiveSweep::Outcome::Miss;
    t = next;
  }
}

bool Parallel(D3 a, D3 b) {
  const D3 c{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  return Dot(c, c) <= kParallel * kParallel;
}

// The target core's point behind a meeting: of the span along the mover's axis that touches, the
// end highest up. `at` is the grown core's nearest point along that axis, `moverHalf` the mover's
// half axis, `high` the target core's own half length along it, `up` whether the axis points up.
double SpanEnd(double at, double moverHalf, double high, bool up) {
  return up ? std::min(at + moverHalf, high) : std::max(at - moverHalf, -high);
}

}  // namespace

PrimitiveSweep::Outcome PrimitiveSweep::Cast(const btConvexShape& cast, const btVector3& from, const btVector3& motion,
                                             const btCollisionShape& target, const btTransform& pose, Hit& hit) {
  double half = 0, radius = 0;  // the mover's half axis (0 for a ball) and radius
  if (cast.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto& capsule = static_cast<const btCapsuleShape&>(cast);
    if (capsule.getUpAxis() != 1) return Outcome::Unhandled;
    half = capsule.getHalfHeight();
    radius = capsule.getRadius();
  } else if (cast.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    radius = static_cast<const btSphereShape&>(cast).getRadius();
  } else {
    return Outcome::Unhandled;
  }
  const D3 up{0, 1, 0};
  const Ray world{Of(from), Of(motion)};
  Meeting meeting{};
  Outcome outcome = Outcome::Unhandled;
  D3 point;
  switch (target.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
      const double rb = static_cast<const btSphereShape&>(target).getRadius();
      const D3 centre = Of(pose.getOrigin());
      outcome = Advance(world, {false, centre, up, half, {}}, radius + rb, meeting);
      point = centre + meeting.normal * rb;
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(target);
      const D3 axis = Of(pose.getBasis().getColumn(capsule.getUpAxis()));
      if (half > 0 && !Parallel(axis, up)) break;
      const double rb = capsule.getRadius(), hb = capsule.getHalfHeight();
      const D3 centre = Of(pose.getOrigin());
      outcome = Advance(world, {false, centre, axis, hb + half, {}}, radius + rb, meeting);
      const double along = Dot(meeting.nearest - centre, axis);
      point = centre + axis * SpanEnd(along, half, hb, axis.y > 0) + meeting.normal * rb;
      break;
    }
    case BOX_SHAPE_PROXYTYPE: {
      const auto& box = static_cast<const btBoxShape&>(target);
      const btMatrix3x3 turn = pose.getBasis().transpose();
      const D3 localUp = Of(turn * btVector3(0, 1, 0));
      const D3 core = Of(box.getHalfExtentsWithoutMargin());
      int along = -1;  // the box axis the mover's axis lies along
      for (int i = 0; i < 3 && half > 0 && along < 0; ++i) {
        D3 axis;
        axis[i] = 1;
        if (Parallel(axis, localUp)) along = i;
      }
      if (half > 0 && along < 0) break;
      D3 grown = core;
      if (along >= 0) grown[along] += half;
      const double rb = box.getMargin();
      outcome = Advance({Of(pose.invXform(from)), Of(turn * motion)}, {true, {}, {}, 0, grown}, radius + rb, meeting);
      D3 nearest = meeting.nearest;
      if (along >= 0) nearest[along] = SpanEnd(nearest[along], half, core[along], localUp[along] > 0);
      meeting.normal = Of(pose.getBasis() * ToBt(meeting.normal));
      point = Of(pose(ToBt(nearest))) + meeting.normal * rb;
      break;
    }
    default:
      break;
  }
  if (outcome != Outcome::Hit) return outcome;
  hit.fraction = static_cast<btScalar>(meeting.t);
  hit.normal = ToBt(meeting.normal).normalized();
  hit.point = ToBt(point);
  return Outcome::Hit;
}

}  // namespace vm
