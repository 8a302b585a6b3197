#pragma once
// ControlLocator: where an on-screen control is, by its object's name. Pooled props may share a
// control's name ("Grenade"), so only live objects with a RectTransform count.

#include <optional>
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/ui/Rect.h"

namespace vm {
class Scene;
class SceneObject;
}  // namespace vm

namespace vaultmire {

class ControlLocator {
 public:
  // The first showing control of that name, or nullptr.
  static vm::SceneObject* Find(vm::Scene& scene, std::string_view name);
  // Its screen rectangle (pixels, y up), or nothing when it is not showing.
  static std::optional<vm::Rect> AreaOf(vm::Scene& scene, std::string_view name);
  // A point on the control where no other UI element would take the finger; its centre when
  // every point is covered.
  static std::optional<vm::Vector2> FreePointOn(vm::Scene& scene, std::string_view name);
};

}  // namespace vaultmire
