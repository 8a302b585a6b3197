#pragma once
// The engine's log: every line goes to standard error, to the trace (when one is open) and to any
// capture a test has installed.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Standard error output can be silenced (tests, benchmarks); captures and the trace still see lines.
  static void SetEchoToStderr(bool echo);
  static int warningCount();
  static int errorCount();
  static void ResetCounts();
};

// Collects every log line written while it lives (nests; the innermost and outer ones all see lines).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  int Count(LogLevel level) const;

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};

}  // namespace vm
