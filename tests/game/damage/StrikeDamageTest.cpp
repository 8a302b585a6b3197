/*
 * Checks how a strike travels from an attacker to what it hits, and what the hit costs. One test
 * calls a DamageReceiver directly and follows its health, its "hurt" flag, the blood it spawns and
 * the civilian lives held by AttackTargets. The other goes through ForwardDamage, which strikes
 * the target set on the EnemyBehaviour beside it, be it the player or a civilian. Game time
 * advances as the tests run frames, so calls made in a row fall at the same moment.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/allies/AttackTargets.h"
#include "game/damage/DamageReceiver.h"
#include "game/damage/ForwardDamage.h"
#include "game/player/PlayerHealth.h"
#include "tests/game/core/GameFixture.h"

namespace vaultmire {
namespace {

class StrikeDamageTest : public testing::Test, public test::GameFixture {
 protected:
  StrikeDamageTest() : GameFixture({.quietLog = true}) {
    lives = scene.CreateObject("Game Manager").AddComponent<AttackTargets>();
    lives->civilianLives = 3;
    // A template with just a name is enough, since BloodCount recognises the copies by name.
    auto parsed = vm::SceneLoader::ParseTemplateText(R"({"template": {"name": "Blood"}})", "Blood.json", engine.templates());
    EXPECT_TRUE(parsed) << parsed.error();
    blood = std::make_unique<vm::ObjectTemplate>("Blood.json", *parsed);
  }

  int BloodCount() const {
    int n = 0;
    for (const auto& o : scene.objects())
      if (o->name() == "Blood" && !o->destroyRequested()) ++n;
    return n;
  }
  DamageReceiver& Receiver(int health) {
    vm::SceneObject& o = scene.CreateObject("civilian");
    auto* receiver = o.AddComponent<DamageReceiver>();
    receiver->health = health;
    receiver->bloodTemplate = blood.get();
    receiver->animator = o.AddComponent<vm::Animator>();
    return *receiver;
  }

  vm::Scene& scene = engine.scene();
  AttackTargets* lives = nullptr;
  std::unique_ptr<vm::ObjectTemplate> blood;
};

// A body that is already down bleeds again but does not cost a second life.
TEST_F(StrikeDamageTest, AReceiverFlashesHurtWhileAliveAndCostsOneLifeWhenDown) {
  DamageReceiver& receiver = Receiver(3);
  receiver.Damage(2);
  EXPECT_TRUE(receiver.animator->GetBool("hurt"));
  Seconds(0.05f);
  receiver.Damage(-5);  // heals nothing, holds "hurt" afresh
  EXPECT_EQ(receiver.health, 1);
  // This is 0.13 s after the first blow but 0.08 s after the second, so the flag is still up only
  // because the second restarted the hold; 0.05 s later it has run out.
  Seconds(0.08f);
  EXPECT_TRUE(receiver.animator->GetBool("hurt"));
  Seconds(0.05f);
  EXPECT_FALSE(receiver.animator->GetBool("hurt"));
  EXPECT_EQ(lives->civilianLives, 3);
  EXPECT_EQ(BloodCount(), 0);
  // From 1 to 0: the blow that downs the receiver takes the life and bleeds, without a hurt flash.
  receiver.Damage(1);
  EXPECT_EQ(lives->civilianLives, 2);
  EXPECT_EQ(BloodCount(), 1);
  EXPECT_FALSE(receiver.animator->GetBool("hurt"));
  receiver.Damage(1);
  EXPECT_EQ(lives->civilianLives, 2);
  EXPECT_EQ(BloodCount(), 2);
}

// The strike lands on the behaviour's target: the player only within reach, anything else by message.
TEST_F(StrikeDamageTest, ForwardedStrikesHitTheTargetAtMostOncePerSecond) {
  vm::SceneObject& player = scene.CreateObject("Player");
  player.transform().SetPosition({0, 0, 2.9f});
  PlayerHealth& playerHealth = *player.AddComponent<PlayerHealth>();
  DamageReceiver& civilian = Receiver(7);
  vm::SceneObject& enemy = scene.CreateObject("enemy");
  EnemyBehaviour& ai = *enemy.AddComponent<EnemyBehaviour>();
  ForwardDamage& strikes = *enemy.AddComponent<ForwardDamage>();
  Frames(1);
  enemy.SetActive(true);  // the behaviour parks itself on its first frame

  strikes.SendDamage(5);
  EXPECT_FLOAT_EQ(playerHealth.health, 100) << "no target, no strike";
  ai._target = &player;
  strikes.SendDamage(5);
  strikes.SendDamage(5);
  EXPECT_FLOAT_EQ(playerHealth.health, 95);
  Seconds(0.95f);
  strikes.SendDamage(5);
  EXPECT_FLOAT_EQ(playerHealth.health, 95);
  Seconds(0.1f);
  // The last strike that landed is now 1.05 s old, so only distance stops the next one: 2.9 m was
  // within reach, 3 m is not. The strike refused at 0.95 s did not restart the wait, or the
  // civilian's health would stay at 7.
  player.transform().SetPosition({0, 0, 3});
  strikes.SendDamage(5);
  EXPECT_FLOAT_EQ(playerHealth.health, 95) << "out of reach";
  ai._target = &civilian.object();
  strikes.SendDamage(2);
  EXPECT_EQ(civilian.health, 5) << "a miss on the player does not hold back the next strike";
}

}  // namespace
}  // namespace vaultmire
