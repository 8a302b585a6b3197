/*
 * Keeps a ring of recent frames with running sums of their times, so Mean divides totals and never
 * walks the ring.
 */
#include "render/FrameStatsAverage.h"

namespace vm::render {

// At a steady 16 ms the window settles at 32 frames: 512 ms in all, but 496 without the oldest.
void FrameStatsAverage::Add(const FrameStats& frame) {
  // In a full ring the next slot is the oldest frame's, so its times must leave the sums before it
  // is overwritten.
  if (count_ == kMaxFrames) DropOldest();
  frames_[(first_ + count_) % kMaxFrames] = frame;
  ++count_;
  sum_.frameMs += frame.frameMs;
  sum_.logicMs += frame.logicMs;
  sum_.physicsMs += frame.physicsMs;
  sum_.drawMs += frame.drawMs;
  latestObjects_ = frame.objects;
  latestTriangles_ = frame.triangles;
  // The newest frames that still cover the window; a single long frame covers it alone.
  while (sum_.frameMs - frames_[first_].frameMs >= kWindowMs) DropOldest();
}

void FrameStatsAverage::DropOldest() {
  const FrameStats& oldest = frames_[first_];
  sum_.frameMs -= oldest.frameMs;
  sum_.logicMs -= oldest.logicMs;
  sum_.physicsMs -= oldest.physicsMs;
  sum_.drawMs -= oldest.drawMs;
  first_ = (first_ + 1) % kMaxFrames;
  --count_;
}

FrameStats FrameStatsAverage::Mean() const {
  if (count_ == 0) return {};
  const double n = static_cast<double>(count_);
  return {sum_.frameMs / n, sum_.logicMs / n, sum_.physicsMs / n, sum_.drawMs / n, latestObjects_, latestTriangles_};
}

}  // namespace vm::render
