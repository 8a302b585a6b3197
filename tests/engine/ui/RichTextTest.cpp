/*
 * Checks that RichText::Parse splits markup into plain text and styled spans that index into it.
 * Describe turns the spans into short strings, so a table can state each expected result in one
 * row, and ExpectParses runs such a table. Tags that are malformed, unmatched or nested too deeply
 * must remain in the text as written. The last test reads the same results through a label.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/RichTextLabel.h"

namespace {

// Each run as "its text|its style", the style written as b, i, s<size> and #RRGGBBAA.
std::vector<std::string> Describe(const std::string& plain, const std::vector<vm::TextSpan>& spans) {
  std::vector<std::string> out;
  for (const vm::TextSpan& span : spans) {
    std::ostringstream style;
    // Empty before the first part and a space afterwards, so an unstyled run ends right after its
    // bar.
    const char* gap = "";
    auto add = [&](const auto& part) {
      style << gap << part;
      gap = " ";
    };
    if (span.style.bold) add("b");
    if (span.style.italic) add("i");
    // Size 0 stands for no size given. The character is joined to a std::string here, not added to
    // a number.
    if (span.style.size) add('s' + std::to_string(span.style.size));
    if (span.style.hasColor) {
      char hex[16];
      const vm::Color& c = span.style.color;
      // Rounds back to the byte in the markup: 0x80 is stored as 128 / 255 and has to print as 80
      // again, which truncation could turn into 7F.
      auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
      std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
      add(hex);
    }
    // Start and length count bytes, so an accented letter in UTF-8 takes two of them.
    out.push_back(plain.substr(span.start, span.length) + "|" + style.str());
  }
  return out;
}

struct ParseCase {
  std::string markup;
  std::string plain;
  std::vector<std::string> runs;
};

void ExpectParses(const std::vector<ParseCase>& cases) {
  // Shared by all the cases, so Parse has to replace what they held. Text or spans left from the
  // case before would show up in the next one.
  std::string plain;
  std::vector<vm::TextSpan> spans;
  for (const ParseCase& c : cases) {
    vm::RichText::Parse(c.markup, plain, spans);
    EXPECT_EQ(plain, c.plain) << c.markup;
    EXPECT_EQ(Describe(plain, spans), c.runs) << c.markup;
  }
}

TEST(RichTextTest, NestedTagsStyleTheirRuns) {
  // Neighbouring text with the same style forms one run: the inner closing tag in the doubled bold
  // case leaves bold on, so x and y stay together. A tag pair around nothing gives no run.
  ExpectParses({
      {"plain", "plain", {"plain|"}},
      {"", "", {}},
      {"a<b>b<i>c</i></b>d", "abcd", {"a|", "b|b", "c|b i", "d|"}},
      {"<size=30>big <color=#FF000080>red</color></size>!", "big red!", {"big |s30", "red|s30 #FF000080", "!|"}},
      {"<color=#00ff00>g<color=#0000FF>b</color>g</color>", "gbg", {"g|#00FF00FF", "b|#0000FFFF", "g|#00FF00FF"}},
      {"<size=20>x<size=40>y</size>z</size>", "xyz", {"x|s20", "y|s40", "z|s20"}},
      {"<b><b>x</b>y</b>z", "xyz", {"xy|b", "z|"}},
      {"<b><i>x</b>y</i>", "xy", {"x|b i", "y|i"}},  // closings need not nest
      {"<b></b>ab", "ab", {"ab|"}},
      {"<i>left open", "left open", {"left open|i"}},
      {"<b>\xC3\xA9t\xC3\xA9</b>", "\xC3\xA9t\xC3\xA9", {"\xC3\xA9t\xC3\xA9|b"}},
  });
}

TEST(RichTextTest, MalformedTagsStayAsText) {
  // A rejected tag does not stop the parsing: in "<<b>>x" the first bracket is text, the tag after
  // it still works, and the second closing bracket is the first bold character. An unmatched
  // closing tag takes the style around it.
  ExpectParses({
      {"a < b", "a < b", {"a < b|"}},
      {"1 <2> 3", "1 <2> 3", {"1 <2> 3|"}},
      {"<b", "<b", {"<b|"}},
      {"<", "<", {"<|"}},
      {"<>", "<>", {"<>|"}},
      {"</b>x", "</b>x", {"</b>x|"}},
      {"<b></i>x</b>", "</i>x", {"</i>x|b"}},
      {"<size=abc>x", "<size=abc>x", {"<size=abc>x|"}},
      {"<size=0>x", "<size=0>x", {"<size=0>x|"}},
      {"<size=-4>x", "<size=-4>x", {"<size=-4>x|"}},
      {"<size=99999>x", "<size=99999>x", {"<size=99999>x|"}},
      {"<size=>x", "<size=>x", {"<size=>x|"}},
      {"<color=#GG0000>x", "<color=#GG0000>x", {"<color=#GG0000>x|"}},
      {"<color=#FFF>x", "<color=#FFF>x", {"<color=#FFF>x|"}},
      {"<color=red>x", "<color=red>x", {"<color=red>x|"}},
      {"<B>x", "<B>x", {"<B>x|"}},
      {"<<b>>x", "<>x", {"<|", ">x|b"}},
      {"<b " + std::string(40, 'x') + ">", "<b " + std::string(40, 'x') + ">", {"<b " + std::string(40, 'x') + ">|"}},
  });
}

TEST(RichTextTest, NestingPastTheLimitIsShownAsText) {
  std::string markup;
  // One opening tag more than allowed: the last is kept as text, in the bold set by those before
  // it.
  for (int i = 0; i < vm::RichText::kMaxNesting + 1; ++i) markup += "<b>";
  markup += "x";
  ExpectParses({{markup, "<b>x", {"<b>x|b"}}});
}

TEST(RichTextTest, ALabelFollowsItsText) {
  vm::Engine engine;
  auto* label = engine.scene().CreateObject("Score").AddComponent<vm::RichTextLabel>();
  // Assigned without SetText, so the label has to notice the change when it is read.
  label->text = "<b>10</b> kills";
  EXPECT_EQ(label->plainText(), "10 kills");
  label->SetText("<i>12</i>");
  EXPECT_EQ(label->plainText(), "12");
  EXPECT_EQ(Describe(label->plainText(), label->spans()), std::vector<std::string>{"12|i"});
}

}  // namespace
