#pragma once
// StaticLineCast: whether Physics::LineCast(from, to, mask) (triggers ignored) hits anything, for masks
// whose colliders are mostly static boxes, answered by plain segment-against-box tests where those
// settle it and by the cast itself elsewhere. The boxes are read back from Bullet (its poses and
// half extents) and read again whenever the world's static scenery changes, and listed in a grid on
// the ground plane (BoxGrid), so a line is tested only against the boxes and bounds in the cells it
// passes over.
//
// Only static boxes square to the world axes decide, and static height fields (ground) say a line is
// clear of them where it runs above the highest of their points in the blocks it passes over. To keep
// clear of rounding at a box's skin, one decides only when the line passes more than kMargin clear of it, or runs
// from more than kMargin outside it to more than kMargin inside, or starts more than kMargin inside
// it (a line that starts inside a box is stopped by it, as the cast's rule says). So lines that graze
// a box or start in its skin, and lines through the bounds of any other static shape of the mask
// (turned boxes, balls, meshes), are left to the cast, and so is every line that no box blocks while
// anything on the mask moves (bodies, kinematic colliders).

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/BoxGrid.h"
#include "engine/physics/LayerMask.h"

namespace vm {

class PhysicsWorld;

class StaticLineCast {
 public:
  static constexpr float kMargin = 0.05f;

  enum class Answer { kClear, kBlocked, kUnsure };

  explicit StaticLineCast(LayerMask mask) : mask_(mask) {}

  // Exactly Physics::LineCast(from, to, mask).has_value(); in the running engine's world, or in `world`
  // for a caller that has it at hand.
  bool Blocked(Vector3 from, Vector3 to);
  bool Blocked(PhysicsWorld& world, Vector3 from, Vector3 to);
  // What the boxes alone say about the line in the running engine's world (or `world`): only the
  // boxes listed in the grid cells the line passes over are tested.
  Answer Decide(Vector3 from, Vector3 to);
  Answer Decide(PhysicsWorld& world, Vector3 from, Vector3 to);
  // The same answer from a pass over every box and shape: the plain form the grid is held to.
  Answer DecideAgainstEveryBox(Vector3 from, Vector3 to);
  LayerMask mask() const { return mask_; }
  // Nothing on the mask in `world` moves: every answer then holds while its scenery version does.
  bool OnlyScenery(PhysicsWorld& world) {
    Refresh(world);
    return allStatic_;
  }

 private:
  struct Box {
    Vector3 centre;
    Vector3 half;
  };
  // A height field as blocks of kBlock x kBlock cells, each with the highest of its points.
  struct Ground {
    static constexpr int kBlock = 4;
    Box bounds;            // grown by kMargin
    Vector3 origin;        // of the grid's first point, in the world
    float cellX = 1, cellZ = 1;
    int blocksX = 0, blocksZ = 0;
    std::vector<float> highest;  // blocksX * blocksZ, rows along Z
    bool Clear(Vector3 from, Vector3 to) const;
  };

  void Refresh(PhysicsWorld& world);
  void Read(PhysicsWorld& world);
  bool NothingMoves(PhysicsWorld& world) const;
  void AddBox(Vector3 centre, Vector3 half);
  bool AddGround(const void* shape, const void* pose, Box bounds);
  static std::optional<Answer> Settled(Vector3 from, Vector3 to);
  std::size_t Near(Vector3 from, Vector3 to);
  bool BoundsMeet(std::size_t box, Vector3 lo, Vector3 hi) const;
  static Answer Against(const Box& box, Vector3 from, Vector3 to);
  Answer OverGround(Vector3 from, Vector3 to) const;

  LayerMask mask_;
  std::vector<Box> boxes_;
  // The boxes' bounds grown by kMargin, one array per side, for a quick first pass over them all;
  // near_ takes the indices of those a line's bounds meet.
  std::vector<float> bounds_[6];
  std::vector<unsigned char> meets_;
  std::vector<std::uint32_t> near_;
  std::vector<Box> others_;  // the broadphase bounds of the other static shapes, grown by kMargin
  BoxGrid grid_;             // boxes_ by their grown bounds, then others_
  std::vector<Ground> grounds_;
  bool allStatic_ = false;   // nothing on the mask moves: missing every box and bound is clear
  const PhysicsWorld* world_ = nullptr;
  std::uint64_t sceneryVersion_ = 0;
  std::uint64_t objectsVersion_ = 0;
};

}  // namespace vm
