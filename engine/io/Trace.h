#pragma once
// The run trace: one JSON object per line, {"t": gameTime, "frame": n, "event": name, ...fields}.
// Tools and tests read it, so field names stay stable once written.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Result.h"

namespace vm {

struct TraceField {
  std::string_view key;
  std::variant<std::int64_t, double, bool, std::string_view> value;

  TraceField(std::string_view k, int v) : key(k), value(std::int64_t{v}) {}
  TraceField(std::string_view k, std::int64_t v) : key(k), value(v) {}
  TraceField(std::string_view k, float v) : key(k), value(double{v}) {}
  TraceField(std::string_view k, double v) : key(k), value(v) {}
  TraceField(std::string_view k, bool v) : key(k), value(v) {}
  TraceField(std::string_view k, std::string_view v) : key(k), value(v) {}
  TraceField(std::string_view k, const char* v) : key(k), value(std::string_view(v)) {}
  TraceField(std::string_view k, const std::string& v) : key(k), value(std::string_view(v)) {}
};

class Trace {
 public:
  // Where "t" and "frame" come from; the engine installs its clock.
  using ClockFn = void (*)(double& gameTime, std::int64_t& frame);
  static void SetClock(ClockFn clock);

  static Status Open(const std::string& path);
  static void Close();
  static bool IsOpen();

  // Writes one line and flushes it, so a crash loses nothing already traced. Cheap when closed.
  static void Write(std::string_view event, std::initializer_list<TraceField> fields = {});
  // For a number of fields known only at run time.
  static void Write(std::string_view event, std::span<const TraceField> fields);
};

}  // namespace vm
