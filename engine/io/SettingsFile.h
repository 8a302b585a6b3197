#pragma once
// The on-disk form of the settings store:
//   {"version": 1, "values": {"key": {"int": 3}, "k2": {"float": 0.5}, "k3": {"string": "x"}}}
// Finite floats are written as numbers with enough digits to come back bit-exact; infinities and
// NaNs, which JSON has no number for, as their bit pattern ("0x7f800000").

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <variant>

#include "engine/core/Result.h"

namespace vm {

using SettingValue = std::variant<int, float, std::string>;
using SettingValues = std::map<std::string, SettingValue, std::less<>>;

class SettingsFile {
 public:
  static std::string Format(const SettingValues& values);
  // An Error says what is wrong with the text; the caller decides what to do with the file.
  static Result<SettingValues> Parse(std::span<const std::uint8_t> bytes);
};

}  // namespace vm
