#pragma once
// MeshRenderer: draws a rigid mesh at its object's pose. Level scenery may be combined by
// StaticBatching, after which the renderer may merge it and no longer follow its transform.

#include "engine/render-model/MeshRendererBase.h"

namespace vm {

class MeshRenderer : public MeshRendererBase {
 public:
  bool isStaticBatched() const { return staticBatched_; }

 private:
  friend class StaticBatching;
  bool staticBatched_ = false;
};

}  // namespace vm
