#pragma once
// Whole-scene runs fail on an unknown name in a call or message, but for the names the game calls
// on purpose before any component has them: a misspelt scene binding, message or call by name does
// nothing but log a warning, so only a run that reads the log catches it.

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Log.h"

namespace vaultmire::test {

// Names the game calls on purpose before any component has them; none at present.
inline const std::set<std::string, std::less<>> kUnknownNamesExpected = {};

// The unknown-name warnings among `lines` whose name is not expected, as written.
inline std::vector<std::string> UnexpectedUnknownNames(const std::vector<std::string>& lines) {
  static const std::regex warning(R"re(unknown name "(.*)" in a call or message on .+)re");
  std::vector<std::string> unexpected;
  for (const std::string& line : lines) {
    std::smatch match;
    if (std::regex_search(line, match, warning) && !kUnknownNamesExpected.contains(match[1].str()))
      unexpected.push_back(line);
  }
  return unexpected;
}

// From a program's output, one log line a line.
inline std::vector<std::string> UnexpectedUnknownNames(std::string_view output) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(output)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return UnexpectedUnknownNames(lines);
}

inline std::vector<std::string> UnexpectedUnknownNames(const vm::LogCapture& log) {
  std::vector<std::string> lines;
  for (const vm::LogLine& line : log.lines()) lines.push_back(line.text);
  return UnexpectedUnknownNames(lines);
}

}  // namespace vaultmire::test
