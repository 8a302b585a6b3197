#pragma once
// ScreenshotRunner: loads a scene, steps it in fixed 1/60 s frames to the given game time, draws
// one frame offscreen at the given size and writes it as a PNG. With --autopilot the bot plays up to
// that moment, and with --trace the run is traced as a headless one is.

#include <iosfwd>

#include "app/CommandLine.h"

namespace vaultmire {

class ScreenshotRunner {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  // 0 on success; 2 when the scene does not load or the file cannot be written; 3 when nothing
  // can draw offscreen here.
  static int Run(const CommandLine& options, std::ostream& out);

 private:
  static int Capture(const CommandLine& options, std::ostream& out);
};

}  // namespace vaultmire
