#pragma once
// LayoutQueue: the layout groups enabled since the last frame's late pass. A group lays out when
// it is enabled and checks itself in each OnLateFrame, but what hooks or the loader's caller change
// in between (a child resized or added before the first frame) would be read stale by whatever
// reads rectangles first: the renderer drawing right after a load, or the first pointer. They call
// Flush, which lays out again the queued groups whose children changed. The queue empties after
// each frame's late pass, so steady play pays nothing.

#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"

namespace vm {

class Engine;
class VerticalLayoutGroup;

class LayoutQueue final : public EngineModule {
 public:
  explicit LayoutQueue(Engine&) {}

  void Add(VerticalLayoutGroup& group);
  void Flush();
  bool empty() const { return pending_.empty(); }

  void OnDraw() override { pending_.clear(); }  // every queued group has just checked itself
  void OnSceneUnloaded() override { pending_.clear(); }

 private:
  std::vector<Ref<VerticalLayoutGroup>> pending_;
};

}  // namespace vm
