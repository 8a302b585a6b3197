#pragma once
// RadarDot: one dot of the radar, a UI object below it. A free dot is parked far off the radar; the
// radar hands it a target and from then on it places itself five times a second: turned with the
// camera (up is the camera's forward), out from the centre by the square root of the target's
// distance over the radar's range, so the near ground spreads out and everything beyond the range
// sits on the rim. It parks again when its target escapes, dies (relay) or is destroyed.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "game/core/EventRelay.h"

namespace vm {
class RectTransform;
class Transform;
}  // namespace vm

namespace vaultmire {

class RadarDot : public vm::Component {
 public:
  static constexpr float kFreeBelowX = -99;    // a dot left of this is parked, free to take
  static constexpr float kUpdatePeriod = 0.2f;
  static constexpr float kNearest = 0.05f;     // the share of the radius a target at the camera sits at

  vm::Vector3 origin{-999, -999, 0};  // where a free dot waits
  vm::Ref<vm::RectTransform> rectTrans;
  vm::Ref<vm::Transform> camera;
  vm::Vector2 mark{0, 0};             // "mark": on the rim straight above the centre
  float radius = 0;                   // the radar's radius in the dots' units, mark.y
  vm::Ref<vm::SceneObject> target;
  vm::Ref<vm::Transform> targetTransform;
  float rangeSqr = 0;                 // the radar's range squared, copied at assignment
  float distanceSqr = 0;              // camera to target at the last update
  vm::Vector2 place{0, 0};            // the direction of the dot from the centre, unit or zero
  float dist = 0;                     // the dot's distance from the centre
  vm::Vector2 loc{0, 0};              // its place

  // Parks the dot and finds the camera and the rim; the radar calls it for each dot it collects.
  void Initialize();
  void TargetAquired(vm::SceneObject& newTarget, float rad);
  void TrackTarget();
  void CheckIfDied(EventRelay::CurrentEvent currentEvent, vm::Transform* a, int empty);
  void Deactivate();
  bool IsFree() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  EventRelay::EnemyDied RemovedHandler() { return EventRelay::EnemyDied::Bind<&RadarDot::CheckIfDied>(*this); }
  void MoveTo(vm::Vector2 at);
  // Measures the target from the camera and answers the dot's place.
  vm::Vector2 Measure();
};

}  // namespace vaultmire
