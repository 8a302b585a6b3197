// Armed enemies: when a burst may start, what each gun's shots deal and how often, the aim rule, a
// burst outliving the charge, stray bullets between enemies and the gun's end after death.

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/SceneDescription.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/time/Time.h"
#include "game/allies/FriendHealth.h"
#include "game/core/EventRelay.h"
#include "game/damage/BodyPartHealth.h"
#include "game/damage/RocketFlight.h"
#include "tests/engine/anim/TraceLines.h"
#include "tests/game/ai/EnemyTest.h"

namespace vaultmire::test {
namespace {

class EnemyGunfireTest : public EnemyTest {
 protected:
  EnemyGunfireTest() {
    player->SetLayer(GameLayers::kPlayer);
    player->AddComponent<vm::BoxCollider>()->size = {0.8f, 2, 0.8f};
    player->transform().SetPosition({0, 1, 10});
    targets->targets = {player};
  }

  // Facing the player 10 m off, with a muzzle ahead of its chest and the given gun; it cannot walk,
  // so it stands charging and shoots.
  EnemyBehaviour& Gunner(GunType gun, int accuracy = 1000) {
    EnemyBehaviour& ai = Enemy({0, 0, 0});
    vm::SceneObject& muzzle = scene.CreateObject("muzzle");
    muzzle.transform().SetParent(&ai.transform(), false);
    muzzle.transform().SetLocalPosition({0, 1.4f, 0.5f});
    ai.muzzle = &muzzle;
    vm::SceneObject& model = scene.CreateObject("gun model");
    model.transform().SetParent(&ai.transform(), false);
    model.SetActive(false);
    ai.rifleModel = ai.machineGunModel = ai.rocketLauncherModel = &model;
    ai.rocketMuzzle = &muzzle;
    ai.rocketTemplate = RocketTemplate();
    ai.object().SetActive(true);
    ai.SetGun(gun);
    Start(ai);
    ai.accuracy = accuracy;
    return ai;
  }

  const vm::ObjectTemplate* RocketTemplate() {
    if (!rocket_) {
      auto parsed = vm::SceneLoader::ParseTemplateText(
          R"({"template": {"name": "Rocket", "components": [{"type": "RocketFlight", "fields": {"speed": 20}}]}})",
          "Rocket.json", engine.templates());
      EXPECT_TRUE(parsed) << parsed.error();
      rocket_ = std::make_unique<vm::ObjectTemplate>("Rocket.json", *parsed);
    }
    return rocket_.get();
  }

  // Game times of the enemy's shots so far.
  static std::vector<double> ShotTimes(const vm::test::TraceLines& trace) {
    std::vector<double> times;
    for (const auto& shot : trace.Events("enemyShot")) times.push_back(shot["t"].get<double>());
    return times;
  }

 private:
  std::unique_ptr<vm::ObjectTemplate> rocket_;
};

TEST_F(EnemyGunfireTest, NoBurstAtExactlyTheShootingDistanceOrTheMaximumRange) {
  struct Case {
    float targetDist;
    bool shoots;
  };
  for (const Case c : {Case{18, false}, Case{18.01f, true}, Case{2500, false}, Case{2499.9f, true}}) {
    SCOPED_TRACE(c.targetDist);
    EnemyBehaviour& ai = Gunner(GunType::assaultRifle);
    ai.SetCharge();
    ai.gotVisual = true;
    ai.targetDist = c.targetDist;
    ai.Charge();
    EXPECT_EQ(ai.IsCallPending("SetShoot"), c.shoots);
    ai.SetShoot();  // the delayed call itself checks only the near bound
    EXPECT_EQ(ai.isFiring, c.targetDist > 18);
    ai.object().SetActive(false);
  }
}

// From the burst's start: the first wait of 1 s, then a shot every 0.2 s (machine gun) or 1 s (rifle).
TEST_F(EnemyGunfireTest, EachGunDealsItsDamagePerHitAtItsRate) {
  struct Case {
    GunType gun;
    float damage, period;
  };
  for (const Case c : {Case{GunType::machineGun, 1, 0.2f}, Case{GunType::assaultRifle, 3, 1.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.gun));
    vm::test::TraceLines trace;
    health->health = 100;
    EnemyBehaviour& ai = Gunner(c.gun);
    Seconds(7);
    const auto shots = trace.Events("enemyShot");
    ASSERT_GE(shots.size(), 3u);
    for (const auto& shot : shots) {
      EXPECT_EQ(shot["hit"], "Player");
      EXPECT_EQ(shot["damage"], c.damage);
    }
    EXPECT_FLOAT_EQ(health->health, 100 - c.damage * static_cast<float>(shots.size()));
    const std::vector<double> times = ShotTimes(trace);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], c.period, 0.02);
    // A burst of 3 or 4 s; the machine gun's first shot is at its start, the rifle's too.
    EXPECT_LE(times.back() - times.front(), 4 + 0.02);
    EXPECT_GE(times.back() - times.front(), 3 - c.period - 0.02);
    ai.object().SetActive(false);
  }
}

// Standing in the line of fire on the friends' layer: either gun takes 3 from it per hit.
TEST_F(EnemyGunfireTest, EitherGunHurtsAFriendBy3PerHit) {
  for (const GunType gun : {GunType::machineGun, GunType::assaultRifle}) {
    SCOPED_TRACE(static_cast<int>(gun));
    vm::SceneObject& friendObject = scene.CreateObject("friend");
    friendObject.SetLayer(GameLayers::kFriend);
    friendObject.transform().SetPosition({0, 1, 5});
    friendObject.AddComponent<vm::BoxCollider>()->size = {1, 2, 0.4f};
    auto* friendHealth = friendObject.AddComponent<FriendHealth>();
    friendHealth->hitDelay = 0;
    vm::test::TraceLines trace;
    EnemyBehaviour& ai = Gunner(gun);
    Seconds(4);
    const auto shots = trace.Events("enemyShot");
    ASSERT_FALSE(shots.empty());
    for (const auto& shot : shots) {
      EXPECT_EQ(shot["hit"], "friend");
      EXPECT_EQ(shot["damage"], 3);
    }
    EXPECT_FLOAT_EQ(friendHealth->health, friendHealth->maxHealth - 3 * static_cast<float>(shots.size()));
    ai.object().SetActive(false);
    friendObject.SetActive(false);
  }
}

// Turned away with nothing to turn it, it holds fire; facing the target, it fires within the next
// quarter-second step.
TEST_F(EnemyGunfireTest, MoreThan15DegreesOffItWaitsInQuarterSecondSteps) {
  vm::test::TraceLines trace;
  EnemyBehaviour& ai = Gunner(GunType::machineGun);
  for (int frame = 0; frame < 120 && !ai.isFiring; ++frame) Frames(1);
  ASSERT_TRUE(ai.isFiring);
  ai.moveTarget = nullptr;  // no more turning
  ai.transform().SetRotation(vm::Euler(0, 16, 0));
  Seconds(1.5f);
  EXPECT_TRUE(trace.Events("enemyShot").empty()) << "16 degrees off";
  ai.transform().SetRotation(vm::Euler(0, 14, 0));
  const double turned = vm::Time::time();
  for (int frame = 0; frame < 30 && trace.Events("enemyShot").empty(); ++frame) Frames(1);
  const std::vector<double> times = ShotTimes(trace);
  ASSERT_EQ(times.size(), 1u) << "14 degrees off is within the rule";
  EXPECT_GT(times[0], turned);
  EXPECT_LE(times[0] - turned, 0.25 + 0.02);
}

// Out of Charge the burst waits (a Hide without cover stands still); back in it, it fires on for
// a fresh 3 or 4 s, past the end it first drew.
TEST_F(EnemyGunfireTest, ABurstResumesAfterTheChargeWithAFreshEndTime) {
  vm::test::TraceLines trace;
  EnemyBehaviour& ai = Gunner(GunType::assaultRifle);
  for (int frame = 0; frame < 240 && trace.Events("enemyShot").empty(); ++frame) Frames(1);
  ASSERT_FALSE(trace.Events("enemyShot").empty());
  ai.delFunc = EnemyBehaviour::DelFunc::Bind<&EnemyBehaviour::Hide>(ai);
  Seconds(6);  // longer than any burst
  EXPECT_TRUE(ai.enemyLost);
  EXPECT_TRUE(ai.isFiring);
  const std::size_t before = trace.Events("enemyShot").size();
  const double back = vm::Time::time();
  ai.delFunc = EnemyBehaviour::DelFunc::Bind<&EnemyBehaviour::Charge>(ai);
  for (int frame = 0; frame < 60 * 10 && ai.isFiring; ++frame) Frames(1);
  EXPECT_FALSE(ai.isFiring) << "the burst ended";
  const std::vector<double> times = ShotTimes(trace);
  ASSERT_GT(times.size(), before + 1) << "it fired again";
  EXPECT_GE(times[before] - back, 1 - 0.02) << "after a wait of 1 s";
  EXPECT_LE(times[before] - back, 2 + 0.02);
  EXPECT_GE(times.back() - back, 3 - 0.02);
  EXPECT_LE(times.back() - back, 5 + 0.02);
}

// Out of the charge for longer than any rocket burst: back in it, the burst keeps the launching
// time it drew (7 to 14 s of charging), so more than the one rocket after the wait goes.
TEST_F(EnemyGunfireTest, ARocketBurstKeepsItsChargingTimeAcrossALongPause) {
  vm::test::TraceLines trace;
  EnemyBehaviour& ai = Gunner(GunType::rocketLauncher);
  for (int frame = 0; frame < 60 * 5 && trace.Events("rocketLaunched").empty(); ++frame) Frames(1);
  ASSERT_EQ(trace.Events("rocketLaunched").size(), 1u);
  ai.delFunc = EnemyBehaviour::DelFunc::Bind<&EnemyBehaviour::Hide>(ai);
  Seconds(15);
  ASSERT_TRUE(ai.isFiring) << "the burst waits";
  const double back = vm::Time::time();
  ai.delFunc = EnemyBehaviour::DelFunc::Bind<&EnemyBehaviour::Charge>(ai);
  for (int frame = 0; frame < 60 * 20 && ai.isFiring; ++frame) Frames(1);
  EXPECT_FALSE(ai.isFiring);
  const auto launches = trace.Events("rocketLaunched");
  EXPECT_GE(launches.size(), 3u) << "at least two after the pause";
  // The pause began at the first launch, the burst's start: all its charging time comes after it,
  // to within the 1-s steps of the wait, and the last launch's 5-s pause.
  const double charged = vm::Time::time() - back;
  EXPECT_GE(charged, 7 - 1.5);
  EXPECT_LE(charged, 14 + 5 + 1.5);
  EXPECT_EQ(trace.Events("rocketGone").size(), launches.size()) << "each met the player or the ground";
}

// Launched from inside its shooter's capsule, a rocket flies on through it and ends at the wall.
TEST_F(EnemyGunfireTest, ARocketPassesThroughItsShooterAndIsDestroyedOnContact) {
  vm::SceneObject& shooter = scene.CreateObject("shooter");
  shooter.AddComponent<vm::BoxCollider>()->size = {1, 3, 1};
  Box({0, 1, 6}, {4, 3, 0.3f});
  vm::SceneObject* rocket = vm::CreateFrom(*RocketTemplate(), {0, 1, 0}, vm::QuaternionIdentity());
  ASSERT_NE(rocket, nullptr);
  rocket->GetComponent<RocketFlight>()->shooter = &shooter.transform();
  vm::Ref<vm::SceneObject> alive = rocket;
  vm::test::TraceLines trace;
  Seconds(0.2f);
  ASSERT_TRUE(alive);
  EXPECT_NEAR(rocket->transform().position().z, 4, 0.4f) << "20 m/s, through its shooter";
  Seconds(0.2f);
  EXPECT_FALSE(alive);
  const auto gone = trace.Events("rocketGone");
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0]["hit"], "wall");
}

// A second enemy stands in the line of fire: one rifle hit on its torso kills it, reported with the
// enemies' killer code, 99 x 10.
TEST_F(EnemyGunfireTest, AStrayBulletKillingAnotherEnemyIsReportedWith990) {
  vm::SceneObject& victim = scene.CreateObject("victim");
  victim.transform().SetPosition({0, 0, 5});
  vm::SceneObject& torso = scene.CreateObject("Torso");
  torso.SetTag("abs");
  torso.SetLayer(GameLayers::kEnemyBodyPart);
  torso.transform().SetParent(&victim.transform(), false);
  torso.transform().SetLocalPosition({0, 1.3f, 0});
  torso.AddComponent<vm::BoxCollider>()->size = {1, 1.5f, 0.4f};
  victim.AddComponent<BodyPartHealth>()->health = 1;
  std::vector<int> killers;
  struct Listener {
    std::vector<int>* killers;
    void Heard(EventRelay::CurrentEvent e, vm::Transform*, int killer) {
      if (e == EventRelay::CurrentEvent::EnemyDied) killers->push_back(killer);
    }
  } listener{&killers};
  const auto handler = EventRelay::EnemyDied::Bind<&Listener::Heard>(listener);
  EventRelay::Current().EnemyRemoved.Subscribe(handler);
  vm::test::TraceLines trace;
  Gunner(GunType::assaultRifle);
  Seconds(4);
  EventRelay::Current().EnemyRemoved.Unsubscribe(handler);
  ASSERT_EQ(killers.size(), 1u);
  EXPECT_EQ(killers[0], 990);
  const auto shots = trace.Events("enemyShot");
  ASSERT_FALSE(shots.empty());
  EXPECT_EQ(shots[0]["hit"], "Torso");
  EXPECT_EQ(shots[0]["damage"], 1);
  EXPECT_FLOAT_EQ(health->health, health->maxHealth) << "the player stood behind it";
}

TEST_F(EnemyGunfireTest, TheGunModelIsGone2_5SecondsAfterDeath) {
  EnemyBehaviour& ai = Gunner(GunType::machineGun);
  vm::SceneObject& model = *ai.machineGunModel;
  EXPECT_TRUE(model.activeSelf());
  Seconds(3);
  ai.OnDestroy2();
  Seconds(2.4f);
  EXPECT_TRUE(model.activeSelf());
  EXPECT_EQ(ai.gunModel, GunType::machineGun);
  Seconds(0.2f);
  EXPECT_FALSE(model.activeSelf());
  EXPECT_EQ(ai.gunModel, GunType::none);
  EXPECT_FALSE(ai.isFiring);
}

// The helpers the animation content calls: layer 1 blends in and out in ten 0.03-s steps (out also
// ends the firing pose), and the gait ramps to the firing speed and back in forty, ending exactly.
TEST_F(EnemyGunfireTest, ShootingBlendsAndSpeedRampsTakeTheirStepsAndEndExactly) {
  EnemyBehaviour& ai = Gunner(GunType::machineGun);
  vm::Animator& animator = *ai._animator;
  animator.layerCount = 2;
  ai.StartRoutine("BlendShootIn");
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.1f);
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 1);
  ai.isFiring = true;
  animator.SetBool("m60Shoot", true);
  ai.StartRoutine("BlendShootOut");
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.9f);
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0);
  EXPECT_FALSE(animator.GetBool("m60Shoot"));
  EXPECT_FALSE(ai.isFiring);

  struct Case {
    float oldAnimSpeed, firingSpeed, firing;
  };
  for (const Case c : {Case{2, 1, 1.5f}, Case{2, 0, 0}, Case{1, 1, 1.5f}}) {
    SCOPED_TRACE(c.oldAnimSpeed);
    ai.oldAnimSpeed = c.oldAnimSpeed;
    ai.firingSpeed = c.firingSpeed;
    ai.StartRoutine("LerpShooting");
    if (c.oldAnimSpeed > c.firing) {
      EXPECT_GT(animator.GetFloat("speed"), c.firing) << "one step of forty";
    }
    Seconds(1.5f);
    EXPECT_EQ(animator.GetFloat("speed"), c.firing);
    ai.StartRoutine("LerpMoving");
    Seconds(1.5f);
    EXPECT_EQ(animator.GetFloat("speed"), c.oldAnimSpeed);
  }
}

// An unarmed request arms nobody; on an armed enemy it only sets the spread bounds again.
TEST_F(EnemyGunfireTest, SetGunWithNoGunChangesOnlyTheSpreadOfAnArmedEnemy) {
  EnemyBehaviour& unarmed = Enemy({0, 0, 0});
  unarmed.SetGun(GunType::none);
  EXPECT_EQ(unarmed.gunModel, GunType::none);
  EXPECT_FLOAT_EQ(unarmed.maxAccY, 0);
  EnemyBehaviour& armed = Gunner(GunType::assaultRifle);
  armed.minAccX = armed.maxAccX = 0;
  armed.SetGun(GunType::none);
  EXPECT_EQ(armed.gunModel, GunType::assaultRifle);
  EXPECT_FLOAT_EQ(armed.minAccX, -0.5f);
  EXPECT_FLOAT_EQ(armed.maxAccY, 1);
}

}  // namespace
}  // namespace vaultmire::test
