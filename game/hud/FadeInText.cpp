#include "game/hud/FadeInText.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace vaultmire {

void FadeInText::OnFirstFrame() {
  cg = object().GetComponent<vm::CanvasGroup>();
  if (!cg) return;
  cg->alpha = 0;
  StartRoutine<&FadeInText::FadeIn>();
}

// Counted in whole steps, so the last one lands on 1 exactly and the routine ends there.
vm::Routine FadeInText::FadeIn() {
  co_await vm::WaitSeconds{delay};
  for (int step = 1; cg && step <= 20; ++step) {
    cg->alpha = std::min(1.0f, static_cast<float>(step) * kAlphaStep);
    co_await vm::WaitSeconds{timeStep};
  }
}

}  // namespace vaultmire

using vaultmire::FadeInText;

VM_REGISTER_COMPONENT(FadeInText) {
  c.Field<&FadeInText::delay>("delay");
  c.Field<&FadeInText::timeStep>("timeStep");
  c.Routine<&FadeInText::FadeIn>("FadeIn");
}
