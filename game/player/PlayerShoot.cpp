/*
 * Registers PlayerShoot: the shot counters and two ammunition counts as fields, the control
 * handlers as methods. The strings are separate from the members, so renaming a member does not
 * change the name it is registered under.
 */
#include "game/player/PlayerShoot.h"

#include "engine/core/ComponentRegistry.h"

using vaultmire::PlayerShoot;

VM_REGISTER_COMPONENT(PlayerShoot) {
  c.Field<&PlayerShoot::shotsFired>("shotsFired");
  c.Field<&PlayerShoot::shotsHit>("shotsHit");
  c.Field<&PlayerShoot::shotsMissed>("shotsMissed");
  c.Field<&PlayerShoot::ak47TotAmmo>("ak47TotAmmo");
  c.Field<&PlayerShoot::grenadeAmmo>("grenadeAmmo");
  c.Method<&PlayerShoot::SetButton>("SetButton");
  c.Method<&PlayerShoot::OnTouchBegan>("OnTouchBegan");
  c.Method<&PlayerShoot::OnTouchEnded>("OnTouchEnded");
  c.Method<&PlayerShoot::StartReload>("StartReload");
  c.Method<&PlayerShoot::ZoomGun>("ZoomGun");
  c.Method<&PlayerShoot::SwitchGuns>("SwitchGuns");
}
