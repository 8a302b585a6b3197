#include "render/FrameStatsPanel.h"

#include <algorithm>
#include <cstdio>

#include "render/FontAtlas.h"
#include "render/QuadBatch.h"

namespace vm::render {
namespace {

std::string Millis(const char* name, double ms) {
  char text[64];
  std::snprintf(text, sizeof text, "%s %.1f ms", name, ms);
  return text;
}

}  // namespace

std::vector<std::string> FrameStatsPanel::Lines(const FrameStats& stats) {
  std::string frame = Millis("frame", stats.frameMs);
  // A paused or first frame has no rate to speak of.
  if (stats.frameMs > 0) frame += " (" + std::to_string(static_cast<int>(1000 / stats.frameMs + 0.5)) + " fps)";
  return {frame, Millis("logic", stats.logicMs), Millis("physics", stats.physicsMs), Millis("draw", stats.drawMs),
          "objects " + std::to_string(stats.objects), "triangles " + std::to_string(stats.triangles)};
}

void FrameStatsPanel::Draw(QuadBatch& batch, const FontAtlas& font, float screenWidth, float screenHeight) {
  if (!font.loaded()) return;
  lines_ = Lines(shown());
  const float pixels = std::max(12.0f, std::min(screenWidth, screenHeight) / 30), margin = pixels * 0.5f;
  float width = 0;
  for (const std::string& line : lines_) width = std::max(width, font.LineWidth(line, pixels));
  const float height = font.LineHeight(pixels) * static_cast<float>(lines_.size());
  batch.SetTexture(0);
  batch.Quad({margin, screenHeight - margin - height - margin, width + margin * 2, height + margin}, {0, 0}, {1, 1},
             {0, 0, 0, 0.6f});
  float top = screenHeight - margin - margin * 0.5f;
  for (const std::string& line : lines_) {
    font.DrawLine(batch, line, margin * 2, top - font.Ascent(pixels), pixels, {1, 1, 0.6f, 1});
    top -= font.LineHeight(pixels);
  }
}

}  // namespace vm::render
