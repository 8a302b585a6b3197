#pragma once
// The arguments of the vaultmire executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/io/Application.h"

namespace vaultmire {

struct CommandLine {
  bool headless = false;
  bool help = false;
  std::string scene = "demo";
  double seconds = 10;
  std::uint64_t seed = 1;
  std::string dataDir;
  std::string tracePath;
  std::string contentDir;
  std::optional<vm::ScreenSize> screen;

  static vm::Result<CommandLine> Parse(const std::vector<std::string>& args);
  static const char* Usage();
};

}  // namespace vaultmire
