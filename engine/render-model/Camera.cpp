/*
 * Keeps a list of enabled cameras per engine and converts between world, viewport and screen
 * points. The screen conversions go through the viewport ones, which share TanHalfFov and aspect
 * with each other, while ProjectionMatrix applies the same field-of-view and near-plane limits, so
 * picking and drawing agree. The static lookups read the current engine's list, whereas enabling
 * and disabling use the engine of the camera's scene.
 */
#include "engine/render-model/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/Application.h"
#include "engine/math/Scalar.h"

namespace vm {
namespace {

// Each engine's live cameras: a camera of one engine is never another's main camera.
struct LiveCameras {
  std::vector<Camera*> cameras;
};

std::vector<Camera*>& LiveIn(Engine& engine) { return engine.GetOrCreateState<LiveCameras>().cameras; }

const std::vector<Camera*>& Live() {
  // Stands in when no engine is running, so callers get an empty list by reference instead of a
  // null check.
  static const std::vector<Camera*> kNone;
  Engine* engine = Engine::CurrentOrNull();
  return engine ? LiveIn(*engine) : kNone;
}

// A near plane at zero would make the projection's depth degenerate, so nearClip is raised to this
// wherever it is used.
constexpr float kMinNear = 1e-4f;

}  // namespace

Camera* Camera::main() {
  for (Camera* camera : Live())
    if (camera->object().CompareTag("MainCamera")) return camera;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return Live(); }

void Camera::OnEnabled() { LiveIn(object().scene().engine()).push_back(this); }

// Erasing keeps the others in order, which main() relies on to pick the first. It also invalidates
// iterators, so don't disable cameras while looping over allCameras().
void Camera::OnDisabled() { std::erase(LiveIn(object().scene().engine()), this); }

float Camera::aspect() const {
  const int h = Application::screenHeight();
  return h > 0 ? static_cast<float>(Application::screenWidth()) / static_cast<float>(h) : 1.0f;
}

// The clamp keeps the tangent above zero, since WorldToViewportPoint divides by it, and finite
// near 180 degrees.
float Camera::TanHalfFov() const { return std::tan(Clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad); }

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
  const float w = static_cast<float>(std::max(1, Application::screenWidth()));
  const float h = static_cast<float>(std::max(1, Application::screenHeight()));
  return ViewportPointToRay({screenPoint.x / w, screenPoint.y / h, 0});
}

Ray Camera::ViewportPointToRay(Vector3 viewportPoint) const {
  const float tanHalf = TanHalfFov();
  // The point on the view-space plane z = 1 that this viewport point sees.
  const Vector3 local((viewportPoint.x * 2 - 1) * tanHalf * aspect(), (viewportPoint.y * 2 - 1) * tanHalf, 1);
  const Quaternion rotation = transform().rotation();
  const float nearPlane = std::max(nearClip, kMinNear);
  // The origin scales the unnormalised local, whose z is 1, so it lies on the near plane and not
  // at a fixed distance. With a 90 degree view, aspect 1 and near 0.3, viewport (1, 0.5) starts
  // 0.3 right and 0.3 ahead.
  return {transform().position() + rotation * (local * nearPlane), Normalized(rotation * local)};
}

Vector3 Camera::WorldToViewportPoint(Vector3 worldPoint) const {
  const Vector3 local = Inverse(transform().rotation()) * (worldPoint - transform().position());
  // A point in the camera's own plane has no projection; nudging it keeps the answer finite.
  const float z = std::fabs(local.z) < 1e-6f ? (local.z < 0 ? -1e-6f : 1e-6f) : local.z;
  const float tanHalf = TanHalfFov();
  // With a 90 degree view and aspect 1, local (1, 0, 2) gives x = (1/2 + 1) * 0.5 = 0.75. Points
  // behind the camera come out mirrored, so check that z is positive before using x and y; z is
  // returned without the nudge.
  return {(local.x / (z * tanHalf * aspect()) + 1) * 0.5f, (local.y / (z * tanHalf) + 1) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
  const Vector3 v = WorldToViewportPoint(worldPoint);
  return {v.x * static_cast<float>(Application::screenWidth()), v.y * static_cast<float>(Application::screenHeight()),
          v.z};
}

glm::mat4 Camera::ViewMatrix() const {
  // The translation applies first, then the inverse rotation.
  return glm::mat4_cast(Inverse(transform().rotation())) * glm::translate(glm::mat4(1.0f), -transform().position());
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float nearPlane = std::max(nearClip, kMinNear);
  // Keeps far beyond near, as the projection divides by their difference: near 0.3 with far 0.1
  // uses 0.3003.
  const float farPlane = std::max(farClip, nearPlane * 1.001f);
  return glm::perspectiveLH_NO(Clamp(fieldOfView, 1.0f, 179.0f) * kDeg2Rad, aspect(), nearPlane, farPlane);
}

}  // namespace vm

using vm::Camera;

VM_REGISTER_COMPONENT(Camera) {
  c.Field<&Camera::fieldOfView>("fieldOfView");
  c.Field<&Camera::nearClip>("nearClip");
  c.Field<&Camera::farClip>("farClip");
  c.Field<&Camera::backgroundColor>("backgroundColor");
  c.Field<&Camera::depth>("depth");
}
