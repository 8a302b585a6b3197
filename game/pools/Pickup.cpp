#include "game/pools/Pickup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "game/hud/Radar.h"
#include "game/player/PlayerGuns.h"
#include "game/pools/LevelPool.h"

namespace vaultmire {

namespace {

// The guns of whatever entered, or null: only the player's collider, tagged "Player", collects,
// and a tagged collider with no guns on it or above it has nobody to give to.
PlayerGuns* TakerOf(vm::Collider& other) {
  if (!other.object().CompareTag("Player")) return nullptr;
  return other.object().GetComponentInParent<PlayerGuns>();
}

}  // namespace

void Pickup::OnFirstFrame() {
  _transform = &transform();
  if (!LiesInLevel()) return;  // a pooled box waits, parked, to be handed out
  ShowOnRadar();
  collectable_ = true;
  StartRoutine(Spin());
}

// The radar shows the guns lying in the level, not the boxes enemies drop.
void Pickup::ShowOnRadar() {
  if (Radar* radar = Radar::Instance()) radar->TrackGun(object());
}

void Pickup::AmmoGiven() {
  StopAllRoutines();  // handed out anew: one life time and one spin, never two
  if (!_transform) _transform = &transform();
  collectable_ = true;
  StartRoutine<&Pickup::LifeTime>();
  StartRoutine(Spin());
}

vm::Routine Pickup::LifeTime() {
  co_await vm::WaitSeconds{static_cast<float>(time)};
  Leave();
}

vm::Routine Pickup::Spin() {
  for (;;) {
    co_await vm::EndOfFrame{};
    vm::Transform* t = _transform.Get();
    if (!t) co_return;
    t->Rotate({0, 1, 0}, kSpinSpeed * vm::Time::deltaTime());
  }
}

void Pickup::OnTriggerEntered(vm::Collider& other) {
  // Until it is parked on the next frame a taken box still stands there: a second collider of the
  // player must not take it again.
  if (!collectable_) return;
  PlayerGuns* taker = TakerOf(other);
  if (!taker) return;
  HandOver(*taker);
  Leave();
}

// Everything a pickup gives goes through here to the player's guns, which decide the amounts; only
// a gun brings extra rounds of its own.
void Pickup::HandOver(PlayerGuns& taker) {
  const int extra = item == PickupKind::gun ? ammo : 0;
  vm::Trace::Write("pickupTaken",
                   {{"kind", FormerPickupNumber(item, gun)}, {"ammo", extra}, {"by", taker.object().name()}});
  taker.AmmoReceived(item, gun, extra);
}

// A gun is gone; a box is parked on the next frame by the pool, at once when the scene has none.
void Pickup::Leave() {
  collectable_ = false;
  StopAllRoutines();
  if (LiesInLevel()) {
    object().scene().Destroy(object());
  } else if (LevelPool* pool = LevelPool::Instance()) {
    pool->StartPutPool(&transform(), 0);
  } else {
    LevelPool::Park(transform());
  }
}

}  // namespace vaultmire

using vaultmire::Pickup;
using vaultmire::PickupKind;

VM_REGISTER_COMPONENT(Pickup) {
  c.Enum<PickupKind>({{"ammo", static_cast<int>(PickupKind::ammo)},
                      {"grenade", static_cast<int>(PickupKind::grenade)},
                      {"gun", static_cast<int>(PickupKind::gun)}});
  c.Field<&Pickup::time>("time");
  c.Field<&Pickup::item>("item");
  c.Field<&Pickup::gun>("gun");
  c.Field<&Pickup::ammo>("ammo");
  c.Method<&Pickup::AmmoGiven>("AmmoGiven");
  c.Routine<&Pickup::LifeTime>("LifeTime");
}
