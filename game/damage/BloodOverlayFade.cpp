#include "game/damage/BloodOverlayFade.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"

namespace vaultmire {

void BloodOverlayFade::OnFirstFrame() {
  started_ = true;
  t = vm::Time::time();
  currentColor = startColor;
  const float fade = duration > 0 ? duration : 0.0f;
  object().scene().Destroy(object(), fade + kLingerSeconds);
}

void BloodOverlayFade::OnFrame() { currentColor = vm::Lerp(startColor, endColor, Progress()); }

// A duration of 0 (or one that is not a number) would divide into NaN colours.
float BloodOverlayFade::Progress() const { return duration > 0 ? (vm::Time::time() - t) / duration : 1.0f; }

// Not before its first frame: until then its start time and colour are unset.
void BloodOverlayFade::OnDrawOverlay() {
  if (started_) overlay_.DrawFullScreen(*this, fadeTexture, currentColor, kDepth);
}

}  // namespace vaultmire

using vaultmire::BloodOverlayFade;

VM_REGISTER_COMPONENT(BloodOverlayFade) {
  c.Field<&BloodOverlayFade::fadeTexture>("fadeTexture");
  c.Field<&BloodOverlayFade::startColor>("startColor");
  c.Field<&BloodOverlayFade::endColor>("endColor");
  c.Field<&BloodOverlayFade::duration>("duration");
}
