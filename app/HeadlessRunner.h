#pragma once
// Runs a scene without a window: fixed 1/60 s frames for a span of real (unscaled) time, so a run
// with a seed repeats exactly. Prints a one-screen summary.

#include <iosfwd>

#include "app/CommandLine.h"

namespace vaultmire {

class HeadlessRunner {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  static constexpr int kExitErrorLogged = 3;  // the run went through but logged an error
  // 0 on success, 2 when the scene cannot be loaded or the trace cannot be opened.
  static int Run(const CommandLine& options, std::ostream& out);
};

}  // namespace vaultmire
