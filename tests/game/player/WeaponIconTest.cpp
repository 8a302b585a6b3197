// The "Weapon" icon follows the gun in hand, from the textures the player's gunImageFiles name, in a
// small scene and in the shipped player and HUD.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerGuns.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/engine/render-model/TextureFiles.h"
#include "tests/game/player/WeaponsRange.h"

namespace vaultmire {
namespace {

class WeaponIcon : public testing::Test {
 protected:
  WeaponIcon() {
    vm::Log::SetEchoToStderr(false);
    for (const char* name : {"pistol", "rifle", "shotgun"})
      vm::test::WritePng(content.path() / "textures" / "hud" / (std::string(name) + ".png"), 8, 4);
    icon = engine.scene().CreateObject("Weapon").AddComponent<vm::Image>();
    shoot = engine.scene().CreateObject("Player").AddComponent<PlayerGuns>();
  }
  ~WeaponIcon() override { vm::Log::SetEchoToStderr(true); }

  std::string Shown() const { return icon->sprite && icon->sprite->texture ? icon->sprite->texture->name : "<none>"; }

  vm::io_test::TempFolder content;
  vm::Engine engine{vm::EngineOptions{content.path()}};
  vm::Image* icon = nullptr;
  PlayerGuns* shoot = nullptr;
};

// The list runs pistol, assault rifle, shotgun, sniper rifle, whatever order the guns are carried in;
// the sniper's file is missing, so its icon stays the one before.
TEST_F(WeaponIcon, ChangesWithTheGunAndKeepsTheLastOneWhereAFileDoesNotLoad) {
  shoot->carriedGuns = {GunType::shotgun, GunType::pistol, GunType::sniperRifle, GunType::assaultRifle};
  shoot->gunImageFiles = {"hud/pistol.png", "hud/rifle.png", "hud/shotgun.png", "hud/sniper.png"};
  vm::LogCapture log;
  engine.Step(1.0 / 60.0);
  EXPECT_EQ(Shown(), "hud/shotgun.png") << "the first gun's icon from the first frame";
  EXPECT_EQ(log.Count(vm::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("hud/sniper.png"));
  for (const char* expected : {"hud/pistol.png", "hud/pistol.png", "hud/rifle.png", "hud/shotgun.png"}) {
    shoot->SwitchGuns();
    EXPECT_EQ(Shown(), expected) << "now " << static_cast<int>(shoot->_gun);
  }
}

// The shipped player's list against the shipped HUD: each gun shows its own picture.
TEST(WeaponIconShipped, EachGunOfTheShippedPlayerShowsItsOwnIcon) {
  test::WeaponsRange r;
  r.Start({GunType::sniperRifle, GunType::pistol, GunType::shotgun, GunType::assaultRifle});
  vm::Image* icon = r.level.Find("Canvas/Weapon")->GetComponent<vm::Image>();
  for (const char* expected : {"hud/sniper.png", "hud/pistol.png", "hud/shotgun.png", "hud/rifle.png"}) {
    ASSERT_TRUE(icon->sprite && icon->sprite->texture);
    EXPECT_EQ(icon->sprite->texture->name, expected);
    r.ps.SwitchGuns();
  }
}

}  // namespace
}  // namespace vaultmire
