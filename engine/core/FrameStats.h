#pragma once
// FrameStats: where the last frame's time went, for the frame-time overlay. The engine fills in the
// frame time (the real time it was stepped by), physics (its fixed steps), game logic (the rest of
// the step) and the objects alive; whoever draws the frame fills in the draw time.

#include <cstddef>

namespace vm {

struct FrameStats {
  double frameMs = 0;
  double logicMs = 0;
  double physicsMs = 0;
  double drawMs = 0;
  std::size_t objects = 0;
  std::size_t triangles = 0;  // drawn in the scene (not the UI), all cameras
};

}  // namespace vm
