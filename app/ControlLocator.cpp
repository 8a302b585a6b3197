/*
 * Resolves a name to a showing object, that object to its screen rectangle, and the rectangle to a
 * point a finger can land on. Each call searches the scene anew, so callers need not worry about a
 * control that moved or was hidden since the last one.
 */
#include "app/ControlLocator.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace vaultmire {

vm::SceneObject* ControlLocator::Find(vm::Scene& scene, std::string_view name) {
  for (vm::RectTransform* rect : scene.FindComponents<vm::RectTransform>(false))
    if (rect->object().name() == name && rect->object().activeInHierarchy()) return &rect->object();
  return nullptr;
}

std::optional<vm::Rect> ControlLocator::AreaOf(vm::Scene& scene, std::string_view name) {
  vm::SceneObject* control = Find(scene, name);
  if (!control) return std::nullopt;
  return vm::RectTransform::ScreenAreaOf(*control);
}

std::optional<vm::Vector2> ControlLocator::FreePointOn(vm::Scene& scene, std::string_view name) {
  const std::optional<vm::Rect> area = AreaOf(scene, name);
  if (!area) return std::nullopt;
  const vm::UiEventSystem* ui = scene.engine().FindModule<vm::UiEventSystem>();
  // With no UI event system there is nothing to ask what lies on top, so the centre has to do.
  if (!ui) return area->center();
  // From the middle outwards, so the finger has room to travel before it meets an edge.
  constexpr int kSteps = 8;
  // Each ring walks its whole square, inner points included; the repeats cost time but cannot
  // change the answer.
  for (int ring = 0; ring <= kSteps / 2; ++ring)
    for (int i = -ring; i <= ring; ++i)
      for (int j = -ring; j <= ring; ++j) {
        // Offsets are ninths of the rectangle: on the last ring, 4, a control 90 pixels wide is
        // tried up to 40 pixels from its centre, short of the edge at 45.
        const vm::Vector2 p = area->center() + vm::Vector2(area->width * i, area->height * j) / (kSteps + 1.0f);
        if (area->Contains(p) && ui->ElementAt(p) == nullptr) return p;
      }
  return area->center();
}

}  // namespace vaultmire
