#include "game/pools/Pickup.h"

#include "engine/core/Transform.h"
#include "engine/io/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "game/player/PlayerShoot.h"
#include "game/pools/ObjectPoolController.h"

namespace vaultmire {

vm::Routine Pickup::Spin(vm::Ref<vm::Transform> box) {
  for (;;) {
    co_await vm::EndOfFrame{};
    vm::Transform* t = box.Get();
    if (!t) co_return;
    t->Rotate({0, 1, 0}, kSpinSpeed * vm::Time::deltaTime());
  }
}

PlayerShoot* Pickup::Taker(vm::Collider& other) {
  if (!other.object().CompareTag("Player")) return nullptr;
  return other.object().GetComponentInParent<PlayerShoot>();
}

// The one door from the pickups to the guns. The guns' side, PlayerShoot::AmmoReceived, which turns
// the kind into ammunition and grenades, is not in the game yet: until it is, a taken pickup is only
// traced, and this is the single call to point at it.
void Pickup::HandOver(PlayerShoot& taker, int t, int ammo) {
  vm::Trace::Write("pickupTaken", {{"kind", t}, {"ammo", ammo}, {"by", taker.object().name()}});
  taker.AmmoReceived(t, ammo);
}

void Pickup::BackToPool(vm::Transform& box) {
  if (ObjectPoolController* pool = ObjectPoolController::Instance())
    pool->StartPutPool(&box, 0);
  else
    ObjectPoolController::Park(box);
}

}  // namespace vaultmire
