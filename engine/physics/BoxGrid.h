#pragma once
// BoxGrid: a uniform grid over the ground plane (X and Z) holding the indices of world-aligned boxes,
// so a line segment is tested only against the boxes listed in the cells it passes over. Each box is
// listed in every cell its footprint touches, grown by a little padding, and a segment visits every
// cell its footprint touches, so no box the segment meets is left out whatever the rounding at a
// cell's border; each box is offered once per segment however many cells it spans. Height is not
// gridded: the caller's own test looks at it. Bounds that are not finite or lie out beyond any world
// are offered to every segment, and a segment that is not finite or reaches out there is offered
// every box.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Vector.h"

namespace vm {

class BoxGrid {
 public:
  struct Bounds {
    Vector3 low;
    Vector3 high;
  };

  // Lists the boxes by their place in `boxes`; a grid of no boxes offers nothing.
  void Build(const std::vector<Bounds>& boxes);

  // Calls offer(index) once for each box listed in a cell the segment from `from` to `to` passes
  // over, until offer returns true; returns whether it did.
  template <class Visit>
  bool Offer(Vector3 from, Vector3 to, Visit&& offer);

  float cellSize() const { return cell_; }
  // Where the first cell's corner lies on the ground plane: cell borders are this plus whole cells.
  float originX() const { return originX_; }
  float originZ() const { return originZ_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }

 private:
  static constexpr float kFar = 1e7f;
  static bool Listable(const Bounds& b);
  void NextQuery();
  // Outside the grid a place counts as its nearest border cell (only boxes in the grid are listed),
  // and a place of no number as the first.
  static int Cell(float at, int count) {
    if (!(at > 0)) return 0;
    return at < static_cast<float>(count - 1) ? static_cast<int>(at) : count - 1;
  }
  int Column(float x) const { return Cell((x - originX_) * inverse_, columns_); }
  int Row(float z) const { return Cell((z - originZ_) * inverse_, rows_); }

  float cell_ = 1, inverse_ = 1;
  float pad_ = 0;  // how far past a box's footprint it is listed, well above any rounding
  float originX_ = 0, originZ_ = 0;
  int columns_ = 0, rows_ = 0;
  std::vector<std::uint32_t> cellStart_;  // columns_ * rows_ + 1 offsets into listed_, column by column
  std::vector<std::uint32_t> listed_;
  std::vector<std::uint32_t> everywhere_;  // the boxes no cell lists
  std::vector<std::uint32_t> offeredAt_;  // per box, the query that last offered it
  std::uint32_t query_ = 0;
};

template <class Visit>
bool BoxGrid::Offer(Vector3 from, Vector3 to, Visit&& offer) {
  // A segment reaching out past any world (or of no number) is past the grid's rounding: it is
  // offered every box.
  if (!Listable({glm::min(from, to), glm::max(from, to)})) {
    for (std::size_t box = 0; box < offeredAt_.size(); ++box)
      if (offer(static_cast<std::uint32_t>(box))) return true;
    return false;
  }
  for (std::uint32_t box : everywhere_)
    if (offer(box)) return true;
  if (columns_ == 0) return false;
  NextQuery();
  if (to.x < from.x) std::swap(from, to);
  // Read once into locals: the stores to offeredAt_ would otherwise make the compiler read every
  // member again for each box.
  const std::uint32_t* starts = cellStart_.data();
  const std::uint32_t* listed = listed_.data();
  std::uint32_t* offeredAt = offeredAt_.data();
  const std::uint32_t query = query_;
  const float cell = cell_, pad = pad_, originX = originX_;
  const std::size_t rows = static_cast<std::size_t>(rows_);
  const int firstColumn = Column(from.x), lastColumn = Column(to.x);
  const float dx = to.x - from.x;
  // Across one column the footprint's Z runs between its values at the column's two sides (or the
  // segment's ends); a nearly upright segment is taken over its whole Z range in every column.
  const bool steep = !(dx > 1e-4f * cell);
  const float slope = steep ? 0.0f : (to.z - from.z) / dx;
  const float segmentLowZ = std::min(from.z, to.z), segmentHighZ = std::max(from.z, to.z);
  for (int column = firstColumn; column <= lastColumn; ++column) {
    float lowZ = segmentLowZ, highZ = segmentHighZ;
    if (!steep) {
      // The column's sides are widened by the padding, so rounding in where a side lies cannot drop
      // a stretch of a steep segment.
      const float left = std::max(from.x, originX + static_cast<float>(column) * cell - pad);
      const float right = std::min(to.x, originX + static_cast<float>(column + 1) * cell + pad);
      const float a = from.z + (left - from.x) * slope, b = from.z + (right - from.x) * slope;
      lowZ = std::max(std::min(a, b), lowZ);
      highZ = std::min(std::max(a, b), highZ);
    }
    const std::size_t columnStart = static_cast<std::size_t>(column) * rows;
    const std::size_t first = columnStart + static_cast<std::size_t>(Row(lowZ));
    const std::size_t last = columnStart + static_cast<std::size_t>(Row(highZ));
    for (std::uint32_t k = starts[first], end = starts[last + 1]; k < end; ++k) {
      const std::uint32_t box = listed[k];
      if (offeredAt[box] == query) continue;
      offeredAt[box] = query;
      if (offer(box)) return true;
    }
  }
  return false;
}

}  // namespace vm
