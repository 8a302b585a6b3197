#pragma once
// RunStart: what a headless or screenshot run asks for once its scene is loaded: the autopilot
// (--autopilot) and the rewarded video's prize (--reward), so both runs play the same.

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
