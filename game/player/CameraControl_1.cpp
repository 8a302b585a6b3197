/*
 * Makes the view drift while the scope is on. OnFirstFrame settles the amplitude from the physical
 * screen size, and OnLateFrame turns the camera by a small noise-driven step.
 */
#include "game/player/CameraControl_1.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/io/Application.h"
#include "engine/math/PerlinNoise.h"
#include "engine/time/Time.h"

namespace vaultmire {

float CameraControl_1::BaseFor(float inches) {
  if (inches <= 6.5f) return 2.0f;
  if (inches <= 9.5f) return 1.5f;
  return 1.0f;
}

void CameraControl_1::OnFirstFrame() {
  const float dpi = vm::Application::screenDpi();
  const float w = static_cast<float>(vm::Application::screenWidth());
  const float h = static_cast<float>(vm::Application::screenHeight());
  // An unknown density reads as a phone rather than as an endless screen.
  float base = dpi > 0 ? BaseFor(std::sqrt(w * w + h * h) / dpi) : BaseFor(0);
  // A 1920 by 1080 screen at 400 dpi has a diagonal of about 5.5 inches, so base is 2.0 unless a
  // positive perlinPub replaces it.
  if (perlinPub > 0) base = perlinPub;
  perlin = base * kSwayFactor;
}

void CameraControl_1::OnLateFrame() {
  if (!scopeOn) return;
  const float t = vm::Time::time();
  const float dt = vm::Time::deltaTime();
  // Subtracting the centre lets the noise push both ways, and sampling along different axes keeps
  // x and y from moving in step.
  shake.x = (vm::PerlinNoise(t, 0) - kNoiseCentre) * perlin * dt;
  shake.y = (vm::PerlinNoise(0, t) - kNoiseCentre) * perlin * dt;
  shake.z = 0;
  transform().Rotate(shake);
}

}  // namespace vaultmire

using vaultmire::CameraControl_1;

VM_REGISTER_COMPONENT(CameraControl_1) {
  c.Field<&CameraControl_1::perlin>("perlin");
  c.Field<&CameraControl_1::perlinPub>("perlinPub");
}
