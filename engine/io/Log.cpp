/*
 * Takes each line through four steps in Write: count it, echo it to stderr, copy it to the live
 * captures and pass it to Trace. The counts and the capture list are shared by the whole process.
 * Turning the echo off silences only stderr; the other three steps still run.
 */
#include "engine/io/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/io/Trace.h"

namespace vm {
namespace {

struct LogState {
  bool echo = true;
  int warnings = 0;
  int errors = 0;
  // Not owned: a LogCapture adds itself when constructed and takes itself out when destroyed, so
  // several can listen at once.
  std::vector<LogCapture*> captures;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  // Reached by a level the switch does not list.
  return "info";
}

void CountLine(LogLevel level) {
  if (level == LogLevel::Warning) ++State().warnings;
  if (level == LogLevel::Error) ++State().errors;
}

void Echo(LogLevel level, std::string_view text) {
  if (!State().echo) return;
  // The precision bounds the print, since a string_view need not end in a NUL.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  CountLine(level);
  Echo(level, text);
  for (LogCapture* capture : State().captures) capture->lines_.push_back({level, std::string(text)});
  Trace::Write("log", {{"level", LevelName(level)}, {"text", text}});
}

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }
int Log::warningCount() { return State().warnings; }
int Log::errorCount() { return State().errors; }

void Log::ResetCounts() {
  State().warnings = 0;
  State().errors = 0;
}

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() { std::erase(State().captures, this); }

// A case-sensitive search within single lines, so text split over two log calls is not found.
bool LogCapture::Contains(std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& line) { return line.text.find(fragment) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& line) { return line.level == level; }));
}

}  // namespace vm
