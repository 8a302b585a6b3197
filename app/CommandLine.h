#pragma once
// The arguments of the vaultmire executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/io/Application.h"

namespace vaultmire {

// A button to press during a headless run, so a run can pause, resume, restart and go on.
struct ScheduledPress {
  std::string button;  // an object path or name whose object carries a vm::Button
  double seconds = 0;  // of run time (unscaled) after the start
};

struct CommandLine {
  bool headless = false;
  bool help = false;
  static constexpr const char* kWindowScene = "MAIN";  // the window's scene without --scene: the menu
  static constexpr const char* kAutopilotWindowScene = "practice";  // the same with --autopilot: a bot has no use for a menu
  std::string scene = "demo";
  double seconds = 10;
  bool secondsGiven = false;  // a window runs until closed unless --seconds bounds it
  std::uint64_t seed = 1;
  std::string dataDir;
  std::string tracePath;
  std::string contentDir;
  std::optional<vm::ScreenSize> screen;
  std::vector<ScheduledPress> presses;  // in the order given
  bool autopilot = false;               // a bot plays through the on-screen controls
  bool reward = false;                  // the rewarded video's prize (the air strike) is granted at the start
  std::string screenshotPath;           // set: draw one frame offscreen into this PNG and exit
  double screenshotAt = 0;              // game seconds stepped before the screenshot
  vm::ScreenSize screenshotSize{1280, 720, 0};  // dpi 0: keep the current one

  // Reads the arguments; --help (or -h) sets `help`, whatever else is given.
  static vm::Result<CommandLine> Parse(const std::vector<std::string>& args);
  // --help's text, and the usage shown with an error: from the options Parse reads.
  static std::string Help();
  static std::string Usage();
  // What every run does first: the data folder, the settings store there, the random seed.
  void OpenStores() const;
};

}  // namespace vaultmire
