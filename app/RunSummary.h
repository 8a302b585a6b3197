#pragma once
// RunSummary: the lines a run prints when it ends, headless or windowed: the scene, frames, game
// and wall time, objects, logged problems, and where the main camera ended up looking.

#include <iosfwd>
#include <string>

namespace vm {
class Engine;
}

namespace vaultmire {

class RunSummary {
 public:
  static void Print(std::ostream& out, const std::string& title, vm::Engine& engine, double wallSeconds);
};

}  // namespace vaultmire
