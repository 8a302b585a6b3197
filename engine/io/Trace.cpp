#include "engine/io/Trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <type_traits>

namespace vm {
namespace {

struct TraceState {
  std::FILE* file = nullptr;
  std::string path;
  Trace::ClockFn clock = nullptr;
};

TraceState& State() {
  static TraceState state;
  return state;
}

nlohmann::ordered_json ToJson(const TraceField& field) {
  return std::visit(
      [](const auto& value) -> nlohmann::ordered_json {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string_view>) {
          return std::string(value);
        } else {
          return value;
        }
      },
      field.value);
}

std::string FormatLine(std::string_view event, std::span<const TraceField> fields) {
  double gameTime = 0.0;
  std::int64_t frame = 0;
  if (State().clock) State().clock(gameTime, frame);
  nlohmann::ordered_json line;
  line["t"] = gameTime;
  line["frame"] = frame;
  line["event"] = std::string(event);
  // emplace keeps the first value of a key, so a field can never overwrite t/frame/event.
  for (const TraceField& field : fields) line.emplace(std::string(field.key), ToJson(field));
  // Log text may hold broken UTF-8 from outside input; a replaced character beats a lost line.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

void Trace::SetClock(ClockFn clock) { State().clock = clock; }

Status Trace::Open(const std::string& path) {
  Close();
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return Error{"cannot open trace file " + path + ": " + std::strerror(errno)};
  State().file = file;
  State().path = path;
  return Status::Ok();
}

void Trace::Close() {
  if (!State().file) return;
  std::fclose(State().file);
  State().file = nullptr;
}

bool Trace::IsOpen() { return State().file != nullptr; }

void Trace::Write(std::string_view event, std::initializer_list<TraceField> fields) {
  Write(event, std::span<const TraceField>(fields.begin(), fields.size()));
}

void Trace::Write(std::string_view event, std::span<const TraceField> fields) {
  if (!State().file) return;
  std::string line = FormatLine(event, fields);
  line += '\n';
  bool written = std::fwrite(line.data(), 1, line.size(), State().file) == line.size();
  if (written && std::fflush(State().file) == 0) return;
  // Not through Log: the log writes to the trace, and this one is broken.
  std::fprintf(stderr, "[error] trace file %s stopped: %s\n", State().path.c_str(), std::strerror(errno));
  Close();
}

}  // namespace vm
