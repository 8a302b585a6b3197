#pragma once
// Pickup: something the player takes by walking into its trigger: a box of ammunition, a grenade or
// a gun. A box is pooled, dropped by a dying enemy: handed out by the pool it spins for its life time
// and goes back if nobody takes it. A gun lies in the level: it spins from the start, shows on the
// radar and is gone once taken.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/player/GunType.h"
#include "game/pools/PickupKind.h"

namespace vaultmire {

class PlayerGuns;

class Pickup : public vm::Component {
 public:
  static constexpr float kSpinSpeed = 60;  // degrees a second of game time, about the own up axis

  int time = 10;                        // seconds a handed-out box waits to be taken
  PickupKind item = PickupKind::ammo;   // what it gives
  GunType gun = GunType::none;          // the gun a gun pickup gives
  int ammo = 0;                         // the extra reserve a gun pickup gives

  vm::Ref<vm::Transform> _transform;

  void AmmoGiven();
  vm::Routine LifeTime();
  // Runs until the pickup's routines are stopped; a paused game holds it.
  vm::Routine Spin();
  // Out in the level and not yet taken or timed out.
  bool collectable() const { return collectable_; }
  // A gun lies in the level from the start rather than waiting in a pool.
  bool LiesInLevel() const { return item == PickupKind::gun; }

 protected:
  void OnFirstFrame() override;
  void OnTriggerEntered(vm::Collider& other) override;

 private:
  void ShowOnRadar();
  void HandOver(PlayerGuns& taker);
  void Leave();

  bool collectable_ = false;
};

}  // namespace vaultmire
