#pragma once
// StaticBatching: marks a level's scenery as combined, so the renderer may merge it into few draws.

namespace vm {

class Transform;

class StaticBatching {
 public:
  // Marks every MeshRenderer on root and its descendants (inactive ones too) as static-batched and
  // returns how many were newly marked. Skinned renderers are left alone.
  static int Combine(Transform& root);
};

}  // namespace vm
