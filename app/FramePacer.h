#pragma once
// FramePacer: how long the loop waits after a frame. With vsync the swap already waits for the
// display; without it a positive targetFrameRate caps the rate, and -1 (or 0) runs flat out.

namespace vaultmire {

class FramePacer {
 public:
  // Seconds to sleep after a frame that took `frameSeconds` of work.
  static double WaitSeconds(int targetFrameRate, bool vsync, double frameSeconds);
};

}  // namespace vaultmire
