#pragma once
// FrameStatsPanel: the frame-time overlay, a few lines of timings on a dark backing in the
// top-left corner, sized to the screen so it stays readable on a phone and a desktop alike.

#include <string>
#include <vector>

#include "engine/core/FrameStats.h"

namespace vm::render {

class FontAtlas;
class QuadBatch;

class FrameStatsPanel {
 public:
  static std::vector<std::string> Lines(const FrameStats& stats);
  // Screen pixels, y up; nothing without a font.
  void Draw(QuadBatch& batch, const FontAtlas& font, const FrameStats& stats, float screenWidth, float screenHeight);

 private:
  std::vector<std::string> lines_;
};

}  // namespace vm::render
