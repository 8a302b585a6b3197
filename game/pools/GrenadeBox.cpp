/*
 * Runs one outing of a grenade box: AmmoGiven makes it collectable and starts the timer and the
 * spin, and either the player's touch or the timeout ends it through Leave.
 */
#include "game/pools/GrenadeBox.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "game/pools/Pickup.h"

namespace vaultmire {

void GrenadeBox::OnFirstFrame() { _transform = &transform(); }

void GrenadeBox::AmmoGiven() {
  // A timer left from an earlier outing would end this one early.
  StopAllRoutines();
  // Covers a call that comes before OnFirstFrame has set it.
  if (!_transform) _transform = &transform();
  collectable_ = true;
  StartRoutine<&GrenadeBox::LifeTime>();
  StartRoutine(Pickup::Spin(_transform));
}

vm::Routine GrenadeBox::LifeTime() {
  co_await vm::WaitSeconds{static_cast<float>(time)};
  Leave();
}

void GrenadeBox::OnTriggerEntered(vm::Collider& other) {
  if (!collectable_) return;  // parked, or taken and waiting for the next frame to be parked
  PlayerGuns* taker = Pickup::Taker(other);
  if (!taker) return;
  Pickup::HandOver(*taker, kGrenades, 0);
  Leave();
}

void GrenadeBox::Leave() {
  collectable_ = false;
  // Once the box is taken, its timer must not run on and return it a second time.
  StopAllRoutines();
  Pickup::BackToPool(transform());
}

}  // namespace vaultmire

using vaultmire::GrenadeBox;

VM_REGISTER_COMPONENT(GrenadeBox) {
  c.Field<&GrenadeBox::time>("time");
  c.Method<&GrenadeBox::AmmoGiven>("AmmoGiven");
  c.Routine<&GrenadeBox::LifeTime>("LifeTime");
}
