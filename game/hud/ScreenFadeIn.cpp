/*
 * Starts the clock and books the object's removal on the first frame, works out the tint on each
 * physics step and draws it on each overlay pass. currentColor carries the tint from the step to
 * the draw.
 */
#include "game/hud/ScreenFadeIn.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"

namespace vaultmire {

void ScreenFadeIn::OnFirstFrame() {
  t = vm::Time::time();
  currentColor = startColor;
  object().scene().Destroy(object(), duration + 1);
}

void ScreenFadeIn::OnPhysicsStep() {
  // A duration of zero or less is over at once.
  const float share = duration > 0 ? std::clamp((vm::Time::time() - t) / duration, 0.0f, 1.0f) : 1.0f;
  // With a duration of 3, 1.5 s in gives a share of 0.5, halfway between the two colours.
  currentColor = vm::Lerp(startColor, endColor, share);
}

void ScreenFadeIn::OnDrawOverlay() { overlay_.DrawFullScreen(*this, fadeTexture, currentColor, kDepth); }

}  // namespace vaultmire

using vaultmire::ScreenFadeIn;

VM_REGISTER_COMPONENT(ScreenFadeIn) {
  c.Field<&ScreenFadeIn::fadeTexture>("fadeTexture");
  c.Field<&ScreenFadeIn::startColor>("startColor");
  c.Field<&ScreenFadeIn::endColor>("endColor");
  c.Field<&ScreenFadeIn::duration>("duration");
}
