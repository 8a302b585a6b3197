#pragma once
// FrameStatsPanel: the frame-time overlay, a few lines of timings on a dark backing in the
// top-left corner, sized to the screen so it stays readable on a phone and a desktop alike. It
// shows the timings averaged over the last half second; frames are recorded while it is hidden
// too, so it opens on steady figures.

#include <string>
#include <vector>

#include "engine/core/FrameStats.h"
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
  void Draw(QuadBatch& batch, const FontAtlas& font, float screenWidth, float screenHeight);

 private:
  FrameStatsAverage average_;
  std::vector<std::string> lines_;
};

}  // namespace vm::render
