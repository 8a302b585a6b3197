#pragma once
// Camera: a perspective view from its object's pose, looking along +Z with +Y up. Screen points
// are pixels from the bottom-left corner of Application's screen; viewport points are the same
// as fractions 0..1. A point's z, going either way, is its distance in front of the camera.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render-model/Ray.h"

namespace vm {

class Camera : public Component {
 public:
  // What a camera clears to unless told otherwise; also what shows where no camera looks.
  static constexpr Color kDefaultBackground{0.19f, 0.3f, 0.47f, 1};

  float fieldOfView = 60;  // vertical, degrees; used clamped to 1..179
  float nearClip = 0.3f;
  float farClip = 1000;
  Color backgroundColor = kDefaultBackground;
  float depth = 0;  // cameras draw in rising depth order

  // The running engine's first live camera (in the order they became live) on an object tagged
  // "MainCamera", or nullptr.
  static Camera* main();
  // Every live camera of the running engine, in the order they became live.
  static const std::vector<Camera*>& allCameras();

  float aspect() const;  // screen width over height
  Ray ScreenPointToRay(Vector3 screenPoint) const;      // z is ignored; the ray starts on the near plane
  Ray ViewportPointToRay(Vector3 viewportPoint) const;
  Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
  Vector3 WorldToViewportPoint(Vector3 worldPoint) const;

  // For the renderer: world to view space (scale ignored), and view space to clip space with depth
  // -1..1 between the clip planes.
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  float TanHalfFov() const;
};

}  // namespace vm
