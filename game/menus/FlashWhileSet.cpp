/*
 * Blends an image's colour towards a glow and back for as long as an animator's bool is set,
 * working from the colour the image had when the bool came on.
 */
#include "game/menus/FlashWhileSet.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

namespace vaultmire {

void FlashWhileSet::OnFirstFrame() {
  animator_ = GetComponent<vm::Animator>();
  if (!target && object().parentObject()) target = object().parentObject()->GetComponent<vm::Image>();
}

// After the frame, so the colour the image rests at is the one its own components left.
void FlashWhileSet::OnLateFrame() {
  if (!target) return;
  const bool set = animator_ && animator_->GetBool(parameter);
  // Taken only on the frame the bool turns on; later the image already holds a blended colour, and
  // the pulse would drift towards the glow.
  if (set && !wasSet_) restColour_ = target->color;
  wasSet_ = set;
  if (!set) return;
  const float cycle = period > 0 ? std::fmod(vm::Time::time(), period) / period : 0.0f;
  // Runs 0, 1, 0 over a cycle: with a period of 1.2 the full glow comes at 0.6.
  const float glow = 0.5f - 0.5f * std::cos(cycle * 6.2831853f);
  target->color = vm::Lerp(restColour_, glowColour, glow);
}

}  // namespace vaultmire

using vaultmire::FlashWhileSet;

VM_REGISTER_COMPONENT(FlashWhileSet) {
  c.Field<&FlashWhileSet::parameter>("parameter");
  c.Field<&FlashWhileSet::target>("target");
  c.Field<&FlashWhileSet::glowColour>("glowColour");
  c.Field<&FlashWhileSet::period>("period");
}
