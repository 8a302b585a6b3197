#pragma once
// LabelDrawer: plain and rich text labels in their rectangles. Lines break at '\n'; each line is as
// tall as its largest run, and all its runs stand on one baseline. Bold runs are drawn and measured
// in the bold face, or as the regular glyphs twice a pixel apart where no bold face loads.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/RichText.h"
#include "render/FontAtlas.h"

namespace vm {
class TextLabel;
}

namespace vm::render {

class QuadBatch;

class LabelDrawer {
 public:
  // Without the regular face labels are skipped, and the reason is in fontError().
  void Load();
  bool loaded() const { return regular_.loaded(); }
  bool boldLoaded() const { return bold_.loaded(); }
  const std::string& fontError() const { return fontError_; }
  const FontAtlas& regular() const { return regular_; }
  void Draw(QuadBatch& batch, const TextLabel& label, float alpha, float scale);

 private:
  struct Base {
    float pixels, scale;  // the label's own size, and the canvas scale for a run's size
    Color color;
    float alpha;
  };
  struct Line {
    std::string_view text;
    std::size_t offset;  // of text in the label's plain text
    float ascent, height;
  };
  void SplitLines(const std::string& text, const std::vector<TextSpan>& spans, const Base& base);
  Line Measure(std::string_view text, std::size_t offset, const std::vector<TextSpan>& spans, const Base& base) const;
  float DrawRuns(QuadBatch* batch, const Line& line, const std::vector<TextSpan>& spans, const Base& base, float x,
                 float baseline) const;
  const FontAtlas& FaceFor(const TextStyle& style) const;

  FontAtlas regular_;
  FontAtlas bold_;
  std::string fontError_;
  std::vector<Line> lines_;
  std::vector<TextSpan> plainSpan_;  // a plain label as one run of its own style
};

}  // namespace vm::render
