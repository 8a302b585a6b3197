#pragma once
// Opens the trace in a fresh folder for one test and reads back what was written, as JSON.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/Trace.h"
#include "tests/engine/io/TempFolder.h"

namespace vm::test {

class TraceLines {
 public:
  TraceLines() { open_ = Trace::Open(file_.string()).ok(); }
  ~TraceLines() { Trace::Close(); }
  bool open() const { return open_; }

  // Every line so far whose event is `event`.
  std::vector<nlohmann::json> Events(const std::string& event) const {
    std::istringstream in(io_test::TempFolder::ReadBytes(file_));
    std::vector<nlohmann::json> found;
    for (std::string line; std::getline(in, line);) {
      nlohmann::json parsed = nlohmann::json::parse(line);
      if (parsed["event"] == event) found.push_back(parsed);
    }
    return found;
  }

 private:
  io_test::TempFolder folder_;
  std::filesystem::path file_ = folder_ / "run.trace";
  bool open_ = false;
};

}  // namespace vm::test
