#include "game/pools/Pickup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/time/Time.h"
#include "game/player/PlayerGuns.h"
#include "game/pools/LevelPool.h"
#include "tests/engine/anim/TraceLines.h"
#include "tests/engine/core/EngineFixture.h"

namespace vaultmire {
namespace {

constexpr vm::Vector3 kDrop{0, 0.3f, 0};
constexpr vm::Vector3 kAway{0, 1, -10};

// The shipped boxes in a pool, the player (guns on the root, tagged "Player") standing well away.
class PickupsTest : public testing::Test, public vm::test::EngineFixture {
 protected:
  PickupsTest() : EngineFixture({.quietLog = true}) {
    pool = scene.CreateObject("Pool").AddComponent<LevelPool>();
    pool->ammoBoxTemplate = Load("templates/pool/AmmoBox.json");
    pool->grenadeBoxTemplate = Load("templates/pool/GrenadeBox.json");
    player = &Walker("Player", "Player");
    player->AddComponent<PlayerGuns>();
    Frames(2);  // filled and parked
  }

  const vm::ObjectTemplate* Load(const std::string& path) {
    auto loaded = engine.templates().Load(path);
    EXPECT_TRUE(loaded) << loaded.error();
    return loaded ? *loaded : nullptr;
  }
  // Something with a body-sized collider that can walk into a box.
  vm::SceneObject& Walker(const char* name, const char* tag) {
    vm::SceneObject& o = scene.CreateObject(name);
    o.SetTag(tag);
    o.transform().SetPosition(kAway);
    auto* capsule = o.AddComponent<vm::CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    return o;
  }
  // Steps until the player has taken something, at most `limit` frames; answers whether it did.
  bool FramesUntilTaken(int limit) {
    const std::size_t before = trace.Events("pickupTaken").size();
    for (int i = 0; i < limit; ++i) {
      Frames(1);
      if (trace.Events("pickupTaken").size() > before) return true;
    }
    return false;
  }
  vm::Transform& Given(bool grenades) {
    if (grenades) {
      pool->GiveGrenadebox(kDrop);
      return *pool->grenadeBoxes[0];
    }
    pool->GiveAmmobox(kDrop);
    return *pool->ammoboxes[0];
  }
  static float Yaw(const vm::Transform& t) { return std::fmod(t.eulerAngles().y + 360.0f, 360.0f); }

  vm::test::TraceLines trace;
  vm::Scene& scene = engine.scene();
  LevelPool* pool = nullptr;
  vm::SceneObject* player = nullptr;
};

// Nobody takes it: it turns 60 degrees a second, goes back at its time and can be dropped again;
// paused, it neither turns nor runs out.
TEST_F(PickupsTest, AnUntakenBoxSpinsAndGoesBackAfterItsTime) {
  for (bool grenades : {false, true}) {
    SCOPED_TRACE(grenades ? "grenade box" : "ammunition box");
    vm::Transform& box = Given(grenades);
    Frames(60);
    EXPECT_NEAR(Yaw(box), 60, 2);
    vm::Time::SetTimeScale(0.0001f);
    Frames(20 * 60);
    EXPECT_NEAR(Yaw(box), 60, 2);
    EXPECT_FALSE(LevelPool::IsParked(box));
    vm::Time::SetTimeScale(1);
    Frames(8 * 60 + 50);  // 9.83 s of game time out
    EXPECT_FALSE(LevelPool::IsParked(box));
    Frames(12);
    EXPECT_TRUE(LevelPool::IsParked(box));
    const float parkedYaw = Yaw(box);
    Frames(30);
    EXPECT_FLOAT_EQ(Yaw(box), parkedYaw) << "the spin ended with the life time";
    EXPECT_EQ(&Given(grenades), &box) << "free for the next drop";
    EXPECT_FALSE(LevelPool::IsParked(box));
    EXPECT_TRUE(trace.Events("pickupTaken").empty());
  }
}

// Taken: handed over once, parked on the next frame, and its life time is over: a box dropped again
// at once lives its full time, not what the old one had left.
TEST_F(PickupsTest, ATakenBoxIsHandedOverOnceAndParkedOnTheNextFrame) {
  struct Case {
    bool grenades;
    int kind;
  };
  for (Case c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.kind);
    trace.Events("pickupTaken");
    vm::Transform& box = Given(c.grenades);
    Frames(3 * 60);
    const std::size_t before = trace.Events("pickupTaken").size();
    auto* guns = player->GetComponent<PlayerGuns>();
    const int grenadesBefore = guns->grenadeAmmo, rifleBefore = guns->StateOf(GunType::assaultRifle).reserve;
    player->transform().SetPosition({0, 1, 0});
    ASSERT_TRUE(FramesUntilTaken(10));
    // What the guns got: a grenade, or the ammunition box's rounds (50 for the rifle).
    EXPECT_EQ(guns->grenadeAmmo, grenadesBefore + (c.grenades ? 1 : 0));
    EXPECT_EQ(guns->StateOf(GunType::assaultRifle).reserve, rifleBefore + (c.grenades ? 0 : 50));
    EXPECT_FALSE(LevelPool::IsParked(box)) << "parked on the next frame, not at once";
    vm::SceneObject& second = Walker("Player's other collider", "Player");
    second.transform().SetParent(&player->transform());
    second.transform().SetLocalPosition({0, 0, 0});
    Frames(1);
    EXPECT_TRUE(LevelPool::IsParked(box));
    const auto taken = trace.Events("pickupTaken");
    ASSERT_EQ(taken.size(), before + 1);
    EXPECT_EQ(taken.back()["kind"], c.kind);
    EXPECT_EQ(taken.back()["ammo"], 0);
    EXPECT_EQ(taken.back()["by"], "Player");
    scene.Destroy(second);
    player->transform().SetPosition(kAway);
    Frames(2);
    Given(c.grenades);
    Frames(8 * 60);  // past the old box's end
    EXPECT_FALSE(LevelPool::IsParked(box));
    Frames(2 * 60 + 10);
    EXPECT_TRUE(LevelPool::IsParked(box));
  }
}

// An enemy walking through takes nothing, nor does a "Player" collider that carries no guns.
TEST_F(PickupsTest, OnlyThePlayersGunsTakeABox) {
  vm::SceneObject& enemy = Walker("Enemy", "Respawn");
  enemy.AddComponent<PlayerGuns>();
  vm::SceneObject& bare = Walker("Tagged", "Player");
  vm::Transform& box = Given(false);
  for (vm::SceneObject* walker : {&enemy, &bare}) {
    SCOPED_TRACE(walker->name());
    walker->transform().SetPosition({0, 1, 0});
    EXPECT_FALSE(FramesUntilTaken(10));
    walker->transform().SetPosition(kAway);
    EXPECT_FALSE(LevelPool::IsParked(box));
  }
  player->transform().SetPosition({0, 1, 0});
  EXPECT_TRUE(FramesUntilTaken(10));
}

// A gun lying in the level spins from the start, never runs out, gives its kind and extra reserve,
// and is gone once taken.
TEST_F(PickupsTest, AWeaponLyingInTheLevelSpinsUntilTakenAndIsThenGone) {
  vm::SceneObject* gun = vm::CreateFrom(*Load("templates/props/WeaponPickup.json"), {4, 0.5f, 0}, {1, 0, 0, 0});
  ASSERT_NE(gun, nullptr);
  gun->GetComponent<Pickup>()->gun = GunType::sniperRifle;
  gun->GetComponent<Pickup>()->ammo = 7;
  Frames(90);
  EXPECT_NEAR(Yaw(gun->transform()), 90, 2);
  Frames(30 * 60);  // no life time runs out for it
  player->transform().SetPosition({4, 1, 0});
  ASSERT_TRUE(FramesUntilTaken(10));
  const auto taken = trace.Events("pickupTaken");
  EXPECT_EQ(taken.back()["kind"], 4);
  EXPECT_EQ(taken.back()["ammo"], 7);
  const PlayerGuns& guns = *player->GetComponent<PlayerGuns>();
  ASSERT_FALSE(guns.carriedGuns.empty());
  EXPECT_EQ(guns.carriedGuns.back(), GunType::sniperRifle);
  EXPECT_EQ(guns.StateOf(GunType::sniperRifle).reserve, 7 + 24);
  Frames(1);
  EXPECT_EQ(scene.Find("WeaponPickup"), nullptr);
}

}  // namespace
}  // namespace vaultmire
