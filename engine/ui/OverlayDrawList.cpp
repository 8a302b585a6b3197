/*
 * Collects the frame's rectangles, stamping each with its index in the list, and sorts them on
 * request.
 */
#include "engine/ui/OverlayDrawList.h"

#include <algorithm>

namespace vm {

OverlayDrawList::OverlayDrawList(Engine& /*engine*/) { items_.reserve(kInitialCapacity); }

void OverlayDrawList::Add(const Rect& screenRect, const Texture* texture, Color tint, int depth) {
  items_.push_back({screenRect, texture, tint, depth, static_cast<int>(items_.size())});
}

void OverlayDrawList::SortForDrawing() {
  // std::sort does not keep equal items in place, so the stamp breaks ties.
  std::sort(items_.begin(), items_.end(), [](const OverlayItem& a, const OverlayItem& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
  });
}

}  // namespace vm
