/*
 * Exercises LevelPool from its first-frame fill through lending, refusal and return, with real
 * templates and a stepped engine. The fixture builds the controller while it is constructed, SetUp
 * assigns the templates, and one frame then fills the lists, so a test body starts with everything
 * parked. Tests ask for an object with a Give call, step time with Frames, and read the pool's
 * lists by index, relying on the lowest free index being lent first. Two questions are kept apart
 * throughout: IsParked asks whether an object stands on the parking spot, while IsFree and
 * FreeZombies ask whether the pool may lend it.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/Log.h"
#include "engine/time/Time.h"
#include "game/core/GameLayers.h"
#include "game/pools/LevelPool.h"
#include "tests/engine/anim/TraceLines.h"
#include "tests/game/core/GameFixture.h"

using vaultmire::GameLayers;
using vaultmire::LevelPool;

namespace {

// Answers the messages the pool sends to grenades and boxes.
class PoolMessageProbe : public vm::Component {
 public:
  // Counters rather than flags, so a test can tell one message from two.
  int detonations = 0;
  int ammoGiven = 0;
  void DetonateGrenade() { ++detonations; }
  void AmmoGiven() { ++ammoGiven; }
};

}  // namespace

VM_REGISTER_COMPONENT(PoolMessageProbe) {
  c.Method<&PoolMessageProbe::DetonateGrenade>("DetonateGreande");
  c.Method<&PoolMessageProbe::AmmoGiven>("AmmoGiven");
}

namespace {

// The identity rotation, with the w component written first.
const vm::Quaternion kNoTurn{1, 0, 0, 0};

class PoolController : public ::testing::Test, public vaultmire::test::GameFixture {
 protected:
  void SetUp() override {
    // A controller placed off the origin: parking under it must still read back exactly.
    holder.transform().SetPosition({3.7f, 1.25f, -5.3f});
    pool.gunBloodTemplate = Load("GunBlood");
    pool.bulletLineEnemyTemplate = Load("BulletLineEnemy");
    pool.bulletLineFriendTemplate = Load("BulletLineFriend");
    pool.sniperBulletLineTemplate = Load("SniperBulletLine");
    pool.groundShotTemplate = Load("GroundShot");
    pool.grenadeTemplate = Load("Grenade");
    pool.ammoBoxTemplate = Load("AmmoBox");
    pool.grenadeBoxTemplate = Load("GrenadeBox");
    // Two entries here make two zombie lists, so 0 and 1 are the valid types for GiveZombie.
    pool.enemyTemplates = {Load("enemies/Zombie0_Walker"), Load("enemies/Zombie1_Runner")};
    Frames(1);  // the first frame fills the pools
  }

  // A name under templates/pool/, or a path under templates/ where it holds a folder.
  const vm::ObjectTemplate* Load(const std::string& name) {
    // "GunBlood" becomes templates/pool/GunBlood.json, while "enemies/Zombie0_Walker" becomes
    // templates/enemies/Zombie0_Walker.json.
    const std::string folder = name.find('/') == std::string::npos ? "pool/" : "";
    auto loaded = engine.templates().Load("templates/" + folder + name + ".json");
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and this method has
    // to return a pointer. A failed load marks the test as failed and gives null.
    EXPECT_TRUE(loaded) << loaded.error();
    return loaded ? *loaded : nullptr;
  }
  // Gives one flag per entry, in list order. A destroyed entry reads false just as a parked one
  // does, so false alone does not mean the entry can be lent.
  static std::vector<bool> Away(const LevelPool::Pool& p) {
    std::vector<bool> away;
    for (const auto& t : p) away.push_back(t && !LevelPool::IsParked(*t));
    return away;
  }

  // The holder must stay declared before the pool, since members are initialised in declaration
  // order and the pool's initialiser adds its component to the holder.
  vm::SceneObject& holder = engine.scene().CreateObject("Pool");
  LevelPool& pool = *holder.AddComponent<LevelPool>();
};

TEST_F(PoolController, FillsInTheFixedOrderAndParksEverythingUnderItself) {
  // The kinds are interleaved: each round makes one object of every kind in it. That gives 1 + 2 *
  // 2 + 7 * 7 = 54 children, the same total as the list sizes checked further down.
  std::vector<std::string> expected = {"GrenadeBox"};
  for (int i = 0; i < 2; ++i) expected.insert(expected.end(), {"AmmoBox", "SniperBulletLine"});
  for (int i = 0; i < 7; ++i)
    expected.insert(expected.end(), {"GunBlood", "BulletLineEnemy", "BulletLineFriend", "GroundShot", "Grenade",
                                     "Zombie0_Walker", "Zombie1_Runner"});
  std::vector<std::string> made;
  for (vm::Transform* child : holder.transform().children()) {
    made.push_back(child->object().name());
    EXPECT_TRUE(LevelPool::IsParked(*child)) << child->object().name();
    EXPECT_TRUE(child->object().activeSelf());  // parked objects are far away, not hidden
  }
  EXPECT_EQ(made, expected);

  const std::vector<std::pair<const LevelPool::Pool*, std::size_t>> sizes = {
      {&pool.grenadeBoxes, 1}, {&pool.ammoboxes, 2},        {&pool.sniperLines, 2},
      {&pool.gunBloods, 7},    {&pool.bulletLinesEnemy, 7}, {&pool.bulletLinesFriend, 7},
      {&pool.groundShots, 7},  {&pool.grenades, 7},         {&pool.zombieLists[0], 7},
      {&pool.zombieLists[1], 7}};
  for (const auto& [list, size] : sizes) EXPECT_EQ(list->size(), size);
  EXPECT_EQ(pool.zombieLists.size(), 2u);
}

TEST_F(PoolController, EighthBloodBurstWithinASecondIsRefusedAndTraced) {
  vm::test::TraceLines trace;
  ASSERT_TRUE(trace.open());
  // The requests come 5 frames apart, so the eighth arrives 35 frames after the first, about 0.58
  // s, while all seven bursts are still out.
  for (int i = 0; i < 8; ++i) {
    pool.GiveGunBlood({float(i), 1, 0}, kNoTurn, nullptr, 0);
    if (i == 0) {
      EXPECT_TRUE(pool.gunBloods[0]->object().GetComponent<vm::ParticleSystem>()->isPlaying());
    }
    Frames(5);
  }
  EXPECT_EQ(Away(pool.gunBloods), std::vector<bool>(7, true));
  const auto refusals = trace.Events("poolRefused");
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(refusals[0]["kind"], "gunBloods");

  // 40 frames have passed in the loop, so this brings the first burst to 65 frames, beyond its 60.
  Frames(25);  // the first burst is one second old: it is back, and the next request gets it
  EXPECT_TRUE(LevelPool::IsParked(*pool.gunBloods[0]));
  pool.GiveGunBlood({9, 1, 0}, kNoTurn, nullptr, 0);
  EXPECT_EQ(pool.gunBloods[0]->position(), vm::Vector3(9, 1, 0));
}

TEST_F(PoolController, BloodBurstFollowsItsParentThenParksAtTheSceneRoot) {
  vm::SceneObject& enemy = engine.scene().CreateObject("Enemy");
  enemy.transform().SetPosition({5, 0, 0});
  pool.GiveGunBlood({5, 1.5f, 0}, vm::Euler(0, 90, 0), &enemy.transform(), 0);
  vm::Transform& burst = *pool.gunBloods[0];
  EXPECT_EQ(burst.parent(), &enemy.transform());

  enemy.transform().SetPosition({8, 0, 2});
  Frames(30);
  // The enemy moved by (3, 0, 2), and the burst's world position moved with it from (5, 1.5, 0).
  EXPECT_EQ(burst.position(), vm::Vector3(8, 1.5f, 2));

  // 61 frames in all, one more than the burst's second. A timed return leaves the object without a
  // parent, not under the controller, so it no longer depends on the enemy.
  Frames(31);
  EXPECT_EQ(burst.parent(), nullptr);
  EXPECT_EQ(burst.position(), LevelPool::poolLoc);
}

TEST_F(PoolController, BloodBurstGunChoosesHowItsParticlesStart) {
  struct Case {
    int gun;
    bool playing;
    int particles;
  };
  // Gun 0 leaves the system playing with nothing emitted yet, gun 2 emits four particles at once
  // without playing, and gun 1 does neither.
  for (const Case& c : {Case{0, true, 0}, Case{2, false, 4}, Case{1, false, 0}}) {
    pool.GiveGunBlood({0, 1, 0}, kNoTurn, nullptr, c.gun);
    const auto* ps = pool.gunBloods[0]->object().GetComponent<vm::ParticleSystem>();
    EXPECT_EQ(ps->isPlaying(), c.playing) << "gun " << c.gun;
    EXPECT_EQ(ps->particleCount(), c.particles) << "gun " << c.gun;
    Frames(61);  // back in the pool; the next case takes the same burst
    // The same burst serves the next case, so a system still playing or particles left alive would
    // be counted there.
    pool.gunBloods[0]->object().GetComponent<vm::ParticleSystem>()->Stop();
    pool.gunBloods[0]->object().GetComponent<vm::ParticleSystem>()->Clear();
  }
}

TEST_F(PoolController, RequestsInOneFrameTakeTheLowestFreeIndices) {
  pool.GiveBulletLineEnemy({1, 1, 1}, kNoTurn);
  pool.GiveBulletLineEnemy({2, 2, 2}, kNoTurn);
  EXPECT_EQ(Away(pool.bulletLinesEnemy), (std::vector<bool>{true, true, false, false, false, false, false}));
  EXPECT_EQ(pool.bulletLinesEnemy[1]->position(), vm::Vector3(2, 2, 2));
}

TEST_F(PoolController, EachKindReturnsAfterItsOwnDelay) {
  using Controller = LevelPool;
  // Each kind is checked on both sides of its return: still away after framesAway frames, parked
  // two frames later. A ground shot, for example, is out at frame 59 and back by frame 61.
  struct Case {
    const char* kind;
    void (*give)(Controller&);
    Controller::Pool& (*list)(Controller&);
    int framesAway;  // whole 1/60 s frames still away after the request's frame
  };
  const vm::Vector3 at{4, 0, 4};
  // Static because the lambdas below must capture nothing to convert to plain function pointers.
  // For the same reason they repeat the coordinates and do not use the local position above.
  static const vm::Quaternion turn = vm::Euler(0, 45, 0);
  const Case cases[] = {
      {"enemy tracer", [](Controller& p) { p.GiveBulletLineEnemy({4, 0, 4}, turn); },
       [](Controller& p) -> Controller::Pool& { return p.bulletLinesEnemy; }, 1},
      {"friend tracer", [](Controller& p) { p.GiveBulletLineFriend({4, 0, 4}, turn); },
       [](Controller& p) -> Controller::Pool& { return p.bulletLinesFriend; }, 1},
      {"sniper tracer", [](Controller& p) { p.GiveSniperLine({4, 0, 4}, turn); },
       [](Controller& p) -> Controller::Pool& { return p.sniperLines; }, 5},
      {"ground shot", [](Controller& p) { p.GiveGroundShot({4, 0, 4}, turn); },
       [](Controller& p) -> Controller::Pool& { return p.groundShots; }, 59},
  };
  for (const Case& c : cases) {
    c.give(pool);
    vm::Transform& t = *c.list(pool)[0];
    EXPECT_EQ(t.position(), at) << c.kind;
    const auto* ps = t.object().GetComponentInChildren<vm::ParticleSystem>();
    // A kind without a particle system counts as 1 and passes, so the check bites only where there
    // is a system to read.
    EXPECT_EQ(ps ? ps->particleCount() : 1, 1) << c.kind << ": a ground shot emits one puff";
    Frames(c.framesAway);
    EXPECT_FALSE(LevelPool::IsParked(t)) << c.kind;
    Frames(2);
    EXPECT_TRUE(LevelPool::IsParked(t)) << c.kind;
    EXPECT_EQ(t.parent(), nullptr) << c.kind;
  }
}

TEST_F(PoolController, GiveZombieHandsOutEveryEnemyOfATypeThenNull) {
  // An inactive entry is still free: the loop expects index 3 in its turn, and active again once
  // lent.
  pool.zombieLists[1][3]->object().SetActive(false);
  for (int i = 0; i < 7; ++i) {
    vm::SceneObject* z = pool.GiveZombie({float(i), 0, 3}, vm::Euler(0, 90, 0), 1);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z, &pool.zombieLists[1][std::size_t(i)]->object());
    EXPECT_TRUE(z->activeSelf());
    EXPECT_EQ(z->transform().parent(), nullptr);
    EXPECT_EQ(z->transform().position(), vm::Vector3(float(i), 0, 3));
  }
  EXPECT_EQ(pool.GiveZombie({0, 0, 0}, kNoTurn, 1), nullptr);
  EXPECT_NE(pool.GiveZombie({0, 0, 0}, kNoTurn, 0), nullptr) << "another type has its own pool";
}

TEST_F(PoolController, GiveZombieOutsideTheTypesLogsAndGivesNothing) {
  for (int type : {-1, 2, 40}) {
    // A fresh capture for each type, so the count of 1 means one error per call and not a running
    // total.
    vm::LogCapture log;
    EXPECT_EQ(pool.GiveZombie({0, 0, 0}, kNoTurn, type), nullptr);
    EXPECT_EQ(log.Count(vm::LogLevel::Error), 1) << type;
  }
}

TEST_F(PoolController, OnlyThePoolsReturnsFreeAnObject) {
  // Under the turned, scaled controller (PutZombieBack) and at the scene root (a timed return); a
  // caller's move onto the parking position is no return.
  for (bool throughPutBack : {true, false}) {
    vm::SceneObject* z = pool.GiveZombie({1, 0, 1}, kNoTurn, 0);
    ASSERT_EQ(z, &pool.zombieLists[0][0]->object());
    z->transform().SetPosition(LevelPool::poolLoc);
    EXPECT_FALSE(pool.IsFree(z->transform()));
    // Six of the seven are free: the lent enemy stays lent although it now stands on the parking
    // position.
    EXPECT_EQ(pool.FreeZombies(0), 6);
    if (throughPutBack) {
      pool.PutZombieBack(&z->transform());
      EXPECT_EQ(z->transform().parent(), &holder.transform());
    } else {
      // Even a delay of zero is a timed return, so it takes a frame step before the result is
      // checked.
      pool.StartPutPool(&z->transform(), 0);
      Frames(1);
      EXPECT_EQ(z->transform().parent(), nullptr);
    }
    EXPECT_TRUE(LevelPool::IsParked(z->transform()));
    EXPECT_EQ(pool.FreeZombies(0), 7);
    EXPECT_EQ(pool.GiveZombie({2, 0, 2}, kNoTurn, 0), z) << "put back: " << throughPutBack;
    // Frees index 0 again, which the next pass needs, as it expects to be lent that same enemy.
    pool.PutZombieBack(&z->transform());
  }
}

TEST_F(PoolController, EnemiesParkedAtTheFillAreOutOfPhysicsUntilGiven) {
  const vm::LayerMask enemies = vm::LayerMask::Of(GameLayers::kEnemy) | vm::LayerMask::Of(GameLayers::kEnemyBodyPart);
  vm::PhysicsWorld& physics = vm::PhysicsWorld::Of(engine);
  std::vector<vm::Collider*> touched;
  // Either query finding something counts as being in physics. The ray runs from 5 above the point
  // to 5 below it. The sphere reaches from 0.5 below to 2.5 above, and is tried only when the ray
  // finds nothing. The touched list is just a buffer for the call; its contents are not read.
  const auto seenAt = [&](vm::Vector3 at) {
    const bool ray = physics.RayCast(at + vm::Vector3(0, 5, 0), {0, -1, 0}, 10, enemies).has_value();
    return ray || physics.OverlapSphere(at + vm::Vector3(0, 1, 0), 1.5f, touched, enemies) > 0;
  };
  // Just filled: fourteen enemies' limbs and capsules stand at the parking spot, none in the world.
  EXPECT_FALSE(seenAt(LevelPool::poolLoc));
  // Asked again after some frames, so that stepping the engine is shown not to bring the parked
  // enemies back into physics.
  Frames(3);
  EXPECT_FALSE(seenAt(LevelPool::poolLoc));
  const vm::Vector3 spawn(0, 0, 3);
  vm::SceneObject* z = pool.GiveZombie(spawn, kNoTurn, 0);
  ASSERT_NE(z, nullptr);
  Frames(3);
  EXPECT_TRUE(seenAt(spawn)) << "given: in the world where it was sent";
  EXPECT_FALSE(seenAt(LevelPool::poolLoc)) << "the others still parked out of it";
}

TEST_F(PoolController, AParkedObjectMovedAwayIsStillHandedOut) {
  // Physics pushes a parked grenade off the spot; an enemy is hung under a turned object.
  vm::SceneObject& turned = engine.scene().CreateObject("Turned");
  turned.transform().SetPositionAndRotation({5, 1, 2}, vm::Euler(10, 70, 0));
  vm::Transform& grenade = *pool.grenades[0];
  vm::RigidBody* body = grenade.object().GetComponent<vm::RigidBody>();
  ASSERT_NE(body, nullptr);
  // A kinematic body ignores forces, so it is released for the push and made kinematic again
  // afterwards, before the grenade is requested.
  body->isKinematic = false;
  body->AddForce({0.5f, 3, 0}, vm::ForceMode::Impulse);
  vm::Transform& enemy = *pool.zombieLists[0][0];
  enemy.SetParent(&turned.transform());
  Frames(10);
  body->isKinematic = true;
  ASSERT_FALSE(LevelPool::IsParked(grenade)) << "the push moved it";
  ASSERT_FALSE(LevelPool::IsParked(enemy));

  // Being free does not depend on position: both objects are off the spot, yet they count as free
  // and, having the lowest index, are the next ones lent.
  EXPECT_TRUE(pool.IsFree(grenade));
  EXPECT_EQ(pool.FreeZombies(0), 7);
  EXPECT_EQ(pool.GiveGrenade({1, 2, 3}), body);
  EXPECT_EQ(pool.GiveZombie({1, 0, 1}, kNoTurn, 0), &enemy.object());
  EXPECT_FALSE(pool.IsFree(enemy));
}

TEST_F(PoolController, ParkedObjectsAlwaysReadAsFree) {
  // Under some parents no float reads back exactly at 999 (a turned or scaled one, or one whose
  // offset pushes the local position past 1024): there the child parks at the root instead of
  // being lost to the pool. Under the origin it always stays.
  vm::SceneObject& parent = engine.scene().CreateObject("Parent");
  vm::SceneObject& child = engine.scene().CreateObject("Child", &parent.transform());
  // Even cases only move the parent, odd ones also turn and scale it. In case 0 the parent's x is
  // -300, so a world coordinate of 999 would need a local 1299, where floats lie twice as far
  // apart as just below 1024.
  for (int i = 0; i < 40; ++i) {
    // The origin case runs once, before the same pass goes on to its general position.
    if (i == 0) {
      parent.transform().SetPosition({0, 0, 0});
      LevelPool::Park(child.transform());
      EXPECT_EQ(child.transform().parent(), &parent.transform());
    }
    const bool turned = i % 2 == 1;
    parent.transform().SetPosition({i * 13.37f - 300, i * 0.731f, -i * 7.1f});
    parent.transform().SetRotation(turned ? vm::Euler(i * 7.3f, i * 31.7f, i * 3.1f) : kNoTurn);
    parent.transform().SetLocalScale(turned ? vm::Vector3(0.3f + i * 0.07f, 1.7f, 0.9f) : vm::Vector3(1, 1, 1));
    // Hung under the parent again in every case, because the previous Park may have left the child
    // at the scene root.
    child.transform().SetParent(&parent.transform());
    LevelPool::Park(child.transform());
    EXPECT_TRUE(LevelPool::IsParked(child.transform())) << "case " << i;
  }
}

TEST_F(PoolController, TimedReturnsWaitWhileThePauseHoldsScaledTime) {
  pool.GiveBulletLineFriend({0, 2, 0}, kNoTurn);
  pool.GiveGunBlood({0, 1, 0}, kNoTurn, nullptr, 0);
  // 180 frames are three seconds of real stepping but only 0.0003 s of scaled time, far short of
  // either delay.
  vm::Time::SetTimeScale(0.0001f);
  Frames(180);
  EXPECT_FALSE(LevelPool::IsParked(*pool.bulletLinesFriend[0]));
  EXPECT_FALSE(LevelPool::IsParked(*pool.gunBloods[0]));
  vm::Time::SetTimeScale(1);
  // Three frames are enough for the tracer but not for the burst, which needs about a second of
  // scaled time and gets it with the 60 frames that follow.
  Frames(3);
  EXPECT_TRUE(LevelPool::IsParked(*pool.bulletLinesFriend[0]));
  EXPECT_FALSE(LevelPool::IsParked(*pool.gunBloods[0]));
  Frames(60);
  EXPECT_TRUE(LevelPool::IsParked(*pool.gunBloods[0]));
}

TEST_F(PoolController, DestroyedEntriesAreSkippedAndNeverHandedOut) {
  // Index 0 goes away parked; index 1 goes with the enemy it was stuck to, mid-return.
  engine.scene().Destroy(pool.gunBloods[0]->object());
  vm::SceneObject& enemy = engine.scene().CreateObject("Escaper");
  pool.GiveGunBlood({0, 1, 0}, kNoTurn, &enemy.transform(), 0);
  EXPECT_EQ(pool.gunBloods[1]->parent(), &enemy.transform()) << "the scan passed the destroyed entry";
  engine.scene().Destroy(enemy);
  Frames(61);  // the timed return finds nothing to park
  EXPECT_FALSE(pool.gunBloods[0]);
  EXPECT_FALSE(pool.gunBloods[1]);

  // Six requests for the five entries left: the last one finds nothing free and must not touch the
  // two destroyed entries.
  for (int i = 0; i < 6; ++i) pool.GiveGunBlood({float(i), 1, 0}, kNoTurn, nullptr, 0);
  EXPECT_EQ(Away(pool.gunBloods), (std::vector<bool>{false, false, true, true, true, true, true}));
}

TEST_F(PoolController, GrenadeStartsItsFuseAndComesBackOnlyWhenAskedTo) {
  // Added to index 0, the grenade the first request takes.
  auto& probe = *pool.grenades[0]->object().AddComponent<PoolMessageProbe>();
  // Turned beforehand, so the angle check below proves that giving a grenade resets its rotation.
  pool.grenades[0]->SetLocalEulerAngles({30, 40, 50});
  vm::RigidBody* body = pool.GiveGrenade({1, 2, 3});
  vm::Transform& g = *pool.grenades[0];
  ASSERT_NE(body, nullptr) << "the thrower gets the body to push";
  EXPECT_EQ(body, g.object().GetComponent<vm::RigidBody>());
  EXPECT_FALSE(body->isKinematic) << "the shipped grenade arms itself on the message: it flies";
  EXPECT_EQ(probe.detonations, 1);
  EXPECT_EQ(g.position(), vm::Vector3(1, 2, 3));
  EXPECT_LT(vm::Magnitude(g.localEulerAngles()), 1e-3f);
  // Five seconds, well beyond the delays of the kinds that return by themselves.
  Frames(300);
  EXPECT_FALSE(LevelPool::IsParked(g)) << "the pool starts no timed return for grenades";
  EXPECT_EQ(Away(pool.grenades), (std::vector<bool>{true, false, false, false, false, false, false}))
      << "parked grenades do not fall off the parking spot";
  pool.StartPutPool(&g, 0);
  EXPECT_FALSE(LevelPool::IsParked(g));
  Frames(1);
  EXPECT_TRUE(LevelPool::IsParked(g));
}

TEST_F(PoolController, BoxesAreToldTheyWereGivenAndRefusedWhenAllAreOut) {
  std::vector<PoolMessageProbe*> probes;
  for (auto* list : {&pool.ammoboxes, &pool.grenadeBoxes})
    for (auto& t : *list) probes.push_back(t->object().AddComponent<PoolMessageProbe>());
  // Three rounds ask for more than the two ammunition boxes and the one grenade box. A count of
  // exactly 1 on each probe shows that every box was told once and that the refused requests told
  // none of them again.
  for (int i = 0; i < 3; ++i) {
    pool.GiveAmmobox({float(i), 0, 0});
    pool.GiveGrenadebox({float(i), 0, 5});
  }
  for (PoolMessageProbe* p : probes) EXPECT_EQ(p->ammoGiven, 1);
  // Still where the first request put it: the two refused ones did not move it.
  EXPECT_EQ(pool.grenadeBoxes[0]->position(), vm::Vector3(0, 0, 5));
}

TEST_F(PoolController, InstanceFindsTheControllerAgainAfterItIsDestroyed) {
  EXPECT_EQ(LevelPool::Instance(), &pool);
  // The fixture's holder and pool references dangle once this takes effect, so nothing below may
  // use them.
  engine.scene().Destroy(holder);
  Frames(1);
  EXPECT_EQ(LevelPool::Instance(), nullptr);
  auto* next = engine.scene().CreateObject("Pool 2").AddComponent<LevelPool>();
  EXPECT_EQ(LevelPool::Instance(), next);
}

}  // namespace
