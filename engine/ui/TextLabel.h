#pragma once
// TextLabel: a line or block of plain text inside its RectTransform.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Alignment.h"

namespace vm {

class TextLabel : public Component {
 public:
  std::string text;
  int fontSize = 24;  // reference pixels
  Color color = Color::white;
  Alignment alignment = Alignment::UpperLeft;

  void SetText(std::string_view newText) { text.assign(newText); }  // keeps the buffer it has
};

}  // namespace vm
