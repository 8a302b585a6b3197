/*
 * Works out how a UI layer maps to the screen and enters the canvas in the draw list and the event
 * system for as long as it is enabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/render-model/Drawables.h"
#include "engine/ui/UiEventSystem.h"

namespace vm {

float Canvas::scaleFactor() const {
  const float reference = std::min(referenceResolution.x, referenceResolution.y);
  const float screen = static_cast<float>(std::min(Screen::width(), Screen::height()));
  // A reference resolution from a broken file must not turn every rectangle into NaN.
  if (!(reference > 0) || !std::isfinite(reference) || !(screen > 0)) return 1.0f;
  // A 1280x720 reference on a 2400x1080 screen gives 1080 / 720 = 1.5, and the same when the
  // screen is turned; size() is then 1600x720.
  return screen / reference;
}

Vector2 Canvas::size() const {
  const float scale = scaleFactor();
  return {static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale};
}

void Canvas::OnEnabled() {
  Engine& engine = object().scene().engine();
  Drawables::Of(engine).canvases.Add(*this, drawEntry_);
  engine.GetOrCreateModule<UiEventSystem>().AddCanvas(*this);
}

void Canvas::OnDisabled() {
  drawEntry_.Leave();
  // Looks the module up without creating it, so a canvas leaving late does not bring a new event
  // system to life.
  if (auto* events = object().scene().engine().FindModule<UiEventSystem>()) events->RemoveCanvas(*this);
}

VM_REGISTER_COMPONENT(Canvas) {
  c.Field<&Canvas::referenceResolution>("referenceResolution");
  c.Field<&Canvas::sortingOrder>("sortingOrder");
  c.Field<&Canvas::keyboardNavigation>("keyboardNavigation");
}

}  // namespace vm
