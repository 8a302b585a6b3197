/*
 * Turns a pickup's kind and gun into its trace number; the gun counts only for gun pickups.
 */
#include "game/pools/PickupKind.h"

namespace vaultmire {

int FormerPickupNumber(PickupKind kind, GunType gun) {
  if (kind == PickupKind::ammo) return 0;
  if (kind == PickupKind::grenade) return 1;
  if (gun == GunType::shotgun) return 2;
  if (gun == GunType::assaultRifle) return 3;
  if (gun == GunType::sniperRifle) return 4;
  return -1;
}

}  // namespace vaultmire
