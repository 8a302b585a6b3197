#pragma once
// RunStart: what a run asks for once its scene is loaded, in the window, headless and before a
// screenshot alike: the autopilot (--autopilot) and the rewarded video's prize (--reward).

#include "app/CommandLine.h"

namespace vm {
class Engine;
}

namespace vaultmire {

class RunStart {
 public:
  static void Apply(vm::Engine& engine, const CommandLine& options);
};

}  // namespace vaultmire
