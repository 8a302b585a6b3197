#pragma once
// OverlayDrawList: the textured rectangles components asked for in this frame's OnDrawOverlay, for
// the renderer to draw over everything else. Its buffer is kept from frame to frame, so steady play
// adds to it without allocating. A frame's list lasts until the start of the next frame (or until
// the renderer clears it), so a run without a renderer never piles up old draws.

#include <cstddef>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/math/Color.h"
#include "engine/render-model/Texture.h"
#include "engine/ui/Rect.h"

namespace vm {

class Engine;

struct OverlayItem {
  Rect screenRect;                   // screen pixels, y up from the bottom left
  const Texture* texture = nullptr;  // nullptr: a plain rectangle of the tint
  Color tint = Color::white;
  int depth = 0;
  int order = 0;  // call order within the frame
};

class OverlayDrawList final : public EngineModule {
 public:
  static constexpr std::size_t kInitialCapacity = 256;

  explicit OverlayDrawList(Engine& engine);

  void OnInput() override { Clear(); }

  void Add(const Rect& screenRect, const Texture* texture, Color tint, int depth);
  const std::vector<OverlayItem>& items() const { return items_; }
  // Drawing order: lower depth first, so a higher depth lands on top; equal depths in call order.
  void SortForDrawing();
  void Clear() { items_.clear(); }

 private:
  std::vector<OverlayItem> items_;
};

}  // namespace vm
