// The one gun type against the numbers traces and pickups have always used, and the names scene
// files give the guns.

#include "game/player/GunType.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "game/pools/PickupKind.h"

namespace vaultmire {
namespace {

// Ties each GunType to its scene-file name and to the numbers it has as a player's gun and as a
// gun pickup, with -1 where it has none. The first test walks the table and checks every mapping
// against it; the second needs no table, as ammunition and grenade pickups have fixed numbers.
struct GunCase {
  GunType gun;
  const char* sceneName;
  int formerPlayerNumber;  // "shot", "shotHit", "autopilotKill"
  int formerPickupNumber;  // "pickupTaken" of a gun pickup
};

// The two numberings are independent: 3 is the sniper rifle as a player's gun but the assault
// rifle as a pickup.
const GunCase kGuns[] = {
    {GunType::none, "empty", 7, -1},
    {GunType::pistol, "pistol", 4, -1},
    {GunType::assaultRifle, "ak47", 6, 3},
    {GunType::shotgun, "shotGun", 2, 2},
    {GunType::sniperRifle, "sniper", 3, 4},
    {GunType::grenade, "grenade", 5, -1},
    {GunType::machineGun, "m60", -1, -1},
    {GunType::rocketLauncher, "rocket", -1, -1},
    {GunType::miniGun, "miniGun", 0, -1},
    {GunType::baton, "batong", 1, -1},
};

TEST(GunType, EachGunKeepsItsFormerNumbersAndItsSceneName) {
  ASSERT_EQ(std::size(kGuns), kGunTypeCount) << "every gun type has a case";
  const vm::EnumNames* names = vm::FindEnumNames(typeid(GunType));
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->entries.size(), kGunTypeCount) << "one scene name a gun";
  std::set<int> playerNumbers;
  for (const GunCase& c : kGuns) {
    SCOPED_TRACE(c.sceneName);
    EXPECT_EQ(kGunTypes[IndexOf(c.gun)], c.gun);
    EXPECT_EQ(FormerPlayerGunNumber(c.gun), c.formerPlayerNumber);
    EXPECT_EQ(FormerPickupNumber(PickupKind::gun, c.gun), c.formerPickupNumber);
    const int* named = names->ValueOf(c.sceneName);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(*named, static_cast<int>(c.gun));
    // Several guns share -1, so only real numbers go into the set that checks for duplicates.
    if (c.formerPlayerNumber >= 0) {
      EXPECT_TRUE(playerNumbers.insert(c.formerPlayerNumber).second) << "numbers are distinct";
    }
  }
}

// The kind decides before the gun does: an assault rifle is 3 as a gun pickup, but 0 as ammo and 1
// as a grenade.
TEST(GunType, AmmunitionAndGrenadePickupsKeepTheirNumbersWhateverTheirGun) {
  for (const GunType gun : kGunTypes) {
    SCOPED_TRACE(static_cast<int>(gun));
    EXPECT_EQ(FormerPickupNumber(PickupKind::ammo, gun), 0);
    EXPECT_EQ(FormerPickupNumber(PickupKind::grenade, gun), 1);
  }
}

}  // namespace
}  // namespace vaultmire
