#include "game/pools/Pickup.h"

#include "engine/core/Transform.h"
#include "engine/io/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "game/player/PlayerGuns.h"
#include "game/pools/LevelPool.h"

namespace vaultmire {

vm::Routine Pickup::Spin(vm::Ref<vm::Transform> box) {
  for (;;) {
    co_await vm::EndOfFrame{};
    vm::Transform* t = box.Get();
    if (!t) co_return;
    t->Rotate({0, 1, 0}, kSpinSpeed * vm::Time::deltaTime());
  }
}

PlayerGuns* Pickup::Taker(vm::Collider& other) {
  if (!other.object().CompareTag("Player")) return nullptr;
  return other.object().GetComponentInParent<PlayerGuns>();
}

// The one door from the pickups to the guns. The guns' side, PlayerGuns::AmmoReceived, which turns
// the kind into ammunition and grenades, is not in the game yet: until it is, a taken pickup is only
// traced, and this is the single call to point at it.
void Pickup::HandOver(PlayerGuns& taker, int t, int ammo) {
  vm::Trace::Write("pickupTaken", {{"kind", t}, {"ammo", ammo}, {"by", taker.object().name()}});
  taker.AmmoReceived(t, ammo);
}

void Pickup::BackToPool(vm::Transform& box) {
  if (LevelPool* pool = LevelPool::Instance())
    pool->StartPutPool(&box, 0);
  else
    LevelPool::Park(box);
}

}  // namespace vaultmire
