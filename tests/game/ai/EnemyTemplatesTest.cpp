// The eight shipped enemy templates, in type order: what the behaviour, the pool and the shots rely
// on is on each copy, its sounds load from the content's audio folder, and the pool lists them so.
// Any of them may be armed: each holds the three gun models, hidden, the muzzles and flashes, the
// rocket and the shot sounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/Log.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render-model/MeshRendererBase.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/ai/NodePathSearch.h"
#include "game/core/GameLayers.h"
#include "game/damage/BodyPartHealth.h"
#include "game/pools/LevelPool.h"
#include "tests/game/core/GameEngine.h"

namespace vaultmire {
namespace {

const std::vector<std::string> kEnemies = {
    "templates/enemies/Zombie0_Walker.json",  "templates/enemies/Zombie1_Runner.json",
    "templates/enemies/Zombie2_Crawler.json", "templates/enemies/Zombie3_Brute.json",
    "templates/enemies/Zombie4_Fat.json",     "templates/enemies/Zombie5_Soldier.json",
    "templates/enemies/Zombie6_Screamer.json", "templates/enemies/Zombie7_Boss.json",
};
const char* const kPartTags[] = {"WormHead", "abs", "armL", "armR", "legL", "legR"};

// The part of that tag: a solid collider on the body-part layer, drawn, below the root.
void ExpectPart(const vm::SceneObject& root, const std::string& tag, const std::string& file) {
  for (vm::Collider* collider : root.GetComponentsInChildren<vm::Collider>()) {
    const vm::SceneObject& part = collider->object();
    if (&part == &root || part.tag() != tag) continue;
    EXPECT_EQ(part.layer(), GameLayers::kEnemyBodyPart) << file << " " << tag;
    EXPECT_FALSE(collider->isTrigger) << file << " " << tag;
    EXPECT_NE(part.GetComponent<vm::MeshRendererBase>(), nullptr) << file << " " << tag;  // the head: skinned, for the swap
    return;
  }
  ADD_FAILURE() << file << ": no collider tagged " << tag;
}

void ExpectSounds(vm::AudioLibrary& audio, const std::vector<std::string>& paths, std::size_t atLeast,
                  const std::string& file) {
  EXPECT_GE(paths.size(), atLeast) << file;
  for (const std::string& path : paths) {
    auto clip = audio.Load(path);
    EXPECT_TRUE(clip) << file << ": " << clip.error();
  }
}

// The gun models hang below the root, hidden until the level arms the enemy; the muzzles lie
// ahead of the chest, outside the capsule the shot passes through anyway.
void ExpectGuns(const EnemyBehaviour& ai, vm::AudioLibrary& audio, const std::string& file) {
  for (const vm::Ref<vm::SceneObject>* model : {&ai.rifleModel, &ai.machineGunModel, &ai.rocketLauncherModel}) {
    ASSERT_TRUE(*model) << file;
    EXPECT_FALSE((*model)->activeSelf()) << file << ": " << (*model)->name() << " shown before it is given";
  }
  ASSERT_TRUE(ai.muzzle && ai.rocketMuzzle) << file;
  for (const vm::SceneObject* m : {ai.muzzle.Get(), ai.rocketMuzzle.Get()}) {
    const vm::Vector3 local = ai.transform().InverseTransformPoint(m->transform().position());
    EXPECT_GT(local.z, 0.5f) << file << ": " << m->name() << " ahead of the chest";
    EXPECT_GT(local.y, 0.9f) << file;
  }
  EXPECT_TRUE(ai.rifleMuzzleFlash && ai.machineGunMuzzleFlash) << file;
  ASSERT_NE(ai.rocketTemplate, nullptr) << file;
  const auto& parts = ai.rocketTemplate->root().components;
  EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [](const vm::ComponentDescription& c) {
    return c.type && c.type->name == "RocketFlight";
  })) << file << ": the rocket flies";
  ExpectSounds(audio, {ai.rifleShotSound, ai.machineGunShotSound, ai.rocketLaunchSound}, 3, file);
}

TEST(EnemyTemplates, EachCopyCarriesItsBehaviourSoundsAndTaggedBodyAndThePoolListsThemByType) {
  test::GameEngine engine;
  vm::AudioLibrary audio(std::filesystem::path(VAULTMIRE_CONTENT_DIR) / "audio");
  const vm::LayerMask scenery = vm::LayerMask::Of(GameLayers::kScenery);
  std::vector<const vm::ObjectTemplate*> loadedInOrder;
  for (const std::string& file : kEnemies) {
    vm::LogCapture log;
    auto loaded = engine.templates().Load(file);
    ASSERT_TRUE(loaded) << loaded.error();
    loadedInOrder.push_back(*loaded);
    vm::SceneObject* root = vm::CreateFrom(**loaded, {0, 0, 0}, {1, 0, 0, 0});
    ASSERT_NE(root, nullptr) << file;

    auto* ai = root->GetComponent<EnemyBehaviour>();
    auto* astar = root->GetComponent<NodePathSearch>();
    auto* mover = root->GetComponent<vm::CapsuleMover>();
    auto* health = root->GetComponent<BodyPartHealth>();
    ASSERT_TRUE(ai && astar && mover && health) << file;
    EXPECT_NE(root->GetComponent<vm::Animator>(), nullptr) << file;
    EXPECT_NE(root->GetComponent<vm::AudioSource>(), nullptr) << file;
    EXPECT_GT(health->health, 0) << file;
    EXPECT_TRUE(health->headGore && health->bloodHead) << file << ": a head shot shows its gore";

    // Sight, paths and crawling all cast against the scenery.
    EXPECT_TRUE(vm::LayerMask(static_cast<std::uint32_t>(ai->sightMask)).Contains(GameLayers::kScenery)) << file;
    EXPECT_TRUE(vm::LayerMask(static_cast<std::uint32_t>(ai->groundMask)).Contains(GameLayers::kScenery)) << file;
    EXPECT_TRUE((vm::LayerMask(static_cast<std::uint32_t>(astar->sightMask)) & scenery) == scenery) << file;

    // Standing on the ground: the capsule's bottom at the root. Not on the part layer, which
    // ignores itself: enemies would walk through each other and shots at parts would stop on it.
    EXPECT_NEAR(mover->center.y - mover->height / 2, 0.0f, 0.01f) << file;
    EXPECT_EQ(root->layer(), GameLayers::kEnemy) << file << ": the capsule layer that ignores enemy limbs";

    ExpectSounds(audio, ai->hits, 5, file);  // a strike draws one of five
    ExpectSounds(audio, ai->growls, 1, file);
    for (const char* tag : kPartTags) ExpectPart(*root, tag, file);
    ExpectGuns(*ai, audio, file);
    EXPECT_EQ(log.Count(vm::LogLevel::Warning) + log.Count(vm::LogLevel::Error), 0) << file;
  }

  auto pool = engine.templates().Load("templates/level/Pool.json");
  ASSERT_TRUE(pool) << pool.error();
  vm::SceneObject* poolCopy = vm::CreateFrom(**pool, {0, 0, 0}, {1, 0, 0, 0});
  ASSERT_NE(poolCopy, nullptr);
  EXPECT_EQ(poolCopy->GetComponent<LevelPool>()->enemyTemplates, loadedInOrder) << "index = enemy type";
}

}  // namespace
}  // namespace vaultmire
