#include "game/pools/AmmoBox.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/pools/Pickup.h"

namespace vaultmire {

void AmmoBox::OnFirstFrame() {
  _transform = &transform();
  if (!IsWeapon(item)) return;  // a pooled box waits, parked, to be handed out
  ShowOnRadar();
  collectable_ = true;
  StartRoutine(Pickup::Spin(_transform));
}

// The radar shows the weapons lying in the level; it tracks this object once the radar exists.
void AmmoBox::ShowOnRadar() {}

void AmmoBox::AmmoGiven() {
  StopAllRoutines();  // handed out anew: one life time and one spin, never two
  if (!_transform) _transform = &transform();
  collectable_ = true;
  StartRoutine<&AmmoBox::LifeTime>();
  StartRoutine(Pickup::Spin(_transform));
}

vm::Routine AmmoBox::LifeTime() {
  co_await vm::WaitSeconds{static_cast<float>(time)};
  Leave();
}

void AmmoBox::OnTriggerEntered(vm::Collider& other) {
  // Until it is parked on the next frame a taken box still stands there: a second collider of the
  // player must not take it again.
  if (!collectable_) return;
  PlayerGuns* taker = Pickup::Taker(other);
  if (!taker) return;
  switch (item) {
    case Item::ammo:
    case Item::grenade:
      Pickup::HandOver(*taker, static_cast<int>(item), 0);
      break;
    case Item::shotgun:
    case Item::ak47:
    case Item::sniper:
      Pickup::HandOver(*taker, static_cast<int>(item), ammo);
      break;
    default:
      return;
  }
  Leave();
}

void AmmoBox::Leave() {
  collectable_ = false;
  StopAllRoutines();
  if (IsWeapon(item))
    object().scene().Destroy(object());
  else
    Pickup::BackToPool(transform());
}

}  // namespace vaultmire

using vaultmire::AmmoBox;

VM_REGISTER_COMPONENT(AmmoBox) {
  c.Enum<AmmoBox::Item>({{"ammo", 0}, {"grenade", 1}, {"shotgun", 2}, {"ak47", 3}, {"sniper", 4}});
  c.Field<&AmmoBox::time>("time");
  c.Field<&AmmoBox::item>("item");
  c.Field<&AmmoBox::ammo>("ammo");
  c.Method<&AmmoBox::AmmoGiven>("AmmoGiven");
  c.Routine<&AmmoBox::LifeTime>("LifeTime");
}
