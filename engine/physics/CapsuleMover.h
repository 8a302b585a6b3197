#pragma once
// CapsuleMover: the upright capsule of a walking character, moved by game code rather than by forces.
// Move() slides along what it meets (sweeps, then the rest of the motion along the surface hit),
// steps up ledges no higher than stepOffset, and treats slopes steeper than slopeLimit as walls. It
// keeps skinWidth away from surfaces and never meets the colliders of its own object and children
// (an enemy's body parts). It is a collider for everything else: rays hit it, it enters trigger
// volumes (both sides hear OnTriggerEntered), and the layer matrix applies.

#include <memory>

#include "engine/math/Scalar.h"
#include "engine/physics/Collider.h"

class btConvexShape;

namespace vm {

class MoveCandidates;

class CapsuleMover final : public Collider {
 public:
  enum CollisionFlags : unsigned { kCollidedNone = 0, kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

  float height = 2.0f;
  float radius = 0.5f;
  Vector3 center{0, 0, 0};
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;  // degrees
  float skinWidth = 0.08f;

  CapsuleMover();
  ~CapsuleMover() override;

  // Moves by `motion` (metres, world space) as far as the world allows; returns what it touched.
  unsigned Move(Vector3 motion);
  // Walks at `velocity` (metres per second; its vertical part is ignored) for this frame's deltaTime,
  // falling under gravity while nothing holds it up. Returns isGrounded().
  bool SimpleMove(Vector3 velocity);

  bool isGrounded() const { return grounded_; }
  // What the last move achieved, per second.
  Vector3 velocity() const { return velocity_; }
  unsigned collisionFlags() const { return flags_; }

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;
  bool ShapeChanged() const override;
  Vector3 LocalShapeOrigin() const override { return center; }
  bool CanJoinBody() const override { return false; }
  bool IsMover() const override { return true; }
  void OnDisabled() override;

 private:
  struct Sweep {
    bool hit = false;
    float distance = 0;
    Vector3 normal{0, 0, 0};
    Vector3 point{0, 0, 0};
  };
  struct Walk {
    Vector3 end{0, 0, 0};
    unsigned flags = kCollidedNone;
    bool grounded = false;
    float groundHeight = 0;  // where it stands: the height of the ground contact
    bool blocked = false;    // the side motion ran into something too steep to walk up
    float lowestBlock = kInfinity;  // the height of the lowest of those hits
    bool blockedAslant = false;     // one of them on a face that does not stand upright
  };

  Sweep Cast(Vector3 from, Vector3 direction, float distance) const;
  Sweep Cast(const btConvexShape& shape, Vector3 from, Vector3 direction, float distance) const;
  bool StandsOn(const Sweep& sweep, Vector3 centre) const;
  Walk Try(Vector3 start, Vector3 horizontal, float vertical, float lift) const;
  Vector3 Rise(Vector3 position, float distance, Walk& walk, float& risen) const;
  Vector3 Slide(Vector3 position, Vector3 motion, Walk& walk) const;
  Vector3 Descend(Vector3 position, float distance, float snap, Walk& walk) const;
  bool Walkable(Vector3 normal) const;
  bool MayStepOver(const Walk& walk, float stoodOn) const;

  float FootHeight(Vector3 centre) const;
  // What every sweep of a move from `start` by `motion` might meet, gathered once.
  void GatherCandidates(Vector3 start, Vector3 motion);

  bool grounded_ = false;
  float groundHeight_ = 0;
  Vector3 velocity_{0, 0, 0};
  unsigned flags_ = kCollidedNone;
  float fallSpeed_ = 0;
  float builtHeight_ = -1;
  float builtRadius_ = -1;
  std::unique_ptr<MoveCandidates> candidates_;  // during a move: what its sweeps may meet
};

}  // namespace vm
