/*
 * Works out how much of a frame's time budget its work left over.
 */
#include "app/FramePacer.h"

namespace vaultmire {

double FramePacer::WaitSeconds(int targetFrameRate, bool vsync, double frameSeconds) {
  if (vsync || targetFrameRate <= 0) return 0;
  // At a target of 50, 0.015 s of work leaves 0.005 s; 0.03 s leaves none.
  const double wait = 1.0 / targetFrameRate - frameSeconds;
  return wait > 0 ? wait : 0;
}

}  // namespace vaultmire
