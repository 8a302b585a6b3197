#include "engine/physics/BoxGrid.h"

#include <cmath>

namespace vm {

namespace {
// About this many cells for each box, and no more cells than this in all.
constexpr float kCellsPerBox = 4;
constexpr float kMaxCells = 65536;
constexpr float kSmallestCell = 0.5f;
}  // namespace

// Bounds out of all reason (not finite, or farther out than any world reaches) are not listed in
// cells: they are offered to every segment, as a pass over every box would test them.
bool BoxGrid::Listable(const Bounds& b) {
  const auto within = [](Vector3 v) { return std::abs(v.x) <= kFar && std::abs(v.y) <= kFar && std::abs(v.z) <= kFar; };
  return within(b.low) && within(b.high);
}

void BoxGrid::Build(const std::vector<Bounds>& boxes) {
  columns_ = rows_ = 0;
  cellStart_.clear();
  listed_.clear();
  everywhere_.clear();
  offeredAt_.assign(boxes.size(), 0);
  query_ = 0;
  bool any = false;
  Vector3 low(0), high(0);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Bounds& b = boxes[i];
    if (!Listable(b)) {
      everywhere_.push_back(static_cast<std::uint32_t>(i));
      continue;
    }
    low = any ? glm::min(low, b.low) : b.low;
    high = any ? glm::max(high, b.high) : b.high;
    any = true;
  }
  if (!any) return;
  const float width = high.x - low.x, depth = high.z - low.z;
  pad_ = 0.01f + 1e-5f * std::max({std::abs(low.x), std::abs(low.z), std::abs(high.x), std::abs(high.z)});
  const float cells = std::min(kCellsPerBox * static_cast<float>(boxes.size()), kMaxCells);
  cell_ = std::max(std::sqrt(std::max(width, 1.0f) * std::max(depth, 1.0f) / cells), kSmallestCell);
  inverse_ = 1 / cell_;
  originX_ = low.x - 2 * pad_;
  originZ_ = low.z - 2 * pad_;
  columns_ = static_cast<int>((width + 4 * pad_) * inverse_) + 1;
  rows_ = static_cast<int>((depth + 4 * pad_) * inverse_) + 1;

  // Counted first, then filled: each cell's boxes lie together, in the order of `boxes`.
  cellStart_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_) + 1, 0);
  auto forCells = [&](const Bounds& b, auto&& visit) {
    for (int c = Column(b.low.x - pad_), lastC = Column(b.high.x + pad_); c <= lastC; ++c)
      for (int r = Row(b.low.z - pad_), lastR = Row(b.high.z + pad_); r <= lastR; ++r)
        visit(static_cast<std::size_t>(c) * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(r));
  };
  for (const Bounds& b : boxes)
    if (Listable(b)) forCells(b, [&](std::size_t cell) { ++cellStart_[cell + 1]; });
  for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  listed_.resize(cellStart_.back());
  std::vector<std::uint32_t> filled(cellStart_.begin(), cellStart_.end() - 1);
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (Listable(boxes[i]))
      forCells(boxes[i], [&](std::size_t cell) { listed_[filled[cell]++] = static_cast<std::uint32_t>(i); });
}

void BoxGrid::NextQuery() {
  if (++query_ != 0) return;
  std::fill(offeredAt_.begin(), offeredAt_.end(), 0);
  query_ = 1;
}

}  // namespace vm
