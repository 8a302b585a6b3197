/*
 * Turns the averaged timings into text lines, measures them, finds a free spot for the panel and
 * queues a backing and the text into the batch. Draw runs these steps afresh each time, because
 * the figures change the width and the width can change the place.
 */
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

// The comparisons are strict, so rectangles that only share an edge do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

Vector2 FrameStatsPanel::Place(Vector2 size, float margin, float screenWidth, float screenHeight, std::span<const Rect> keepClear) {
  // The floor of 4 keeps both search loops moving when the margin is 0.
  const float step = std::max(margin, 4.0f);
  // Down the left edge first, then a column further right: the top-left corner wins when it is free.
  for (float left = margin; left + size.x <= screenWidth - margin; left += step)
    for (float top = screenHeight - margin; top - size.y >= margin; top -= step) {
      const Rect here{left, top - size.y, size.x, size.y};
      if (std::none_of(keepClear.begin(), keepClear.end(), [&](const Rect& r) { return Overlap(here, r); }))
        return here.min();
    }
  // With no free place, or a panel too big for the screen, it takes the top-left corner and
  // accepts the overlap.
  return {margin, screenHeight - margin - size.y};
}

std::vector<std::string> FrameStatsPanel::Lines(const FrameStats& stats) {
  std::string frame = Millis("frame", stats.frameMs);
  // A paused or first frame has no rate to speak of.
  if (stats.frameMs > 0) frame += " (" + std::to_string(static_cast<int>(1000 / stats.frameMs + 0.5)) + " fps)";
  return {frame, Millis("logic", stats.logicMs), Millis("physics", stats.physicsMs), Millis("draw", stats.drawMs),
          "objects " + std::to_string(stats.objects), "triangles " + std::to_string(stats.triangles)};
}

void FrameStatsPanel::Draw(QuadBatch& batch, const FontAtlas& font, float screenWidth, float screenHeight,
                           std::span<const Rect> keepClear) {
  if (!font.loaded()) return;
  lines_ = Lines(shown());
  // A 1920 by 1080 screen gives 36 pixel text and an 18 pixel margin; below 360 pixels on the
  // short side the text stays at 12.
  const float pixels = std::max(12.0f, std::min(screenWidth, screenHeight) / 30), margin = pixels * 0.5f;
  float width = 0;
  for (const std::string& line : lines_) width = std::max(width, font.LineWidth(line, pixels));
  const float height = font.LineHeight(pixels) * static_cast<float>(lines_.size());
  // The height takes one margin in all, half above the text and half below, which is why the first
  // line starts half a margin down.
  const Vector2 size{width + margin * 2, height + margin};
  const Vector2 at = Place(size, margin, screenWidth, screenHeight, keepClear);
  batch.SetTexture(0);
  batch.Quad({at.x, at.y, size.x, size.y}, {0, 0}, {1, 1}, {0, 0, 0, 0.6f});
  float top = at.y + size.y - margin * 0.5f;
  for (const std::string& line : lines_) {
    font.DrawLine(batch, line, at.x + margin, top - font.Ascent(pixels), pixels, {1, 1, 0.6f, 1});
    top -= font.LineHeight(pixels);
  }
}

}  // namespace vm::render
