/*
 * Turns the settings map into JSON text and back, keeping the type of each value as the name of a
 * one-member object. Format builds a tree and dumps it. Parse checks the version, then descends
 * through ParseValues and ParseValue to the parser for the type. The first error refuses the whole
 * text, so the caller never gets a half-read map.
 */
#include "engine/io/SettingsFile.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace vm {
namespace {

using nlohmann::json;
constexpr int kVersion = 1;

// Pads to eight hex digits, as ParseFloatBits accepts no other length; negative infinity gives
// 0xff800000. The ninth char of digits stays zero to end the string, since to_chars writes no
// terminator.
std::string BitsText(float value) {
  char digits[9] = {};
  std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  std::to_chars(digits, digits + 8, bits, 16);
  std::string text(digits);
  return "0x" + std::string(8 - text.size(), '0') + text;
}

json FloatJson(float value) {
  // Every finite float is exact as a double, and the digits written bring it back unchanged: 0.1f
  // becomes 0.10000000149011612.
  if (std::isfinite(value)) return static_cast<double>(value);
  return BitsText(value);
}

json ValueJson(const SettingValue& value) {
  if (const int* i = std::get_if<int>(&value)) return {{"int", *i}};
  if (const float* f = std::get_if<float>(&value)) return {{"float", FloatJson(*f)}};
  return {{"string", std::get<std::string>(value)}};
}

// The parser stores 3 as unsigned and -3 as signed, and is_number_integer is true of both, hence
// the two branches. 2147483648 and 3.0 are refused rather than wrapped or converted.
Result<int> ParseInt(const json& value) {
  if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::numeric_limits<int>::max()) {
    return static_cast<int>(value.get<std::uint64_t>());
  }
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    std::int64_t wide = value.get<std::int64_t>();
    if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max()) {
      return static_cast<int>(wide);
    }
  }
  return Error{"not an int"};
}

Result<float> ParseFloatBits(const std::string& text) {
  std::uint32_t bits = 0;
  const char* end = text.data() + text.size();
  if (text.size() != 10 || text.compare(0, 2, "0x") != 0) return Error{"not a float"};
  auto [last, failure] = std::from_chars(text.data() + 2, end, bits, 16);
  // from_chars stops at the first character that is not a hex digit, so without the test on last
  // "0x7f80zz00" would pass as 0x7f80.
  if (failure != std::errc() || last != end) return Error{"not a float"};
  return std::bit_cast<float>(bits);
}

Result<float> ParseFloat(const json& value) {
  if (value.is_string()) return ParseFloatBits(value.get<std::string>());
  if (!value.is_number()) return Error{"not a float"};
  double wide = value.get<double>();
  // Tested while still a double, because casting a value such as 1e39 to float is undefined.
  if (std::fabs(wide) > std::numeric_limits<float>::max()) return Error{"float out of range"};
  return static_cast<float>(wide);
}

Result<SettingValue> ParseValue(const json& entry) {
  // With exactly one member, begin() is valid and its key names the type; an empty object would
  // have nothing to read.
  if (!entry.is_object() || entry.size() != 1) return Error{"not a {type: value} object"};
  const std::string& type = entry.begin().key();
  const json& value = entry.begin().value();
  if (type == "string") {
    if (!value.is_string()) return Error{"not a string"};
    return SettingValue(value.get<std::string>());
  }
  if (type == "int") {
    Result<int> parsed = ParseInt(value);
    return parsed ? Result<SettingValue>(SettingValue(*parsed)) : Error{parsed.error()};
  }
  if (type == "float") {
    Result<float> parsed = ParseFloat(value);
    return parsed ? Result<SettingValue>(SettingValue(*parsed)) : Error{parsed.error()};
  }
  return Error{"unknown type '" + type + "'"};
}

Result<SettingValues> ParseValues(const json& values) {
  if (!values.is_object()) return Error{"\"values\" is not an object"};
  SettingValues parsed;
  for (const auto& [key, entry] : values.items()) {
    if (key.empty()) return Error{"an empty key"};
    Result<SettingValue> value = ParseValue(entry);
    if (!value) return Error{"key '" + key + "': " + value.error()};
    parsed.emplace(key, std::move(*value));
  }
  return parsed;
}

}  // namespace

std::string SettingsFile::Format(const SettingValues& values) {
  // Ordered, so that version stays the first member; the entries use plain json, which sorts by
  // key.
  nlohmann::ordered_json file;
  file["version"] = kVersion;
  json entries = json::object();
  for (const auto& [key, value] : values) entries[key] = ValueJson(value);
  file["values"] = std::move(entries);
  // A string with broken UTF-8 is saved with replacement characters rather than not saved at all.
  return file.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

Result<SettingValues> SettingsFile::Parse(std::span<const std::uint8_t> bytes) {
  // The last argument turns exceptions off, so bad text gives a discarded value instead.
  json file = json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (file.is_discarded()) return Error{"not valid JSON"};
  if (!file.is_object()) return Error{"not a JSON object"};
  auto version = file.find("version");
  if (version == file.end() || !version->is_number_integer() || version->get<std::int64_t>() != kVersion) {
    return Error{"no \"version\": 1"};
  }
  auto values = file.find("values");
  if (values == file.end()) return Error{"no \"values\""};
  return ParseValues(*values);
}

}  // namespace vm
