#include "engine/physics/PrimitiveSweep.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <optional>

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

struct Meeting {
  double t;
  D3 centre;  // the moving centre then
};

// The first t in [0, 1] at which |o + t m - c| = r, from outside (|o - c| > r).
std::optional<double> BallMeeting(const Ray& ray, D3 c, double r) {
  const D3 oc = ray.origin - c;
  const double a = Dot(ray.motion, ray.motion), b = Dot(oc, ray.motion), far = Dot(oc, oc) - r * r;
  if (b >= 0 || a <= 0) return std::nullopt;
  const double disc = b * b - a * far;
  if (disc < 0) return std::nullopt;
  const double t = far / (-b + std::sqrt(disc));  // the smaller root, without the cancellation
  if (t > 1) return std::nullopt;
  return t;
}

// The segment s +- half * axis (unit axis) grown by r, met from outside.
std::optional<double> CapsuleMeeting(const Ray& ray, D3 s, D3 axis, double half, double r) {
  std::optional<double> best;
  const auto keep = [&](std::optional<double> t) {
    if (t && (!best || *t < *best)) best = t;
  };
  keep(BallMeeting(ray, s + axis * half, r));
  keep(BallMeeting(ray, s - axis * half, r));
  const D3 m = ray.origin - s;
  const D3 across = m - axis * Dot(m, axis);
  const D3 way = ray.motion - axis * Dot(ray.motion, axis);
  const double a = Dot(way, way), b = Dot(across, way), c = Dot(across, across) - r * r;
  if (a > 0 && b < 0 && c > 0) {
    const double disc = b * b - a * c;
    if (disc >= 0) {
      const double t = c / (-b + std::sqrt(disc));
      const double along = Dot(m + ray.motion * t, axis);
      if (t <= 1 && along >= -half && along <= half) keep(t);
    }
  }
  return best;
}

D3 Clamp(D3 p, D3 e) {
  return {std::clamp(p.x, -e.x, e.x), std::clamp(p.y, -e.y, e.y), std::clamp(p.z, -e.z, e.z)};
}

// The box of half extents e (about the origin, axis-aligned) grown by r, met from outside: the ray
// against the box grown square by r, then, where it enters beside an edge or a corner, against that
// edge's capsule or the three capsules meeting at the corner.
std::optional<double> RoundedBoxMeeting(const Ray& ray, D3 e, double r) {
  double enter = 0, exit = 1;
  for (int i = 0; i < 3; ++i) {
    const double h = e[i] + r, o = ray.origin[i], d = ray.motion[i];
    if (d == 0) {
      if (o < -h || o > h) return std::nullopt;
      continue;
    }
    double near = (-h - o) / d, far = (h - o) / d;
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    exit = std::min(exit, far);
    if (enter > exit) return std::nullopt;
  }
  const D3 p = ray.origin + ray.motion * enter;
  int outside = 0;
  D3 corner;  // the corner nearest p, on the sides p lies beyond
  for (int i = 0; i < 3; ++i) {
    corner[i] = p[i] < 0 ? -e[i] : e[i];
    if (p[i] < -e[i] || p[i] > e[i]) ++outside;
  }
  if (outside <= 1) return enter;  // through a face
  std::optional<double> best;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    // The edge along axis i, on the sides p lies beyond on the other two axes.
    if (!(p[j] < -e[j] || p[j] > e[j]) || !(p[k] < -e[k] || p[k] > e[k])) continue;
    D3 centre = corner, axis;
    centre[i] = 0;
    axis[i] = 1;
    const auto t = CapsuleMeeting(ray, centre, axis, e[i], r);
    if (t && (!best || *t < *best)) best = t;
  }
  return best;
}

// What the moving shape is, and its axis.
struct Mover {
  double half;    // of its axis; 0 for a ball
  double radius;  // its own
};

bool Parallel(D3 a, D3 b) {
  const D3 c{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  return Dot(c, c) <= kParallel * kParallel;
}

// The moving centre against a segment (the target's core grown along the mover's axis) grown by r,
// the segment s +- half * axis. Writes the meeting; false for a miss.
PrimitiveSweep::Outcome SegmentSweep(const Ray& ray, D3 s, D3 axis, double half, double r, Meeting& out) {
  const D3 m = ray.origin - s;
  const D3 nearest = s + axis * std::clamp(Dot(m, axis), -half, half);
  const double start = Length(ray.origin - nearest);
  if (start <= kCrossing) return PrimitiveSweep::Outcome::Unhandled;
  if (start <= r) {
    out = {0, ray.origin};
    return PrimitiveSweep::Outcome::Hit;
  }
  const auto t = CapsuleMeeting(ray, s, axis, half, r);
  if (!t) return PrimitiveSweep::Outcome::Miss;
  out = {*t, ray.origin + ray.motion * *t};
  return PrimitiveSweep::Outcome::Hit;
}

PrimitiveSweep::Outcome BoxSweep(const Ray& ray, D3 e, double r, Meeting& out) {
  const double start = Length(ray.origin - Clamp(ray.origin, e));
  if (start <= kCrossing) return PrimitiveSweep::Outcome::Unhandled;
  if (start <= r) {
    out = {0, ray.origin};
    return PrimitiveSweep::Outcome::Hit;
  }
  const auto t = RoundedBoxMeeting(ray, e, r);
  if (!t) return PrimitiveSweep::Outcome::Miss;
  out = {*t, ray.origin + ray.motion * *t};
  return PrimitiveSweep::Outcome::Hit;
}

// The target's core point at a meeting: of the span along the mover's axis that touches, the end
// highest up. `core` is the nearest point of the grown core, `low`/`high` the target core's own
// bounds along that axis, `up` whether the axis points up.
double SpanEnd(double core, double moverHalf, double low, double high, bool up) {
  return up ? std::min(core + moverHalf, high) : std::max(core - moverHalf, low);
}

}  // namespace

PrimitiveSweep::Outcome PrimitiveSweep::Cast(const btConvexShape& cast, const btVector3& from, const btVector3& motion,
                                             const btCollisionShape& target, const btTransform& pose, Hit& hit) {
  Mover mover{};
  if (cast.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto& capsule = static_cast<const btCapsuleShape&>(cast);
    if (capsule.getUpAxis() != 1) return Outcome::Unhandled;
    mover = {capsule.getHalfHeight(), capsule.getRadius()};
  } else if (cast.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    mover = {0, static_cast<const btSphereShape&>(cast).getRadius()};
  } else {
    return Outcome::Unhandled;
  }
  const D3 up{0, 1, 0};
  Meeting meeting{};
  Outcome outcome = Outcome::Unhandled;
  D3 normal, point;
  switch (target.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
      const double rb = static_cast<const btSphereShape&>(target).getRadius();
      const D3 centre = Of(pose.getOrigin());
      outcome = SegmentSweep({Of(from), Of(motion)}, centre, up, mover.half, mover.radius + rb, meeting);
      if (outcome != Outcome::Hit) break;
      const D3 axisPoint = centre + up * std::clamp(meeting.centre.y - centre.y, -mover.half, mover.half);
      normal = (meeting.centre - axisPoint) * (1 / Length(meeting.centre - axisPoint));
      point = centre + normal * rb;
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(target);
      const D3 axis = Of(pose.getBasis().getColumn(capsule.getUpAxis()));
      if (mover.half > 0 && !Parallel(axis, up)) break;
      const double rb = capsule.getRadius(), hb = capsule.getHalfHeight();
      const D3 centre = Of(pose.getOrigin());
      const double grown = hb + mover.half;
      outcome = SegmentSweep({Of(from), Of(motion)}, centre, axis, grown, mover.radius + rb, meeting);
      if (outcome != Outcome::Hit) break;
      const double along = std::clamp(Dot(meeting.centre - centre, axis), -grown, grown);
      const D3 nearest = centre + axis * along;
      normal = (meeting.centre - nearest) * (1 / Length(meeting.centre - nearest));
      point = centre + axis * SpanEnd(along, mover.half, -hb, hb, axis.y > 0) + normal * rb;
      break;
    }
    case BOX_SHAPE_PROXYTYPE: {
      const auto& box = static_cast<const btBoxShape&>(target);
      const btMatrix3x3 turn = pose.getBasis().transpose();
      const D3 localUp = Of(turn * btVector3(0, 1, 0));
      D3 core = Of(box.getHalfExtentsWithoutMargin());
      int along = -1;  // the box axis the mover's axis lies along
      if (mover.half > 0) {
        for (int i = 0; i < 3 && along < 0; ++i) {
          D3 axis;
          axis[i] = 1;
          if (Parallel(axis, localUp)) along = i;
        }
        if (along < 0) break;
      }
      D3 grown = core;
      if (along >= 0) grown[along] += mover.half;
      const Ray ray{Of(pose.invXform(from)), Of(turn * motion)};
      outcome = BoxSweep(ray, grown, mover.radius + box.getMargin(), meeting);
      if (outcome != Outcome::Hit) break;
      D3 nearest = Clamp(meeting.centre, grown);
      const D3 localNormal = (meeting.centre - nearest) * (1 / Length(meeting.centre - nearest));
      if (along >= 0)
        nearest[along] = SpanEnd(nearest[along], mover.half, -core[along], core[along], localUp[along] > 0);
      normal = Of(pose.getBasis() * ToBt(localNormal));
      point = Of(pose(ToBt(nearest))) + normal * box.getMargin();
      break;
    }
    default:
      break;
  }
  if (outcome != Outcome::Hit) return outcome;
  hit.fraction = static_cast<btScalar>(meeting.t);
  hit.normal = ToBt(normal).normalized();
  hit.point = ToBt(point);
  return Outcome::Hit;
}

}  // namespace vm
