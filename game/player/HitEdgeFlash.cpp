#include "game/player/HitEdgeFlash.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

namespace vaultmire {

// Routines stop when the panel is hidden, so a panel shown again gets its full time.
void HitEdgeFlash::OnEnabled() {
  if (!image_) image_ = GetComponent<vm::Image>();
  if (image_ && fullAlpha_ < 0) fullAlpha_ = image_->color.a;
  if (image_) image_->color.a = fullAlpha_;
  StartRoutine(HideLater());
}

vm::Routine HitEdgeFlash::HideLater() {
  const float start = vm::Time::time();
  co_await vm::WaitSeconds{kShowSeconds - kFadeSeconds};
  while (vm::Time::time() - start < kShowSeconds) {
    const float left = (kShowSeconds - (vm::Time::time() - start)) / kFadeSeconds;
    if (image_) image_->color.a = fullAlpha_ * (left < 0 ? 0 : left);
    co_await vm::NextFrame{};
  }
  object().SetActive(false);
}

}  // namespace vaultmire

using vaultmire::HitEdgeFlash;

VM_REGISTER_COMPONENT(HitEdgeFlash) {}
