#pragma once
// VsyncWatch: whether a swap interval the driver accepted really paces the frames. Some drivers
// (SDL's offscreen one, some virtual displays) accept vsync and never wait, and the loop would
// then spin at thousands of frames a second. Frames persistently shorter than any display's
// refresh mean vsync is not waiting; the loop then paces itself by targetFrameRate instead.

namespace vaultmire {

class VsyncWatch {
 public:
  static constexpr double kFastestRefreshSeconds = 1.0 / 500;
  static constexpr int kFramesToDecide = 60;

  // One frame's whole time, swap included; false once vsync has shown it does not pace.
  bool Observe(double frameSeconds);
  bool pacing() const { return pacing_; }

 private:
  int fastInARow_ = 0;
  bool pacing_ = true;
};

}  // namespace vaultmire
