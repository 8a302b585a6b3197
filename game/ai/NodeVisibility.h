#pragma once
// NodeVisibility: which level nodes see each other within a range through a blocking mask, cast once
// and shared by every enemy of the level that searches with the same range and mask, and cast again
// when the physics world's static scenery changes (trees switched off or on). Only sound for masks of
// scenery that does not move.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/HandleTable.h"
#include "engine/math/Vector.h"

namespace vaultmire {

class NodeVisibility {
 public:
  NodeVisibility(const std::vector<vm::Vector3>& positions, float range, int mask);

  // The table for these nodes, range and mask: the one the running engine cached while the node
  // list and the scenery (the world's scenery version) are the same.
  static std::shared_ptr<const NodeVisibility> For(const std::vector<vm::HandleId>& nodeIds,
                                                   const std::vector<vm::Vector3>& positions, float range,
                                                   int mask, std::uint64_t sceneryVersion);
  static void ForgetAll();

  // Within range and nothing of the mask on the line cast from `from` to `to`.
  bool Sees(int from, int to) const { return seen_[static_cast<std::size_t>(from) * count_ + to] != 0; }
  // The nodes `from` sees, in index order: all a search has to look at when it walks on from there.
  const std::vector<int>& Seen(int from) const { return seenBy_[static_cast<std::size_t>(from)]; }
  // Some other node sees `to`, so a search can walk on to it from there.
  bool Reached(int to) const;
  float range() const { return range_; }
  int mask() const { return mask_; }

 private:
  std::size_t count_;
  float range_;
  int mask_;
  std::vector<char> seen_;
  std::vector<std::vector<int>> seenBy_;
};

}  // namespace vaultmire
