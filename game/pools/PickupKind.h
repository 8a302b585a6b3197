#pragma once
// PickupKind: what a pickup gives the player: a box of ammunition for every gun, a grenade, or a gun
// (which one is the pickup's own GunType).

#include <cstdint>

#include "game/player/GunType.h"

namespace vaultmire {

enum class PickupKind : std::int32_t { ammo = 0, grenade = 1, gun = 2 };

// The number the "pickupTaken" trace event has always given a pickup: 0 ammunition, 1 a grenade,
// 2 a shotgun, 3 an assault rifle, 4 a sniper rifle; -1 for a gun the former pickups never held.
int FormerPickupNumber(PickupKind kind, GunType gun);

}  // namespace vaultmire
