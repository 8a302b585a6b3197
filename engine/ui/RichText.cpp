/*
 * Splits markup into plain text and style runs in one pass from left to right. At each '<' the
 * parser looks for a nearby '>' and tries the text between as a tag; a tag it accepts changes the
 * current style, and anything else is copied as text. Bold and italic are depth counters, while
 * size and colour are stacks, so closing a tag brings back the value outside it. The four kinds
 * are independent and may overlap without nesting properly.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <charconv>

namespace vm {
namespace {

// The longest tag worth looking for: "<color=#RRGGBBAA>" is 17 characters.
constexpr std::size_t kMaxTagLength = 24;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHexColor(std::string_view text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // Alpha starts at 1, so the six-digit form is opaque.
  std::array<float, 4> channels{0, 0, 0, 1};
  // Seven characters give three rounds and nine give four: "#FF8000" becomes 1, 128/255 and 0.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int hi = HexDigit(text[1 + i * 2]);
    const int lo = HexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color{channels[0], channels[1], channels[2], channels[3]};
  return true;
}

bool ParseSize(std::string_view text, int& out) {
  // Four digits are enough for kMaxSize.
  if (text.empty() || text.size() > 4) return false;
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, so "12px" is refused rather than read as 12.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (value < 1 || value > RichText::kMaxSize) return false;
  out = value;
  return true;
}

class Parser {
 public:
  Parser(std::string& plain, std::vector<TextSpan>& spans) : plain_(plain), spans_(spans) {}

  void Run(std::string_view markup) {
    for (std::size_t i = 0; i < markup.size();) {
      const std::size_t tagEnd = markup[i] == '<' ? FindTagEnd(markup, i) : std::string_view::npos;
      // ApplyTag changes the depths only when it returns true, so a refused tag leaves the style
      // alone.
      if (tagEnd != std::string_view::npos && ApplyTag(markup.substr(i + 1, tagEnd - i - 1))) {
        style_ = Current();
        i = tagEnd + 1;
      } else {
        // Only one character is taken, so scanning resumes right after a failed '<': in "<<b>" the
        // first '<' is text and the <b> still counts.
        Append(markup[i++]);
      }
    }
  }

 private:
  static std::size_t FindTagEnd(std::string_view markup, std::size_t open) {
    for (std::size_t j = open + 1; j < markup.size() && j - open <= kMaxTagLength; ++j) {
      if (markup[j] == '>') return j;
      // A second '<' means the first one opened no tag.
      if (markup[j] == '<') break;
    }
    return std::string_view::npos;
  }

  // False when the tag is not one we know, written right: it then stays as text.
  bool ApplyTag(std::string_view tag) {
    if (tag == "b") return Open(bold_);
    if (tag == "/b") return Close(bold_);
    if (tag == "i") return Open(italic_);
    if (tag == "/i") return Close(italic_);
    if (tag == "/size") return Close(sizeDepth_);
    if (tag == "/color") return Close(colorDepth_);
    constexpr std::string_view kSize = "size=";
    constexpr std::string_view kColor = "color=";
    if (tag.starts_with(kSize)) {
      int size = 0;
      if (!ParseSize(tag.substr(kSize.size()), size) || sizeDepth_ >= RichText::kMaxNesting) return false;
      sizes_[static_cast<std::size_t>(sizeDepth_++)] = size;
      return true;
    }
    if (tag.starts_with(kColor)) {
      Color color;
      if (!ParseHexColor(tag.substr(kColor.size()), color) || colorDepth_ >= RichText::kMaxNesting) return false;
      colors_[static_cast<std::size_t>(colorDepth_++)] = color;
      return true;
    }
    return false;
  }

  static bool Open(int& depth) {
    if (depth >= RichText::kMaxNesting) return false;
    ++depth;
    return true;
  }

  static bool Close(int& depth) {
    if (depth == 0) return false;
    --depth;
    return true;
  }

  // Rebuilds the style from the depths; the innermost open size and colour win.
  TextStyle Current() const {
    TextStyle s;
    s.bold = bold_ > 0;
    s.italic = italic_ > 0;
    if (sizeDepth_ > 0) s.size = sizes_[static_cast<std::size_t>(sizeDepth_ - 1)];
    if (colorDepth_ > 0) {
      s.hasColor = true;
      s.color = colors_[static_cast<std::size_t>(colorDepth_ - 1)];
    }
    return s;
  }

  void Append(char c) {
    // A span begins with a character, not with a tag, so "a<b></b>c" gives a single span of length
    // 2.
    if (spans_.empty() || !(spans_.back().style == style_)) spans_.push_back({plain_.size(), 0, style_});
    plain_.push_back(c);
    ++spans_.back().length;
  }

  std::string& plain_;
  std::vector<TextSpan>& spans_;
  int bold_ = 0;
  int italic_ = 0;
  int sizeDepth_ = 0;
  int colorDepth_ = 0;
  std::array<int, RichText::kMaxNesting> sizes_{};
  std::array<Color, RichText::kMaxNesting> colors_{};
  TextStyle style_;  // what the tags so far add up to
};

}  // namespace

// The markup must not view the plain buffer, which is cleared before the markup is read.
void RichText::Parse(std::string_view markup, std::string& plain, std::vector<TextSpan>& spans) {
  plain.clear();
  spans.clear();
  Parser(plain, spans).Run(markup);
}

}  // namespace vm
