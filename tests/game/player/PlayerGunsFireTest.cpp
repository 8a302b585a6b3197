// The player's guns on the range: rates, the empty click, the reload a shot starts, the sniper's
// flash, shotgun pellets by distance and how shots count.

#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "engine/ui/Slider.h"
#include "game/pools/LevelPool.h"
#include "tests/game/player/WeaponsRange.h"

namespace vaultmire::test {
namespace {

TEST(Guns, HoldingFireShootsAtEachGunsRateAndNoFaster) {
  struct Case {
    GunType gun;
    float rate;
  };
  for (const Case c : {Case{GunType::assaultRifle, 0.13f}, Case{GunType::pistol, 0.5f}}) {
    SCOPED_TRACE(static_cast<int>(c.gun));
    WeaponsRange r;
    PlayerGuns& gun = r.ps;
    r.Start({c.gun});
    gun.SetButton(true);
    std::vector<float> shots;
    for (int frame = 0; frame < 120; ++frame) {
      const int before = gun.shotsFired;
      r.level.Frames(1);
      if (gun.shotsFired != before) shots.push_back(vm::Time::time());
    }
    ASSERT_GE(shots.size(), 3u);
    // The first shot comes on the first held frame.
    EXPECT_LE(shots.front() - 10.0f / 60.0f, 1.5f / 60.0f);
    for (std::size_t i = 1; i < shots.size(); ++i) {
      EXPECT_GE(shots[i] - shots[i - 1], c.rate) << "shot " << i;
      EXPECT_LT(shots[i] - shots[i - 1], c.rate + 1.5f / 60.0f) << "shot " << i;
    }
  }
}

TEST_F(OnTheRange, TheShotThatEmptiesTheClipStartsTheReloadAndHeldFireWaitsForIt) {
  PlayerGuns::GunState& rifle = ps.StateOf(GunType::assaultRifle);
  rifle.clip = 2;
  rifle.reserve = 30;
  Start({GunType::assaultRifle});
  ps.SetButton(true);
  level.Seconds(0.5f);
  EXPECT_EQ(ps.shotsFired, 2);
  EXPECT_TRUE(ps.reloading);
  EXPECT_EQ(Played("empty"), 0) << "an empty clip with a reserve reloads instead of clicking";
  level.Seconds(1.6f);  // 2.1 s after the emptying shot: still reloading, nothing fired
  EXPECT_EQ(ps.shotsFired, 2);
  EXPECT_EQ(rifle.clip, 0);
  level.Seconds(0.5f);
  EXPECT_FALSE(ps.reloading);
  EXPECT_EQ(rifle.reserve, 0);
  EXPECT_GT(ps.shotsFired, 2) << "the held control fires again once the clip is full";
  EXPECT_EQ(rifle.clip, 30 - (ps.shotsFired - 2));
}

TEST_F(OnTheRange, AnEmptyGunClicksOncePerPress) {
  ps.StateOf(GunType::pistol).clip = 0;
  ps.StateOf(GunType::pistol).reserve = 0;
  Start({GunType::pistol});
  Hold(2);
  EXPECT_EQ(Played("empty"), 1);
  EXPECT_FALSE(ps.pressed);
  EXPECT_EQ(ps.shotsFired, 0);
  Hold(1);
  EXPECT_EQ(Played("empty"), 2);
  EXPECT_EQ(Played("pistol"), 0);
}

TEST_F(OnTheRange, TheSniperFlashesOnlyUnscoped) {
  Start({GunType::sniperRifle});
  vm::ParticleSystem& flash = *ps.StateOf(GunType::sniperRifle).muzzle;
  vm::Slider& scope = *zoom._slider;
  for (const float magnification : {2.0f, 1.0f}) {
    SCOPED_TRACE(magnification);
    scope.SetValue(magnification);
    flash.Stop();
    flash.Clear();
    Hold(0.02f);
    level.Frames(1);
    EXPECT_EQ(flash.isAlive(), magnification == 1.0f);
    level.Seconds(1);
  }
  EXPECT_EQ(ps.shotsFired, 2);
}

TEST(Guns, ShotgunPelletsWeakenWithDistance) {
  struct Case {
    float distance;
    float perPellet;
    int pellets;  // that reach the board: at 40 units the low one meets the ground first
  };
  for (const Case c : {Case{4, 4, 5}, Case{10, 2, 5}, Case{40, 0.5f, 4}}) {
    SCOPED_TRACE(c.distance);
    WeaponsRange r;
    PlayerGuns& gun = r.ps;
    r.Start({GunType::shotgun});
    BodyPartHealth& health = r.Place("Target", c.distance);
    r.Hold(0.02f);
    r.level.Seconds(0.3f);
    // The four outer pellets fly 2.3 degrees off the centre, so they land a hair further away.
    EXPECT_NEAR(gun.shotgunMultiplier, c.perPellet, 0.01f);
    EXPECT_NEAR(1000 - health.health, c.pellets * c.perPellet, 0.03f);
    EXPECT_EQ(gun.shotsHit, 1);
  }
}

TEST_F(OnTheRange, PelletsThatHitCountOneHitAndAShotAtNothingOneMiss) {
  Start({GunType::shotgun});
  // A thin upright 10 units ahead, reaching 0.8 above the sight and 0.2 below it: the centre and the
  // upper pellet (0.4 above at that range) strike it; the lower and the side ones fly past.
  BodyPartHealth& pole = Place("Pole", 10, {0, 0.3f, 0});
  Hold(0.02f);
  level.Seconds(0.3f);
  EXPECT_EQ(ps.shotsFired, 1);
  EXPECT_EQ(ps.shotsHit, 1);
  EXPECT_EQ(ps.shotsMissed, 0);
  EXPECT_NEAR(1000 - pole.health, 2 * 2, 0.02f);

  level.Find("Pole")->transform().SetPosition({0, 0, -120});
  level.Seconds(0.6f);
  Hold(0.02f);
  level.Seconds(0.3f);
  EXPECT_EQ(ps.shotsFired, 2);
  EXPECT_EQ(ps.shotsHit, 1);
  EXPECT_EQ(ps.shotsMissed, 1);
}

TEST_F(OnTheRange, ARifleHitDamagesTheStruckPartAndShowsBlood) {
  Start({GunType::assaultRifle});
  BodyPartHealth& board = Place("Target", 15);
  Hold(0.02f);
  level.Frames(2);
  EXPECT_FLOAT_EQ(1000 - board.health, 1.5f);
  EXPECT_EQ(ps.shotsHit, 1);
  EXPECT_EQ(ps.StateOf(GunType::assaultRifle).clip, 49);
  EXPECT_EQ(level.Label("Canvas/ammotxt"), "49/50");
  EXPECT_EQ(Played("ak47"), 1);
  int bleeding = 0;
  for (const auto& blood : LevelPool::Instance()->gunBloods)
    bleeding += !LevelPool::IsParked(*blood) && blood->parent() == &level.Find("Target/Part")->transform();
  EXPECT_EQ(bleeding, 1);
}

TEST_F(OnTheRange, AShotPassesAShippedEnemysCapsuleToTheBodyPart) {
  Start({GunType::pistol});
  vm::SceneObject* walker = LevelPool::Instance()->GiveZombie({0, 0, 6}, vm::Euler(0, 180, 0), 0);
  ASSERT_NE(walker, nullptr);
  BodyPartHealth& health = *walker->GetComponent<BodyPartHealth>();
  health.health = 100;
  ps.transform().SetRotation(vm::Euler(4, 0, 0));  // sights on the chest
  level.Frames(3);
  Hold(0.02f);
  level.Frames(2);
  EXPECT_EQ(ps.shotsHit, 1);
  EXPECT_FLOAT_EQ(100 - health.health, 2);  // the torso takes the pistol's damage as it is
}

// Point-blank, the camera inside a zombie's head: the ray or pellet starts in the head and strikes it,
// while the player's own capsule, which the camera is always inside, stops nothing.
TEST(Guns, APointBlankShotFromInsideAnEnemysHeadHitsIt) {
  for (const GunType gun : {GunType::pistol, GunType::shotgun}) {
    SCOPED_TRACE(static_cast<int>(gun));
    WeaponsRange r;
    r.Start({gun});
    vm::SceneObject* walker = LevelPool::Instance()->GiveZombie({0, 0, 2}, vm::Euler(0, 180, 0), 0);
    ASSERT_NE(walker, nullptr);
    vm::Transform& head = *walker->transform().Find("Body/Head");
    walker->transform().SetPosition(walker->transform().position() + r.Camera().position() - head.position());
    r.level.Frames(3);  // a moved collider reaches the physics world at its next step
    ASSERT_TRUE(head.object().GetComponent<vm::Collider>()->Contains(r.Camera().position()));
    BodyPartHealth& health = *walker->GetComponent<BodyPartHealth>();
    health.health = 100;
    r.Hold(0.02f);
    r.level.Frames(6);
    EXPECT_EQ(r.ps.shotsFired, 1);
    EXPECT_EQ(r.ps.shotsHit, 1);
    EXPECT_LT(health.health, 100);
  }
}

}  // namespace
}  // namespace vaultmire::test
