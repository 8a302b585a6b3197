#pragma once
// AmmoBox: a pickup the player takes by walking into its trigger. Pooled, it is an ammunition (or
// grenade) box a dying enemy drops: handed out by the pool it spins for its life time and goes back
// if nobody takes it. Placed in a level with a weapon item, it is a gun lying there: it spins from the
// start, shows on the radar and is gone once taken.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace vaultmire {

class AmmoBox : public vm::Component {
 public:
  // The same values are the pickup kinds of PlayerGuns::AmmoReceived.
  enum class Item : std::int32_t { ammo = 0, grenade = 1, shotgun = 2, ak47 = 3, sniper = 4 };

  int time = 10;  // seconds a handed-out box waits to be taken
  Item item = Item::ammo;
  int ammo = 0;   // the extra reserve a weapon pickup gives

  vm::Ref<vm::Transform> _transform;

  static bool IsWeapon(Item item) { return item == Item::shotgun || item == Item::ak47 || item == Item::sniper; }

  void AmmoGiven();
  vm::Routine LifeTime();
  // Out in the level and not yet taken or timed out.
  bool collectable() const { return collectable_; }

 protected:
  void OnFirstFrame() override;
  void OnTriggerEntered(vm::Collider& other) override;

 private:
  void ShowOnRadar();
  void Leave();

  bool collectable_ = false;
};

}  // namespace vaultmire
