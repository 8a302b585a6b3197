#pragma once
// FrameStatsAverage: the frame-time overlay's figures as the mean of the last half second of
// frames, so they read steadily instead of flickering frame by frame. The objects and triangle counts are the
// latest frame's. A fixed ring: past kMaxFrames frames (faster than about 500 fps) the window
// shortens to that many frames.

#include <array>
#include <cstddef>

#include "engine/core/FrameStats.h"

namespace vm::render {

class FrameStatsAverage {
 public:
  static constexpr double kWindowMs = 500;
  static constexpr std::size_t kMaxFrames = 256;

  void Add(const FrameStats& frame);
  // Zeros before the first frame.
  FrameStats Mean() const;

 private:
  void DropOldest();

  std::array<FrameStats, kMaxFrames> frames_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  FrameStats sum_{};
  std::size_t latestObjects_ = 0;
  std::size_t latestTriangles_ = 0;
};

}  // namespace vm::render
