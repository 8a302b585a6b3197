#include "engine/physics/PrimitiveRay.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vm {
namespace {

// In the shape's frame, in double: long rays past small shapes lose too much in float.
struct Local {
  double o[3];
  double d[3];
};

Local ToLocal(const btTransform& pose, const btVector3& origin, const btVector3& direction) {
  const btVector3 o = pose.invXform(origin);
  const btVector3 d = pose.getBasis().transpose() * direction;
  // Unit again in double: the quadratics take it as unit, and a float's rounding off 1 moves a tangent.
  const double x = d.x(), y = d.y(), z = d.z(), length = std::sqrt(x * x + y * y + z * z);
  return {{o.x(), o.y(), o.z()}, {x / length, y / length, z / length}};
}

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

struct Meeting {
  double t;
  double normal[3];  // in the shape's frame, any length
};

std::optional<Meeting> BoxMeeting(const Local& ray, const btVector3& halfExtents, double length) {
  double enter = -std::numeric_limits<double>::infinity(), exit = std::numeric_limits<double>::infinity();
  int enterAxis = -1;
  double enterSign = 0;
  for (int i = 0; i < 3; ++i) {
    const double h = halfExtents[i], o = ray.o[i], d = ray.d[i];
    if (d == 0) {
      if (o < -h || o > h) return std::nullopt;
      continue;
    }
    double near = (-h - o) / d, far = (h - o) / d;
    double sign = -1;  // entering through the low face
    if (near > far) {
      std::swap(near, far);
      sign = 1;
    }
    if (near > enter) {
      enter = near;
      enterAxis = i;
      enterSign = sign;
    }
    exit = std::min(exit, far);
  }
  if (enter > exit || exit < 0 || enter > length) return std::nullopt;
  Meeting m{std::max(enter, 0.0), {0, 0, 0}};
  if (enter > 0 && enterAxis >= 0) m.normal[enterAxis] = enterSign;
  return m;
}

// The first t >= 0 at which |o + t d - c| = r, d unit; 0 when o is inside.
std::optional<double> BallMeeting(const double* o, const double* d, const double* c, double r) {
  const double oc[3] = {o[0] - c[0], o[1] - c[1], o[2] - c[2]};
  const double far = Dot(oc, oc) - r * r;
  if (far <= 0) return 0.0;
  const double b = Dot(oc, d);
  if (b >= 0) return std::nullopt;  // moving away from the centre, from outside
  const double disc = b * b - far;
  if (disc < 0) return std::nullopt;
  // -b - sqrt(disc), written without the cancellation: far / (-b + sqrt(disc)).
  return far / (-b + std::sqrt(disc));
}

std::optional<Meeting> SphereMeeting(const Local& ray, double r, double length) {
  const double centre[3] = {0, 0, 0};
  const auto t = BallMeeting(ray.o, ray.d, centre, r);
  if (!t || *t > length) return std::nullopt;
  Meeting m{*t, {0, 0, 0}};
  if (*t > 0)
    for (int i = 0; i < 3; ++i) m.normal[i] = ray.o[i] + *t * ray.d[i];
  return m;
}

// A capsule is its cylinder and its two end balls: the first meeting is the first with any of them
// (the cylinder's flat ends lie inside the balls).
std::optional<Meeting> CapsuleMeeting(const Local& ray, int axis, double half, double r, double length) {
  double top[3] = {0, 0, 0}, bottom[3] = {0, 0, 0};
  top[axis] = half;
  bottom[axis] = -half;
  double best = std::numeric_limits<double>::infinity();
  for (const double* centre : {top, bottom})
    if (const auto t = BallMeeting(ray.o, ray.d, centre, r)) best = std::min(best, *t);
  // The cylinder about the axis, between the ends: the quadratic in the two other coordinates.
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  const double a = ray.d[u] * ray.d[u] + ray.d[v] * ray.d[v];
  const double c = ray.o[u] * ray.o[u] + ray.o[v] * ray.o[v] - r * r;
  const double along = ray.o[axis];
  if (c <= 0 && along >= -half && along <= half) {
    best = 0;
  } else if (a > 0 && c > 0) {
    const double b = ray.o[u] * ray.d[u] + ray.o[v] * ray.d[v];
    const double disc = b * b - a * c;
    if (b < 0 && disc >= 0) {
      const double t = c / (-b + std::sqrt(disc));
      const double y = along + t * ray.d[axis];
      if (y >= -half && y <= half) best = std::min(best, t);
    }
  }
  if (!(best <= length)) return std::nullopt;
  Meeting m{best, {0, 0, 0}};
  if (best > 0) {
    double p[3];
    for (int i = 0; i < 3; ++i) p[i] = ray.o[i] + best * ray.d[i];
    p[axis] -= std::clamp(p[axis], -half, half);
    for (int i = 0; i < 3; ++i) m.normal[i] = p[i];
  }
  return m;
}

}  // namespace

bool PrimitiveRay::Handles(const btCollisionShape& shape) {
  const int type = shape.getShapeType();
  return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

std::optional<PrimitiveRay::Hit> PrimitiveRay::Cast(const btCollisionShape& shape, const btTransform& pose,
                                                    const btVector3& origin, const btVector3& direction,
                                                    btScalar length) {
  const Local ray = ToLocal(pose, origin, direction);
  std::optional<Meeting> meeting;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      meeting = BoxMeeting(ray, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), length);
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      meeting = SphereMeeting(ray, static_cast<const btSphereShape&>(shape).getRadius(), length);
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      meeting = CapsuleMeeting(ray, capsule.getUpAxis(), capsule.getHalfHeight(), capsule.getRadius(), length);
      break;
    }
    default:
      return std::nullopt;
  }
  if (!meeting) return std::nullopt;
  btVector3 normal(static_cast<btScalar>(meeting->normal[0]), static_cast<btScalar>(meeting->normal[1]),
                   static_cast<btScalar>(meeting->normal[2]));
  if (normal.length2() > 0)
    normal = (pose.getBasis() * normal).normalized();
  else
    normal = -direction;
  return Hit{static_cast<btScalar>(meeting->t), normal};
}

}  // namespace vm
