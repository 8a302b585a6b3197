/*
 * Rotates its object by a little noise in each late frame while scopeOn is set. The first frame
 * derives swayStrength from the screen diagonal, or from swayStrengthSetting when that is above 0.
 */
#include "game/player/ScopeSway.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/io/Application.h"
#include "engine/math/PerlinNoise.h"
#include "engine/time/Time.h"

namespace vaultmire {

float ScopeSway::BaseFor(float inches) {
  if (inches <= 6.5f) return 2.0f;
  if (inches <= 9.5f) return 1.5f;
  return 1.0f;
}

void ScopeSway::OnFirstFrame() {
  const float dpi = vm::Application::screenDpi();
  const float w = static_cast<float>(vm::Application::screenWidth());
  const float h = static_cast<float>(vm::Application::screenHeight());
  // An unknown density reads as a phone rather than as an endless screen.
  float base = dpi > 0 ? BaseFor(std::sqrt(w * w + h * h) / dpi) : BaseFor(0);
  if (swayStrengthSetting > 0) base = swayStrengthSetting;
  // Overwrites swayStrength, so any scaling done before the first frame is lost. A 1920 by 1080
  // screen at 400 dpi is about 5.5 inches: base 2, strength 7.
  swayStrength = base * kSwayFactor;
}

void ScopeSway::OnLateFrame() {
  if (!scopeOn) return;
  const float t = vm::Time::time();
  const float dt = vm::Time::deltaTime();
  // Time runs along a different noise axis for x and y, so the two do not move in step.
  shake.x = (vm::PerlinNoise(t, 0) - kNoiseCentre) * swayStrength * dt;
  shake.y = (vm::PerlinNoise(0, t) - kNoiseCentre) * swayStrength * dt;
  shake.z = 0;
  transform().Rotate(shake);
}

}  // namespace vaultmire

using vaultmire::ScopeSway;

VM_REGISTER_COMPONENT(ScopeSway) {
  c.Field<&ScopeSway::swayStrength>("swayStrength");
  c.Field<&ScopeSway::swayStrengthSetting>("swayStrengthSetting");
}
