#pragma once
// RichText: markup with <b>, <i>, <size=N> and <color=#RRGGBB> / <color=#RRGGBBAA> tags, each closed
// by its </...> tag, turned into plain text and runs of one style. A tag that is not well formed
// (unknown, unclosed bracket, bad value, a closing tag with nothing open, nesting past
// kMaxNesting) is kept as text; a tag left open runs to the end.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace vm {

struct TextStyle {
  bool bold = false;
  bool italic = false;
  int size = 0;          // 0: the label's own font size
  bool hasColor = false;  // false: the label's own colour
  Color color;

  bool operator==(const TextStyle&) const = default;
};

struct TextSpan {
  std::size_t start = 0;   // byte offsets into the plain text
  std::size_t length = 0;
  TextStyle style;
};

class RichText {
 public:
  static constexpr int kMaxNesting = 16;
  static constexpr int kMaxSize = 1000;
  // Fills plain and spans (cleared first, their buffers kept). The spans cover the plain text in
  // order, without gaps, and no two neighbours share a style.
  static void Parse(std::string_view markup, std::string& plain, std::vector<TextSpan>& spans);
};

}  // namespace vm
