/*
 * Draws a label by splitting its text into lines, measuring each, and placing the block in the
 * label's rectangle by its alignment. Plain and rich labels take the same path, a plain one as a
 * single span over its whole text. ForEachPart cuts the spans to each line for both measuring and
 * drawing, so the two see the same runs.
 */
#include "render/LabelDrawer.h"

#include <algorithm>

#include "engine/io/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/TextLabel.h"

namespace vm::render {
namespace {

Color Faded(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

// A run's own size is in canvas units and still needs the scale: 20 at scale 1.5 is 30 pixels. The
// label's size arrives already scaled.
float PixelsOf(const TextStyle& style, float labelPixels, float scale) {
  return style.size > 0 ? static_cast<float>(style.size) * scale : labelPixels;
}

// Calls f(part, style) for each run's share of one line, left to right.
template <class F>
void ForEachPart(std::string_view line, std::size_t offset, const std::vector<TextSpan>& spans, F&& f) {
  for (const TextSpan& span : spans) {
    // Clips the span to the line, in offsets of the whole text. For a line of 5 bytes at offset 6,
    // a span from 3 to 8 covers 6 to 8, the line's first 2 bytes.
    const std::size_t from = std::max(span.start, offset), to = std::min(span.start + span.length, offset + line.size());
    if (from < to) f(line.substr(from - offset, to - from), span.style);
  }
}

TextStyle StyleAt(const std::vector<TextSpan>& spans, std::size_t at) {
  for (const TextSpan& span : spans)
    if (at >= span.start && at < span.start + span.length) return span.style;
  // A position in no span, such as the end of the text, gets the default style.
  return {};
}

}  // namespace

void LabelDrawer::Load() {
  if (!regular_.Load(FontAtlas::kRegularFile, &fontError_)) {
    Log::Warning("labels will not be drawn: " + fontError_);
    return;
  }
  std::string boldError;
  // A missing bold face is only a warning, as FaceFor then falls back to the regular one;
  // fontError_ stays for the failure that stops labels altogether.
  if (!bold_.Load(FontAtlas::kBoldFile, &boldError)) Log::Warning("bold text will be drawn doubled: " + boldError);
}

void LabelDrawer::Draw(QuadBatch& batch, const TextLabel& label, float alpha, float scale) {
  if (!loaded() || label.text.empty()) return;
  const auto* rich = dynamic_cast<const RichTextLabel*>(&label);
  // Span offsets count in the plain text, so lines must be cut from that and not from the label's
  // raw text.
  const std::string& text = rich ? rich->plainText() : label.text;
  if (!rich) plainSpan_.assign(1, TextSpan{0, text.size(), {}});
  const std::vector<TextSpan>& spans = rich ? rich->spans() : plainSpan_;
  const Base base{static_cast<float>(label.fontSize) * scale, scale, Faded(label.color, alpha), alpha};
  // The lines hold views into text, so they are of use only until this call ends.
  SplitLines(text, spans, base);
  float block = 0;
  for (const Line& line : lines_) block += line.height;
  const Rect r = RectTransform::ScreenAreaOf(label.object());
  // With y 100, height 60 and a block of 20, a fraction of 1 puts the top at 160, 0.5 at 140 and 0
  // at 120, where the block rests on the bottom edge.
  float top = r.y + r.height - (r.height - block) * (1 - VerticalFraction(label.alignment));
  for (const Line& line : lines_) {
    // A first pass without a batch gets the width, which the aligned x depends on.
    const float width = DrawRuns(nullptr, line, spans, base, 0, 0);
    const float x = r.x + (r.width - width) * HorizontalFraction(label.alignment);
    DrawRuns(&batch, line, spans, base, x, top - line.ascent);
    top -= line.height;
  }
}

void LabelDrawer::SplitLines(const std::string& text, const std::vector<TextSpan>& spans, const Base& base) {
  lines_.clear();
  // The bound includes the text's size, so a trailing line break yields a last empty line: "a\n"
  // gives "a" and "".
  for (std::size_t from = 0, to; from <= text.size(); from = to + 1) {
    to = std::min(text.find('\n', from), text.size());
    lines_.push_back(Measure(std::string_view(text).substr(from, to - from), from, spans, base));
  }
}

// The tallest run sets the line's ascent and, with the deepest descent, its height, so a large run
// never reaches into the lines around it.
LabelDrawer::Line LabelDrawer::Measure(std::string_view text, std::size_t offset, const std::vector<TextSpan>& spans,
                                       const Base& base) const {
  float ascent = 0, below = 0;
  bool any = false;
  const auto take = [&](const TextStyle& style) {
    const FontAtlas& face = FaceFor(style);
    const float pixels = PixelsOf(style, base.pixels, base.scale);
    ascent = std::max(ascent, face.Ascent(pixels));
    below = std::max(below, face.LineHeight(pixels) - face.Ascent(pixels));
    any = true;
  };
  ForEachPart(text, offset, spans, [&](std::string_view, const TextStyle& style) { take(style); });
  // An empty line is as tall as the style its line break was written in.
  if (!any) take(StyleAt(spans, offset + text.size()));
  return {text, offset, ascent, ascent + below};
}

// The line's runs from x, each in its face, size and colour; returns their width. Without a batch
// it only measures.
float LabelDrawer::DrawRuns(QuadBatch* batch, const Line& line, const std::vector<TextSpan>& spans, const Base& base,
                            float x, float baseline) const {
  const float start = x;
  ForEachPart(line.text, line.offset, spans, [&](std::string_view part, const TextStyle& style) {
    const FontAtlas& face = FaceFor(style);
    const float pixels = PixelsOf(style, base.pixels, base.scale);
    if (!batch) {
      x += face.LineWidth(part, pixels);
      return;
    }
    // The base colour was faded in Draw; only a run's own colour still needs the alpha, or it
    // would be applied twice.
    const Color c = style.hasColor ? Faded(style.color, base.alpha) : base.color;
    // The extra copy's end position is dropped, so the run advances by one copy's width, as it was
    // measured.
    if (style.bold && !bold_.loaded()) face.DrawLine(*batch, part, x + 1, baseline, pixels, c);  // bold's stand-in
    x = face.DrawLine(*batch, part, x, baseline, pixels, c);
  });
  return x - start;
}

const FontAtlas& LabelDrawer::FaceFor(const TextStyle& style) const {
  return style.bold && bold_.loaded() ? bold_ : regular_;
}

}  // namespace vm::render
