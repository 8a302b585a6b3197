#pragma once
// Analytics: named game events with a few values ("level_won", {{"level", 3}}). Each event goes to
// the trace, to analytics.jsonl in the data folder (one JSON object a line, flushed per event so a
// crash loses none already sent) and to any added sinks. Game thread only; made by the engine
// (GetOrCreateModule<Analytics>()).
//
// Names and keys are 1 to 64 bytes without control characters; keys "t", "frame", "event" and
// "name" are taken by the trace; at most 16 values; floats are finite. Other events are refused with
// a warning.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/services/AnalyticsSink.h"

namespace vm {

class Engine;

class Analytics : public EngineModule {
 public:
  static constexpr std::size_t kMaxNameBytes = 64;
  static constexpr std::size_t kMaxKeyBytes = 64;
  static constexpr std::size_t kMaxValues = 16;
  static constexpr std::string_view kFileName = "analytics.jsonl";

  explicit Analytics(Engine& engine);
  ~Analytics() override;
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  // False when the event was refused (a warning says why).
  bool SendEvent(std::string_view name);
  bool SendEvent(std::string_view name, const AnalyticsValues& values);

  // Not owned; a sink added twice hears each event once. Remove a sink before it dies.
  void AddSink(AnalyticsSink& sink);
  void RemoveSink(AnalyticsSink& sink);

 private:
  void WriteFile(const AnalyticsEvent& event);
  bool EnsureFile();
  void OpenFile();
  void CloseFile();

  Engine& engine_;
  std::FILE* file_ = nullptr;
  std::filesystem::path fileRoot_;  // the data folder file_ is in, or failed to open in
  bool fileFailed_ = false;         // warned once; tried again when the data folder changes
  std::vector<AnalyticsSink*> sinks_;
};

}  // namespace vm
