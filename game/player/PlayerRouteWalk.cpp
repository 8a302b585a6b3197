/*
 * Each frame pulls the player down, steps it level toward the current waypoint, then tests for
 * arrival and takes the next waypoint from the route. Gravity runs whether or not walking is on;
 * the move flag gates only the step. The end of the route or the stop routine clears that flag,
 * and nothing here sets it again after the first frame.
 */
#include "game/player/PlayerRouteWalk.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/time/Time.h"

namespace vaultmire {

void PlayerRouteWalk::OnFirstFrame() {
  controller = object().GetComponent<vm::CapsuleMover>();
  // Set before the first take, because an empty route clears it again there.
  move = true;
  i = 0;
  TakeNextWaypoint();
  if (nextWP) vm::Log::Info("WP " + nextWP->name());
}

// Past the route's end there is no waypoint to take: the walk ends where it is.
void PlayerRouteWalk::TakeNextWaypoint() {
  if (i >= static_cast<int>(route.size())) {
    nextWP = nullptr;
    move = false;
    return;
  }
  nextWP = route[static_cast<std::size_t>(i)];
  ++i;
}

void PlayerRouteWalk::OnFrame() {
  if (!controller) return;
  controller->Move(-transform().up() * gravity * vm::Time::deltaTime());
  if (move) Step();
  if (!nextWP) return;
  // Both sides are squared, so the default 4 means closer than 2 units.
  if (vm::SqrMagnitude(transform().position() - nextWP->transform().position()) >= deltaDist) return;
  if (nextWP->CompareTag("waypointStop")) {
    vm::Trace::Write("playerWalkStop", {{"waypoint", nextWP->name()}});
    StartRoutine<&PlayerRouteWalk::StopRoutine>();
  }
  TakeNextWaypoint();
}

// Level: the height difference to the waypoint plays no part in the pace.
void PlayerRouteWalk::Step() {
  if (!nextWP) return;
  const vm::Vector3 to = nextWP->transform().position() - transform().position();
  direction = {to.x, 0, to.z};
  // At speed 2, a frame of 0.05 s moves 0.1 units, however far the waypoint is.
  controller->Move(vm::Normalized(direction) * speed * vm::Time::deltaTime());
}

vm::Routine PlayerRouteWalk::StopRoutine() {
  move = false;
  co_await vm::WaitSeconds{kStopHold};
  move = false;
}

}  // namespace vaultmire

using vaultmire::PlayerRouteWalk;

VM_REGISTER_COMPONENT(PlayerRouteWalk) {
  c.Field<&PlayerRouteWalk::route>("route");
  c.Field<&PlayerRouteWalk::deltaDist>("deltaDist");
  c.Field<&PlayerRouteWalk::speed>("speed");
  c.Field<&PlayerRouteWalk::gravity>("gravity");
  c.Routine<&PlayerRouteWalk::StopRoutine>("StopRoutine");
}
