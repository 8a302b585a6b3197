#pragma once
// RouteBuilder: chains the objects sharing each start object's tag into a route, nearest first, 0.5 s
// after the level starts (so the waypoints have settled on the ground).

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vm {
class SceneObject;
class Transform;
}  // namespace vm

namespace vaultmire {

class RouteBuilder : public vm::Component {
 public:
  std::vector<vm::Ref<vm::SceneObject>> start;
  std::map<std::string, std::vector<vm::Ref<vm::Transform>>> path;

  void Initialize();
  // The route of that tag, or nullptr when there is none.
  const std::vector<vm::Ref<vm::Transform>>* GetPath(const std::string& str) const;

 protected:
  void OnFirstFrame() override;
};

}  // namespace vaultmire
