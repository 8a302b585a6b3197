#pragma once
// PlayerShoot: the player's guns. Only the counters, ammunition and control entry points that the
// game flow and the buttons reach so far; the player issue gives the handlers their behaviour.

#include "engine/core/Component.h"

namespace vaultmire {

class PlayerShoot : public vm::Component {
 public:
  int shotsFired = 0;
  int shotsHit = 0;
  int shotsMissed = 0;
  int ak47TotAmmo = 0;
  int grenadeAmmo = 0;

  // Control entry points (empty until the player issue).
  void SetButton(bool pressed) { (void)pressed; }
  void OnTouchBegan() {}
  void OnTouchEnded() {}
  void StartReload() {}
  void ZoomGun() {}
  void SwitchGuns() {}
};

}  // namespace vaultmire
