/*
 * Answers point and sphere queries by carrying them into the shape's own space with the inverse
 * pose, where the geometry is simple. ClosestLocal does the shared work: it clamps or projects for
 * boxes, spheres and capsules, returning an inside point unchanged, and searches the triangles of
 * concave shapes. The inverse used transposes the basis, so a pose must be rotation and
 * translation only, which also keeps local distances equal to world ones. No state outlives a
 * call.
 */
#include "engine/physics/ShapeProximity.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace vm {
namespace {

btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  // Regions of the triangle's Voronoi diagram, nearest corner or edge first.
  const btVector3 ab = b - a, ac = c - a, ap = p - a;
  const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const btVector3 bp = p - b;
  const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const btScalar vc = d1 * d4 - d3 * d2;
  // With a (0,0,0), b (2,0,0), c (0,2,0) and p (1,-1,0), d1 is 2, d3 is -2 and vc is -8, so the
  // answer lies halfway along ab, at (1,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const btScalar sum = va + vb + vc;
  // The sum equals the squared length of ab x ac, so it nears zero with the triangle's area and
  // must not become a divisor.
  if (sum <= SIMD_EPSILON) return a;  // a degenerate sliver
  return a + ab * (vb / sum) + ac * (vc / sum);
}

// The nearest point over the triangles a concave shape has inside a box (shape space).
class NearestTriangle final : public btTriangleCallback {
 public:
  explicit NearestTriangle(const btVector3& point) : point_(point) {}
  void processTriangle(btVector3* triangle, int, int) override {
    const btVector3 q = ClosestOnTriangle(point_, triangle[0], triangle[1], triangle[2]);
    const btScalar d = (q - point_).length2();
    if (d < best) {
      best = d;
      nearest = q;
    }
  }
  // A squared distance; left at this start value, it tells ClosestLocal that no triangle was
  // found.
  btScalar best = BT_LARGE_FLOAT;
  btVector3 nearest{0, 0, 0};

 private:
  btVector3 point_;
};

bool IsConcave(const btCollisionShape& shape) { return shape.isConcave(); }

btVector3 ClosestLocal(const btCollisionShape& shape, const btVector3& p) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return btVector3(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                       std::clamp(p.z(), -h.z(), h.z()));
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
      // The centre itself takes the first branch, so a zero vector is never normalized.
      return p.length2() <= r * r ? p : p.normalized() * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const int axis = capsule.getUpAxis();
      btVector3 spine(0, 0, 0);
      // The half height covers the spine without its caps. For radius 0.5, half height 1 and axis
      // y, the point (2,3,0) clamps to (0,1,0) and lands near (0.35,1.35,0).
      spine[axis] = std::clamp(p[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
      const btVector3 out = p - spine;
      const btScalar r = capsule.getRadius();
      return out.length2() <= r * r ? p : spine + out.normalized() * r;
    }
    default:
      break;
  }
  if (IsConcave(shape)) {
    // The shape's whole bounds, so that no triangle is left out however far away the point is.
    btVector3 low, high;
    shape.getAabb(btTransform::getIdentity(), low, high);
    NearestTriangle nearest(p);
    static_cast<const btConcaveShape&>(shape).processAllTriangles(&nearest, low, high);
    if (nearest.best < BT_LARGE_FLOAT) return nearest.nearest;
  }
  return p;
}

}  // namespace

btVector3 ShapeProximity::ClosestPoint(const btCollisionShape& shape, const btTransform& pose, const btVector3& point) {
  return pose(ClosestLocal(shape, pose.invXform(point)));
}

bool ShapeProximity::OverlapsSphere(const btCollisionShape& shape, const btTransform& pose, const btVector3& centre,
                                    btScalar radius) {
  const btVector3 local = pose.invXform(centre);
  if (IsConcave(shape)) {
    // Only the triangles near the sphere: a level's ground mesh is large.
    const btVector3 reach(radius, radius, radius);
    NearestTriangle nearest(local);
    // A triangle outside this box is more than the radius away along some axis, so skipping it
    // cannot change the answer.
    static_cast<const btConcaveShape&>(shape).processAllTriangles(&nearest, local - reach, local + reach);
    return nearest.best <= radius * radius;
  }
  // A centre inside a solid shape is its own closest point, so it overlaps even at radius 0.
  return (ClosestLocal(shape, local) - local).length2() <= radius * radius;
}

bool ShapeProximity::Contains(const btCollisionShape& shape, const btTransform& pose, const btVector3& point) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
    case SPHERE_SHAPE_PROXYTYPE:
    case CAPSULE_SHAPE_PROXYTYPE: {
      const btVector3 local = pose.invXform(point);
      // Exact equality works because an inside or surface point comes back unaltered, not
      // recomputed.
      return ClosestLocal(shape, local) == local;
    }
    default:
      return false;
  }
}

}  // namespace vm
