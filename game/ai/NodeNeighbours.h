#pragma once
// NodeNeighbours: on its first frame, lists the other nodes within `radius` that this node sees
// through every layer; a placement aid for level designers.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vm {
class SceneObject;
class Transform;
}  // namespace vm

namespace vaultmire {

class NodeNeighbours : public vm::Component {
 public:
  float radius = 35;
  std::vector<vm::Ref<vm::Transform>> closest;
  std::vector<vm::Ref<vm::SceneObject>> nodes;

 protected:
  void OnFirstFrame() override;
};

}  // namespace vaultmire
