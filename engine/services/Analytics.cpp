/*
 * Checks a game event, stamps it with the engine's clock and passes it to the trace, then the
 * file, then the sinks. Nothing is written until the whole event has passed its checks. The file
 * opens lazily on the first accepted event and is looked at again on each later one, because the
 * data folder may change. A failed open or write sets fileFailed_, which stops file output for
 * that folder while the trace and sinks carry on.
 */
#include "engine/services/Analytics.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/io/DataDir.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"

namespace vm {
namespace {

// In the trace an event's values sit beside its own fields, so these keys would clash there; in
// the file they are nested under "values".
constexpr std::string_view kReservedKeys[] = {"t", "frame", "event", "name"};

bool HasControl(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 text
    // would be refused as control characters.
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

// Limits count bytes, not characters. The message quotes no more than maxBytes of an overlong
// label, which keeps the warning short.
Status CheckLabel(std::string_view what, std::string_view text, std::size_t maxBytes) {
  if (text.empty()) return Error{std::string(what) + " is empty"};
  if (text.size() > maxBytes)
    return Error{std::string(what) + " '" + std::string(text.substr(0, maxBytes)) + "...' is longer than " +
                 std::to_string(maxBytes) + " bytes"};
  if (HasControl(text)) return Error{std::string(what) + " has a control character"};
  return Status::Ok();
}

Status CheckValue(const std::string& key, const AnalyticsValue& value) {
  if (Status valid = CheckLabel("value key", key, Analytics::kMaxKeyBytes); !valid) return valid;
  if (std::find(std::begin(kReservedKeys), std::end(kReservedKeys), key) != std::end(kReservedKeys))
    return Error{"value key '" + key + "' is reserved"};
  // JSON has no form for NaN or infinity, so they are stopped here.
  if (const float* f = std::get_if<float>(&value.value()); f && !std::isfinite(*f))
    return Error{"value '" + key + "' is not a finite number"};
  return Status::Ok();
}

// Stops at the first problem, so a refused event gives a single reason. Sixteen values pass and
// seventeen do not.
Status CheckEvent(std::string_view name, const AnalyticsValues& values) {
  if (Status valid = CheckLabel("event name", name, Analytics::kMaxNameBytes); !valid) return valid;
  if (values.size() > Analytics::kMaxValues)
    return Error{"event has " + std::to_string(values.size()) + " values, more than " +
                 std::to_string(Analytics::kMaxValues)};
  for (const auto& [key, value] : values)
    if (Status valid = CheckValue(key, value); !valid) return valid;
  return Status::Ok();
}

// The double that prints as the float's shortest form: 0.1f is written 0.1, not 0.10000000149.
double Widen(float value) {
  char text[32];
  // to_chars writes no terminator, so one byte is held back for the one strtod needs.
  auto [end, error] = std::to_chars(text, text + sizeof text - 1, value);
  if (error != std::errc()) return value;
  *end = '\0';
  return std::strtod(text, nullptr);
}

// Floats go through Widen and the other kinds pass unchanged; FormatLine does the same, so both
// outputs show the same number.
TraceField ToTraceField(const std::string& key, const AnalyticsValue& value) {
  return std::visit(
      [&key](const auto& v) -> TraceField {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) return TraceField(key, Widen(v));
        else return TraceField(key, v);
      },
      value.value());
}

void WriteTrace(const AnalyticsEvent& event) {
  // Skips building the fields when no trace is open.
  if (!Trace::IsOpen()) return;
  std::vector<TraceField> fields;
  fields.reserve(event.values.size() + 1);
  fields.emplace_back("name", event.name);
  for (const auto& [key, value] : event.values) fields.push_back(ToTraceField(key, value));
  Trace::Write("analytics", fields);
}

// The ordered JSON type keeps insertion order, giving lines such as
// {"t":12.5,"frame":750,"name":"level_won","values":{"level":3}}. Line breaks inside string values
// are escaped by dump, so an event stays on one line.
std::string FormatLine(const AnalyticsEvent& event) {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [key, value] : event.values) {
    std::visit(
        [&](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) values[key] = Widen(v);
          else values[key] = v;
        },
        value.value());
  }
  nlohmann::ordered_json line;
  line["t"] = event.gameTime;
  line["frame"] = event.frame;
  line["name"] = event.name;
  line["values"] = std::move(values);
  // Strings may hold broken UTF-8; a replaced character beats a lost event.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}

// A crash in the middle of a line leaves it unfinished; the next event starts a line of its own.
void EndUnfinishedLine(std::FILE* file) {
  // On an empty file the seek to one byte before the end fails, and no stray newline is added.
  if (std::fseek(file, -1, SEEK_END) == 0 && std::fgetc(file) != '\n') std::fputc('\n', file);
  std::fseek(file, 0, SEEK_END);
}

}  // namespace

Analytics::Analytics(Engine& engine) : engine_(engine) {}

Analytics::~Analytics() { CloseFile(); }

bool Analytics::SendEvent(std::string_view name) { return SendEvent(name, {}); }

bool Analytics::SendEvent(std::string_view name, const AnalyticsValues& values) {
  if (Status valid = CheckEvent(name, values); !valid) {
    Log::Warning("analytics event refused: " + valid.error());
    return false;
  }
  // The time and frame are taken once, so the trace, file and sinks all receive the same event.
  const AnalyticsEvent event{std::string(name), values, engine_.clock().time, engine_.clock().frameCount};
  WriteTrace(event);
  WriteFile(event);
  // A copy, so a sink may remove itself or another while hearing the event.
  const std::vector<AnalyticsSink*> sinks = sinks_;
  // Looks each sink up again in the live list, because an earlier sink may have removed it and it
  // may no longer exist. A sink added during this loop hears the next event first.
  for (AnalyticsSink* sink : sinks)
    if (std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end()) sink->OnEvent(event);
  return true;
}

void Analytics::AddSink(AnalyticsSink& sink) {
  if (std::find(sinks_.begin(), sinks_.end(), &sink) == sinks_.end()) sinks_.push_back(&sink);
}

void Analytics::RemoveSink(AnalyticsSink& sink) { std::erase(sinks_, &sink); }

void Analytics::WriteFile(const AnalyticsEvent& event) {
  if (!EnsureFile()) return;
  const std::string line = FormatLine(event);
  // The flush is part of the success test, since buffered data may fail to reach the file only
  // then.
  if (std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fflush(file_) == 0) return;
  // The reason is read before CloseFile, because fclose can overwrite errno.
  Log::Warning("analytics file " + fileRoot_.string() + "/" + std::string(kFileName) +
               " stopped: " + std::strerror(errno));
  CloseFile();
  fileFailed_ = true;
}

// Returns whether there is a file to write to. A changed data folder closes the old file and
// clears the failure mark; with the folder unchanged, a failure is not retried, which avoids a
// warning on every event.
bool Analytics::EnsureFile() {
  std::filesystem::path root = DataDir::Root();
  if (root != fileRoot_) {
    CloseFile();
    fileRoot_ = std::move(root);
    fileFailed_ = false;
  }
  if (!file_ && !fileFailed_) OpenFile();
  return file_ != nullptr;
}

void Analytics::OpenFile() {
  Result<std::filesystem::path> path = DataDir::PathOf(kFileName);
  // Append mode puts writes at the end, the plus allows the last byte to be read back, and binary
  // mode keeps byte offsets exact.
  if (path) file_ = std::fopen(path->c_str(), "a+b");
  if (!file_) {
    fileFailed_ = true;
    const std::string reason = path ? path->string() + ": " + std::strerror(errno) : path.error();
    Log::Warning("analytics events are not saved: " + reason);
    return;
  }
  EndUnfinishedLine(file_);
}

// Resetting the pointer makes a second call do nothing, as when the destructor runs after a failed
// write.
void Analytics::CloseFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace vm
