#pragma once
// GunType: every gun of the game, the player's and the enemies' alike. The player's four guns come
// first, in the order of their HUD icons. These numbers are the game's own and stored nowhere (scene
// files name the guns); traces keep the numbers they have always used through FormerPlayerGunNumber
// here and FormerPickupNumber (PickupKind.h), level scripts their weapon codes through
// LevelController::GunOfSpawnCode.

#include <array>
#include <cstddef>
#include <cstdint>

namespace vaultmire {

enum class GunType : std::int32_t {
  none = 0,      // no gun: an empty slot, an unarmed enemy
  pistol,
  assaultRifle,
  shotgun,
  sniperRifle,
  grenade,       // a slot in the player's list; grenades are thrown with their own control
  machineGun,
  rocketLauncher,
  miniGun,
  baton,
};

inline constexpr std::size_t kGunTypeCount = 10;

// The entry of a gun in a table or an array kept per gun type.
constexpr std::size_t IndexOf(GunType g) { return static_cast<std::size_t>(g); }

// Every gun type, in the order of their entries.
inline constexpr std::array<GunType, kGunTypeCount> kGunTypes = [] {
  std::array<GunType, kGunTypeCount> all{};
  for (std::size_t i = 0; i < kGunTypeCount; ++i) all[i] = static_cast<GunType>(i);
  return all;
}();

// The number of a gun in the player's former list, which the "shot", "shotHit" and
// "autopilotKill" trace events carry; -1 for the enemies' guns, which that list lacked.
int FormerPlayerGunNumber(GunType g);

}  // namespace vaultmire
