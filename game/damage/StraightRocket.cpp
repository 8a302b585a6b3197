/*
 * Moves a rocket by one cast stretch a frame until it hits something or its time is up. Both
 * endings share one branch in OnFrame, which sets spent_ so that a later frame does nothing.
 */
#include "game/damage/StraightRocket.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/core/GameLayers.h"

namespace vaultmire {

// Each frame's stretch is cast before it is flown, so a fast rocket cannot pass through a thin wall.
void StraightRocket::OnFrame() {
  if (spent_) return;
  const float dt = vm::Time::deltaTime();
  flown_ += dt;
  vm::Transform& own = transform();
  const vm::Vector3 step = own.forward() * (speed * dt);
  const vm::Vector3 from = own.position();
  const auto hit = vm::Physics::LineCast(from, from + step, GameLayers::kDefaultQueryMask, vm::QueryTriggers::Ignore,
                                         shooter.Get());
  // A hit in the last frame counts as a hit: the rocket is put at the contact point and the trace
  // names what it met. Burning out leaves it where the previous frame put it.
  if (hit || flown_ >= life) {
    spent_ = true;
    if (hit) own.SetPosition(hit->point);
    vm::Trace::Write("rocketGone", {{"hit", hit ? std::string_view(hit->collider->object().name()) : std::string_view("none")}});
    object().scene().Destroy(object());
    return;
  }
  own.SetPosition(from + step);
}

}  // namespace vaultmire

using vaultmire::StraightRocket;

// `shooter` is no scene field, because it differs for each launch and is set then.
VM_REGISTER_COMPONENT(StraightRocket) {
  c.Field<&StraightRocket::speed>("speed");
  c.Field<&StraightRocket::life>("life");
}
