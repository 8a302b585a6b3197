#include "app/VsyncWatch.h"

namespace vaultmire {

bool VsyncWatch::Observe(double frameSeconds) {
  if (!pacing_) return false;
  // One slow frame (a hitch, a real wait for the display) starts the count again.
  fastInARow_ = frameSeconds < kFastestRefreshSeconds ? fastInARow_ + 1 : 0;
  if (fastInARow_ >= kFramesToDecide) pacing_ = false;
  return pacing_;
}

}  // namespace vaultmire
