#include "game/hud/RadarDot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Lookup.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/Trace.h"
#include "engine/render-model/Camera.h"
#include "engine/ui/RectTransform.h"

namespace vaultmire {

namespace {

// On the radar's rim straight above its centre: its height is the radar's radius.
constexpr vm::SceneLookup<vm::RectTransform> kMark{"mark"};

vm::Transform* MainCameraTransform() {
  vm::Camera* camera = vm::Camera::main();
  return camera ? &camera->transform() : nullptr;
}

}  // namespace

void RadarDot::Initialize() {
  rectTrans = object().GetComponent<vm::RectTransform>();
  MoveTo({origin.x, origin.y});
  camera = MainCameraTransform();
  if (vm::RectTransform* rim = kMark.Get<vm::RectTransform>(object().scene())) mark = rim->anchoredPosition;
  radius = mark.y;
}

bool RadarDot::IsFree() const {
  return !rectTrans || rectTrans->anchoredPosition.x < kFreeBelowX;
}

void RadarDot::OnEnabled() { EventRelay::Current().EnemyRemoved.Subscribe(RemovedHandler()); }

void RadarDot::OnDisabled() { EventRelay::Current().EnemyRemoved.Unsubscribe(RemovedHandler()); }

void RadarDot::TargetAquired(vm::SceneObject& newTarget, float rad) {
  target = &newTarget;
  targetTransform = &newTarget.transform();
  rangeSqr = rad;
  vm::Trace::Write("radarDot", {{"kind", object().tag()}, {"added", true}, {"target", newTarget.name()}});
  TrackTarget();
  CallRepeating<&RadarDot::TrackTarget>(0, kUpdatePeriod);
}

void RadarDot::TrackTarget() {
  if (!target || !targetTransform) {
    Deactivate();
    return;
  }
  if (!camera) camera = MainCameraTransform();
  if (!camera) return;  // nothing to turn with until a camera comes
  MoveTo(Measure());
}

// Up on the radar is the camera's forward, right its right; the height difference counts toward the
// distance but not the direction, so a target straight above or below sits at the centre.
vm::Vector2 RadarDot::Measure() {
  const vm::Vector3 at = targetTransform->position();
  const vm::Vector3 p = camera->InverseTransformPoint(at);
  const vm::Vector3 dir = vm::Normalized(vm::Vector3(p.x, p.z, 0));
  distanceSqr = vm::SqrMagnitude(at - camera->position());
  place = {dir.x, dir.y};
  // A range of zero or less shows everything on the rim.
  const float share = rangeSqr > 0 ? std::sqrt(distanceSqr / rangeSqr) : 1.0f;
  dist = std::clamp(share, kNearest, 1.0f) * radius;
  return {dist * dir.x, dist * dir.y};
}

void RadarDot::CheckIfDied(EventRelay::CurrentEvent currentEvent, vm::Transform* a, int) {
  if (!EventRelay::EnemyLeftPlay(currentEvent) || !a || a != targetTransform.Get()) return;
  Deactivate();
}

void RadarDot::Deactivate() {
  CancelCall<&RadarDot::TrackTarget>();
  const bool wasBusy = !IsFree();
  target = nullptr;
  targetTransform = nullptr;
  MoveTo({origin.x, origin.y});
  if (wasBusy) vm::Trace::Write("radarDot", {{"kind", object().tag()}, {"added", false}});
}

void RadarDot::MoveTo(vm::Vector2 at) {
  loc = at;
  if (rectTrans) rectTrans->anchoredPosition = at;
}

}  // namespace vaultmire

using vaultmire::RadarDot;

VM_REGISTER_COMPONENT(RadarDot) {
  using vm::Need;
  c.LooksUp(vaultmire::kMark, Need::Required());
  c.Field<&RadarDot::origin>("origin");
  c.Method<&RadarDot::TrackTarget>("TrackTarget");
  c.Method<&RadarDot::Deactivate>("Deactivate");
}
