/*
 * Turns one line of event text into an AnimationEvent and tests parameter values against it. Parse
 * splits the text at spaces, checks its shape by word count and fixed words, then hands the pieces
 * to small parsers that report through Fail. The first failure ends the parse with nullopt.
 */
#include "engine/anim/AnimationEvent.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace vm {

namespace {

// The words are views into the text, which must outlive them. Runs of spaces yield no empty words,
// and a tab counts as part of a word.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::optional<float> Number(std::string_view word) {
  float value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be a number, so "1.2s" is refused. from_chars accepts "inf" and "nan",
  // hence the finite check.
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Returns false so that a caller can report and fail in one statement; a null error drops the
// message.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// "Name", "!Name", "Name>v", "Name<v", "Name=v".
bool ParseChange(std::string_view word, AnimationEvent& e, std::string* error) {
  if (!word.empty() && word[0] == '!') {
    e.test = AnimationEvent::Test::IsFalse;
    e.parameter = word.substr(1);
  } else if (const std::size_t op = word.find_first_of("<>="); op != std::string_view::npos) {
    // The first operator splits the word. "speed>=2" therefore leaves "=2" as the number and is
    // refused.
    e.test = word[op] == '>' ? AnimationEvent::Test::Above
             : word[op] == '<' ? AnimationEvent::Test::Below
                               : AnimationEvent::Test::Equals;
    e.parameter = word.substr(0, op);
    const std::optional<float> v = Number(word.substr(op + 1));
    if (!v) return Fail(error, "\"" + std::string(word) + "\" compares with no number");
    e.value = *v;
  } else {
    e.parameter = word;
  }
  // Catches a bare "!" as well as ">2".
  if (e.parameter.empty()) return Fail(error, "\"" + std::string(word) + "\" names no parameter");
  return true;
}

bool ParseSeconds(std::string_view word, float& out, const char* what, std::string* error) {
  const std::optional<float> v = Number(word);
  if (!v || *v < 0) return Fail(error, std::string(what) + " \"" + std::string(word) + "\" is not seconds of 0 or more");
  out = *v;
  return true;
}

}  // namespace

std::optional<AnimationEvent> AnimationEvent::Parse(std::string_view text, std::string* error) {
  const std::vector<std::string_view> w = Words(text);
  const bool repeats = w.size() == 7 && w[3] == "every";
  // The size is tested first, so short lists never reach the indexed words.
  if (!(w.size() == 5 || repeats) || w[1] != "at" || w[w.size() - 2] != "call") {
    Fail(error, "\"" + std::string(text) + "\" is not \"<change> at <seconds> [every <seconds>] call <Method>\"");
    return std::nullopt;
  }
  AnimationEvent e;
  if (!ParseChange(w[0], e, error) || !ParseSeconds(w[2], e.at, "at", error)) return std::nullopt;
  if (repeats) {
    if (!ParseSeconds(w[4], e.every, "every", error)) return std::nullopt;
    // In the parsed entry 0 stands for once per change, so a written 0 could not be told from no
    // period at all.
    if (e.every == 0) {
      Fail(error, "every 0 would call it without end");
      return std::nullopt;
    }
  }
  e.method = w.back();
  return e;
}

bool AnimationEvent::HoldsFor(const AnimatorParameter& p) const {
  // A trigger can satisfy IsTrue but not IsFalse, which takes a bool alone.
  const bool flag = p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger;
  const bool number = p.type == AnimatorParameterType::Float || p.type == AnimatorParameterType::Int;
  const float v = p.type == AnimatorParameterType::Int ? static_cast<float>(p.intValue) : p.floatValue;
  switch (test) {
    case Test::IsTrue: return flag && p.boolValue;
    case Test::IsFalse: return p.type == AnimatorParameterType::Bool && !p.boolValue;
    case Test::Above: return number && v > value;
    case Test::Below: return number && v < value;
    // An exact comparison, with no tolerance for rounded floats.
    case Test::Equals: return number && v == value;
  }
  return false;
}

}  // namespace vm
