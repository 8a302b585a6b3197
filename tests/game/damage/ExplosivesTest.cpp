#include "game/core/GameLayers.h"
#include "game/damage/ThrownGrenade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/allies/FriendHealth.h"
#include "game/allies/AttackTargets.h"
#include "game/damage/AirStrikeBomb.h"
#include "game/damage/BodyPartHealth.h"
#include "game/damage/ExplosiveProp.h"
#include "game/damage/RocketFlight.h"
#include "game/damage/CoverClaims.h"
#include "game/player/PlayerHealth.h"
#include "game/pools/LevelPool.h"
#include "tests/engine/anim/TraceLines.h"
#include "tests/game/core/GameFixture.h"
#include "tests/game/damage/EnemyBody.h"

namespace vaultmire::test {
namespace {

// A level floor with the shipped walker and grenade in the pool, the player and a friend standing by.
// The walker's six parts: a head (spared by blasts), a torso weighing hits 1, arms and legs 0.5.
class ExplosivesTest : public testing::Test, public GameFixture {
 protected:
  ExplosivesTest() : GameFixture({.quietLog = true}) {
    vm::Random::Seed(7);
    vm::SceneObject& gm = scene.CreateObject("Game Manager");
    gm.AddComponent<AttackTargets>();
    gm.AddComponent<CoverClaims>();
    vm::SceneObject& ground = scene.CreateObject("ground");
    ground.SetLayer(GameLayers::kScenery);
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<vm::BoxCollider>()->size = {80, 1, 80};
    pool = scene.CreateObject("Pool").AddComponent<LevelPool>();
    pool->grenadeTemplate = Load("templates/pool/Grenade.json");
    pool->enemyTemplates = {Load("templates/enemies/Zombie0_Walker.json")};
    vm::SceneObject& player = scene.CreateObject("Player");
    player.SetTag("Player");
    player.SetLayer(GameLayers::kPlayer);
    player.transform().SetPosition({-2, 1, 0});
    player.AddComponent<vm::CapsuleCollider>()->height = 1.8f;
    playerHealth = player.AddComponent<PlayerHealth>();
    friendHealth = vm::CreateFrom(*Load("templates/allies/Friend.json"), {2, 1, 1}, kNoTurn)->GetComponent<FriendHealth>();
    Frames(2);  // the pool fills and everything sees its first frame
  }

  const vm::ObjectTemplate* Load(const std::string& path) {
    auto loaded = engine.templates().Load(path);
    EXPECT_TRUE(loaded) << loaded.error();
    return loaded ? *loaded : nullptr;
  }

  // A walker as the spawner hands it out, with health enough to count every hit.
  BodyPartHealth& Walker(vm::Vector3 at, float health = 100) {
    vm::SceneObject* enemy = pool->GiveZombie(at, kNoTurn, 0);
    EXPECT_NE(enemy, nullptr);
    EnemyBehaviour& ai = *enemy->GetComponent<EnemyBehaviour>();
    ai.SetPanicSpeed(1, 1);
    ai.SetHealth(1);
    ai.SetRangeOfSightSqr(1, 1);
    ai.SetEscapeProbability(EnemyBehaviour::kNeverEscapes);
    ai.SetFightProbability(1);
    ai.SetRetaliationRAdiusSqr(1);
    ai.SetIdleTime(60, 60);
    ai.OnCreate(1, 0);
    BodyPartHealth& h = *enemy->GetComponent<BodyPartHealth>();
    h.health = health;
    return h;
  }
  int Explosions() const {
    int n = 0;
    for (const auto& o : scene.objects())
      if (o->name() == "Explosion" && !o->destroyRequested() && o->activeInHierarchy()) ++n;
    return n;
  }
  static vm::Transform* Grenade(vm::RigidBody* body) { return body ? &body->transform() : nullptr; }
  // A rocket leaving `from` along `direction`, as a launcher sends one.
  RocketFlight& Rocket(vm::Vector3 from, vm::Vector3 direction, float radius = 6, vm::Transform* shooter = nullptr) {
    vm::SceneObject& o = scene.CreateObject("Rocket");
    o.transform().SetPositionAndRotation(from, vm::LookRotation(direction));
    auto& rocket = *o.AddComponent<RocketFlight>();
    rocket.explosion = Load("templates/fx/Explosion.json");
    rocket.blastRadius = radius;
    rocket.shooter = shooter;
    return rocket;
  }

  static constexpr vm::Quaternion kNoTurn{1, 0, 0, 0};
  vm::Scene& scene = engine.scene();
  LevelPool* pool = nullptr;
  PlayerHealth* playerHealth = nullptr;
  FriendHealth* friendHealth = nullptr;
  KillReports reports;
};

// Each part in the sphere takes the blast's 6 on its own, weighed by its tag; the head never.
TEST_F(ExplosivesTest, AGrenadeHurtsEveryPartInRangeButTheHeadAndSparesPlayerAndFriend) {
  struct Case {
    const char* what;
    vm::Vector3 grenade;
    float radius;
    float loss;
  };
  for (Case c : {Case{"whole body: torso 6, two arms and two legs 3 each", {0, 0.3f, 0.5f}, 6, 18},
                 Case{"only the legs, at the feet", {0, 0.1f, 0.3f}, 0.35f, 6},
                 Case{"head alone in range", {0, 1.66f, 0.3f}, 0.2f, 0},
                 Case{"out of range", {0, 0.3f, 4}, 3, 0}}) {
    SCOPED_TRACE(c.what);
    BodyPartHealth& walker = Walker({0, 0, 0});
    vm::Transform* grenade = Grenade(pool->GiveGrenade(c.grenade));
    ASSERT_NE(grenade, nullptr);
    auto& g = *grenade->object().GetComponent<ThrownGrenade>();
    g.blastRadius = c.radius;
    g.Explode();
    EXPECT_FLOAT_EQ(walker.health, 100 - c.loss);
    EXPECT_FALSE(walker.Dead);
    EXPECT_FLOAT_EQ(playerHealth->health, 100);
    EXPECT_FLOAT_EQ(friendHealth->health, 100);
    g.blastRadius = 6;
    Frames(1);
    EXPECT_TRUE(LevelPool::IsParked(*grenade));
    pool->PutZombieBack(&walker.transform());
    Frames(1);
  }
}

// The first part's hit kills; the rest only throw the ragdoll, and the kill is the player's body kill.
TEST_F(ExplosivesTest, AKillingBlastReportsOneBodyKillAndThrowsTheRagdoll) {
  BodyPartHealth& walker = Walker({0, 0, 0}, 3);
  vm::Transform* grenade = Grenade(pool->GiveGrenade({0, 0.3f, 1}));
  grenade->object().GetComponent<ThrownGrenade>()->Explode();
  EXPECT_TRUE(walker.Dead);
  EXPECT_FALSE(walker.headshot);
  ASSERT_EQ(reports.kills.size(), 1u);
  EXPECT_EQ(reports.kills[0].code, EventRelay::KillerCode(EventRelay::kKillerPlayer, false));
  Frames(3);
  vm::Transform* torso = walker.transform().Find("Body/Torso");
  ASSERT_NE(torso, nullptr);
  EXPECT_LT(torso->GetComponent<vm::RigidBody>()->velocity().z, -1) << "thrown away from the blast";
}

TEST_F(ExplosivesTest, TheFuseBurnsItsTimeWhereverTheGrenadeLiesAndARearmingRestartsIt) {
  vm::Transform* grenade = Grenade(pool->GiveGrenade({5, 2, 5}));
  ASSERT_NE(grenade, nullptr);
  auto& g = *grenade->object().GetComponent<ThrownGrenade>();
  vm::RigidBody& body = *grenade->object().GetComponent<vm::RigidBody>();
  EXPECT_FALSE(body.isKinematic);
  Frames(5 * 60);
  g.DetonateGrenade();  // armed again half way: the first fuse must not go off at 10 s
  Frames(5 * 60 + 30);
  EXPECT_TRUE(g.armed());
  EXPECT_EQ(Explosions(), 0);
  EXPECT_LT(grenade->position().y, 0.5f) << "fell and lies on the ground";
  BodyPartHealth& walker = Walker(grenade->position() + vm::Vector3(0, 0, 1));
  Frames(4 * 60 + 20);
  EXPECT_TRUE(g.armed());
  Frames(12);
  EXPECT_FALSE(g.armed());
  EXPECT_EQ(Explosions(), 1);
  EXPECT_FLOAT_EQ(walker.health, 100 - 18);
  EXPECT_TRUE(body.isKinematic);
  EXPECT_TRUE(LevelPool::IsParked(*grenade));

  // A stray call on the parked grenade, which stands among the parked enemies, blasts nothing.
  pool->PutZombieBack(&walker.transform());
  Frames(1);
  g.Explode();
  EXPECT_EQ(Explosions(), 1);
  EXPECT_FLOAT_EQ(walker.health, 100 - 18);

  // Handed out again it starts from rest, wherever it flew before.
  ASSERT_EQ(Grenade(pool->GiveGrenade({0, 3, 0})), grenade);
  Frames(6);
  EXPECT_LT(vm::Magnitude(body.velocity()), 2);
}

// A shotgun blast lands several pellets in one frame: the prop goes off once and is gone.
TEST_F(ExplosivesTest, PelletsSetOffAPropOnceAndItIsGone) {
  BodyPartHealth& walker = Walker({0, 0, 0});
  vm::SceneObject* prop = vm::CreateFrom(*Load("templates/props/ExplosiveBarrel.json"), {1.5f, 0.45f, 0}, kNoTurn);
  ASSERT_NE(prop, nullptr);
  Frames(1);
  for (int pellet = 0; pellet < 3; ++pellet) prop->GetComponent<ExplosiveProp>()->Explode();
  EXPECT_FLOAT_EQ(walker.health, 100 - 18);
  EXPECT_EQ(Explosions(), 1);
  EXPECT_FLOAT_EQ(playerHealth->health, 100);
  Frames(1);
  EXPECT_EQ(scene.Find("ExplosiveBarrel"), nullptr);
}

// The bomb falls straight down at its speed, nose down, and goes off at its first contact: a
// contact with the ground and the walker standing on it, both in one step, is one blast of 12 per
// part (torso 12, arms and legs 6 each), not two.
TEST_F(ExplosivesTest, ABombFallsAndItsContactsInOneStepExplodeItOnce) {
  const vm::ObjectTemplate* bombTemplate = Load("templates/air/Bomb.json");
  ASSERT_NE(bombTemplate, nullptr);
  vm::SceneObject* falling = vm::CreateFrom(*bombTemplate, {5, 20, 5}, kNoTurn);
  ASSERT_NE(falling, nullptr);
  Frames(31);
  const float speed = falling->GetComponent<AirStrikeBomb>()->speed;
  EXPECT_NEAR(falling->transform().position().y, 20 - speed * 0.5f, 0.6f);
  EXPECT_NEAR(falling->transform().position().x, 5, 1e-4f);
  EXPECT_NEAR(falling->transform().up().x, 1, 1e-4f) << "turned (0, 0, -90): its own up lies along x";
  EXPECT_EQ(Explosions(), 0);
  Frames(60);
  EXPECT_EQ(scene.Find("Bomb"), nullptr) << "went off on the ground and is gone";
  EXPECT_EQ(Explosions(), 1);

  BodyPartHealth& walker = Walker({0, 0, 0});
  Frames(1);
  vm::SceneObject* bomb = vm::CreateFrom(*bombTemplate, {0, 0.2f, 0.3f}, kNoTurn);
  ASSERT_NE(bomb, nullptr);
  Frames(1);
  EXPECT_FLOAT_EQ(walker.health, 100 - 36);
  EXPECT_EQ(Explosions(), 2);
  EXPECT_FLOAT_EQ(playerHealth->health, 100) << "bombs, like grenades, spare the player";
  Frames(1);
  EXPECT_EQ(scene.Find("Bomb"), nullptr);

  // Dropped beyond the floor's edge it meets nothing: gone after its life, with no blast.
  vm::SceneObject* lost = vm::CreateFrom(*bombTemplate, {200, 20, 0}, kNoTurn);
  ASSERT_NE(lost, nullptr);
  const float life = lost->GetComponent<AirStrikeBomb>()->life;
  Seconds(life - 0.1f);
  EXPECT_NE(scene.Find("Bomb"), nullptr);
  Seconds(0.2f);
  EXPECT_EQ(scene.Find("Bomb"), nullptr);
  EXPECT_EQ(Explosions(), 0);
}

// The player stands at (-2, 1, 0) with one collider, the friend at (2, 1, 1) with two (its mover and
// its capsule): 10 from a rocket for each of their colliders in the blast, whatever it struck.
TEST_F(ExplosivesTest, ARocketHurtsThePlayerAndCiviliansTenPerColliderInRange) {
  struct Case {
    const char* what;
    vm::Vector3 from, direction;
    float radius;
    float playerLoss, friendLoss;
  };
  for (Case c : {Case{"at the player, the friend out of range", {-2, 1, -6}, {0, 0, 1}, 1.5f, 10, 0},
                 Case{"at the friend, the player out of range", {2, 1, -6}, {0, 0, 1}, 1.5f, 0, 20},
                 Case{"on the ground between them, both in range", {0, 3, -2}, {0, -3, 2.5f}, 5, 10, 20}}) {
    SCOPED_TRACE(c.what);
    playerHealth->health = 100;
    friendHealth->health = 100;
    RocketFlight& rocket = Rocket(c.from, c.direction, c.radius);
    Frames(30);
    EXPECT_TRUE(rocket.spent());
    EXPECT_FLOAT_EQ(playerHealth->health, 100 - c.playerLoss);
    EXPECT_FLOAT_EQ(friendHealth->health, 100 - c.friendLoss);
    EXPECT_EQ(scene.Find("Rocket"), nullptr) << "gone after its blast";
  }
}

// The shipped rocket, launched from inside a shooter's box toward the player, as the launcher sends it.
TEST_F(ExplosivesTest, TheShippedRocketLaunchedAtThePlayerBlastsThere) {
  vm::SceneObject& shooter = scene.CreateObject("shooter");
  shooter.transform().SetPosition({-2, 1, -12});
  shooter.AddComponent<vm::BoxCollider>()->size = {1, 2, 1};
  Frames(1);
  const vm::ObjectTemplate* shipped = Load("templates/fx/Rocket.json");
  ASSERT_NE(shipped, nullptr);
  RocketFlight* rocket = RocketFlight::Launch(*shipped, {-2, 1, -12}, {0, 0, 1}, &shooter.transform());
  ASSERT_NE(rocket, nullptr);
  EXPECT_EQ(rocket->shooter.Get(), &shooter.transform());
  Seconds(1);
  EXPECT_FLOAT_EQ(playerHealth->health, 100 - RocketFlight::kPeopleDamage);
  EXPECT_EQ(Explosions(), 1);
  EXPECT_EQ(scene.Find("Rocket"), nullptr);
}

// An enemy's rocket that kills enemies makes the player's body kills, as every explosive does.
TEST_F(ExplosivesTest, ARocketsKillsAreCreditedToThePlayer) {
  BodyPartHealth& walker = Walker({0, 0, 3}, 3);
  Rocket({0, 1, -6}, {0, 0, 1});
  Frames(30);
  EXPECT_TRUE(walker.Dead);
  ASSERT_EQ(reports.kills.size(), 1u);
  EXPECT_EQ(reports.kills[0].code, EventRelay::KillerCode(EventRelay::kKillerPlayer, false));
}

// Leaving from inside its shooter it flies on through the shooter's colliders; a thin wall stops it
// even at 300 m/s (5 m a frame), and the player behind the wall is safe.
TEST_F(ExplosivesTest, ARocketPassesItsShooterButNeverAWall) {
  vm::SceneObject& shooter = scene.CreateObject("shooter");
  shooter.transform().SetPosition({-2, 1, -20});
  shooter.AddComponent<vm::BoxCollider>()->size = {2, 2, 2};
  vm::SceneObject& wall = scene.CreateObject("wall");
  wall.SetLayer(GameLayers::kScenery);
  wall.transform().SetPosition({-2, 1, -8});
  wall.AddComponent<vm::BoxCollider>()->size = {4, 4, 0.1f};
  Frames(1);
  // A spent rocket is destroyed at the end of its frame: it is watched through handles, and where it
  // blasted is read from its trace line.
  vm::test::TraceLines trace;
  ASSERT_TRUE(trace.open());
  vm::Ref<RocketFlight> rocket(&Rocket({-2, 1, -20}, {0, 0, 1}, 1.5f, &shooter.transform()));
  rocket->speed = 300;
  Frames(10);
  EXPECT_FALSE(rocket) << "spent and gone";
  const auto gone = trace.Events("rocketGone");
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0]["hit"], "wall");
  EXPECT_NEAR(gone[0]["z"].get<float>(), -8.05f, 0.01f) << "blasted on the wall's near face";
  EXPECT_FLOAT_EQ(playerHealth->health, 100);
  EXPECT_EQ(Explosions(), 1);

  // Into the empty sky it burns out after its life, with no blast.
  vm::Ref<RocketFlight> lost(&Rocket({0, 5, 0}, {0, 1, 0}));
  Frames(static_cast<int>(lost->life * 60) - 2);
  EXPECT_TRUE(lost) << "still flying";
  Frames(4);
  EXPECT_FALSE(lost) << "burnt out";
  EXPECT_EQ(Explosions(), 0) << "the wall's blast is over, and the lost rocket made none";
}

}  // namespace
}  // namespace vaultmire::test
