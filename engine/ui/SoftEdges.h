#pragma once
// SoftEdges: beside an Image, fades it to clear over this many reference pixels inward from each
// of its edges, so a screen-edge wash (a hit from one side) has no hard inner border. A fade of
// 0 leaves that edge sharp.

#include "engine/core/Component.h"

namespace vm {

class SoftEdges final : public Component {
 public:
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
};

}  // namespace vm
