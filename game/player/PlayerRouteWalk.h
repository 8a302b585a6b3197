#pragma once
// PlayerRouteWalk: in walking levels, carries the player along a route of waypoints on its capsule
// mover, level and at a steady pace, and stops for good at the first waypoint tagged
// "waypointStop". A route used up without one leaves the player standing at its last waypoint.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/time/Routine.h"

namespace vm {
class CapsuleMover;
}

namespace vaultmire {

class PlayerRouteWalk : public vm::Component {
 public:
  std::vector<vm::Ref<vm::SceneObject>> route;
  vm::Ref<vm::SceneObject> nextWP;
  int i = 0;                 // index in the route of the waypoint after nextWP
  float deltaDist = 4;       // squared arrival distance, all three axes
  float speed = 2;           // metres a second
  float gravity = 10;        // metres a second, downward, every frame
  vm::Vector3 direction{0, 0, 0};
  bool move = false;         // walking is on
  vm::Ref<vm::CapsuleMover> controller;

  static constexpr float kStopHold = 10;  // seconds the stop routine waits (the walk stays stopped)

  vm::Routine StopRoutine();

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void Step();
  void TakeNextWaypoint();
};

}  // namespace vaultmire
