#pragma once
// FrameStatsPanel: the frame-time overlay, a few lines of timings on a dark backing, sized to the
// screen so it stays readable on a phone and a desktop alike. It sits in the top-left corner, or
// the first place down and then across from there that covers none of the areas it is told to
// keep clear of (the HUD's controls and read-outs). It
// shows the timings averaged over the last half second; frames are recorded while it is hidden
// too, so it opens on steady figures.

#include <span>
#include <string>
#include <vector>

#include "engine/core/FrameStats.h"
#include "engine/ui/Rect.h"
#include "render/FrameStatsAverage.h"

namespace vm::render {

class FontAtlas;
class QuadBatch;

class FrameStatsPanel {
 public:
  static std::vector<std::string> Lines(const FrameStats& stats);

  // Once a frame.
  void Record(const FrameStats& frame) { average_.Add(frame); }
  FrameStats shown() const { return average_.Mean(); }
  // The shown figures; screen pixels, y up; nothing without a font.
  void Draw(QuadBatch& batch, const FontAtlas& font, float screenWidth, float screenHeight, std::span<const Rect> keepClear = {});
  // Where a panel of that size goes: its bottom-left corner.
  static Vector2 Place(Vector2 size, float margin, float screenWidth, float screenHeight, std::span<const Rect> keepClear);

 private:
  FrameStatsAverage average_;
  std::vector<std::string> lines_;
};

}  // namespace vm::render
