#pragma once
// AnalyticsValue: one value of an analytics event, an int, float, string or bool. Literals pick the
// obvious kind: 3 is an int, 2.5 a float, "forest" a string.

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace vm {

class AnalyticsValue {
 public:
  using Variant = std::variant<int, float, std::string, bool>;

  AnalyticsValue(int value) : value_(value) {}
  AnalyticsValue(float value) : value_(value) {}
  AnalyticsValue(double value) : value_(static_cast<float>(value)) {}
  AnalyticsValue(bool value) : value_(value) {}
  AnalyticsValue(const char* value) : value_(std::string(value)) {}
  AnalyticsValue(std::string value) : value_(std::move(value)) {}
  AnalyticsValue(std::string_view value) : value_(std::string(value)) {}

  const Variant& value() const { return value_; }
  bool operator==(const AnalyticsValue&) const = default;

 private:
  Variant value_;
};

}  // namespace vm
