// The table of guns against the shipped player: every gun the player fires finds its model, its
// muzzle flash and its sounds, and shows an icon of its own.

#include "game/player/GunData.h"

#include <set>

#include "engine/fx/ParticleSystem.h"
#include "tests/game/player/WeaponsRange.h"

namespace vaultmire::test {
namespace {

TEST(GunData, EachGunOfThePlayerFindsWhatItNeedsInTheShippedPlayer) {
  WeaponsRange r;
  r.Start({GunType::pistol});
  std::set<int> icons;
  int guns = 0;
  for (const GunType g : kGunTypes) {
    const GunData& d = GunDataOf(g);
    const PlayerGuns::GunState& gun = r.ps.StateOf(g);
    SCOPED_TRACE(d.model ? d.model : "no gun");
    if (!d.fires) {
      EXPECT_FALSE(gun.model);
      continue;
    }
    ++guns;
    ASSERT_TRUE(gun.model);
    EXPECT_EQ(gun.model->name(), d.model);
    EXPECT_TRUE(gun.muzzle) << "set by the scene or found by name";
    EXPECT_NE(gun.shotClip, nullptr);
    EXPECT_NE(gun.reloadClip, nullptr);
    EXPECT_GE(d.icon, 0);
    EXPECT_LT(d.icon, static_cast<int>(r.ps.gunImageFiles.size()));
    EXPECT_TRUE(icons.insert(d.icon).second) << "an icon of its own";
    EXPECT_GT(d.clipSize, 0);
    EXPECT_GT(d.fireInterval, 0);
  }
  EXPECT_EQ(guns, 4);
}

}  // namespace
}  // namespace vaultmire::test
