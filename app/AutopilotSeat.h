#pragma once
// AutopilotSeat: seats the player bot in a run that asked for it (--autopilot), in the window and
// headless alike, unless the scene brings its own.

namespace vm {
class Engine;
}

namespace vaultmire {

class AutopilotSeat {
 public:
  // Kept across scene loads, so it plays on through restarts and the next level.
  static void Take(vm::Engine& engine);
};

}  // namespace vaultmire
