/*
 * Loads each placeholder template from templates/pool into one shared engine, makes a copy and
 * checks the copy's name, its components and a log free of warnings and errors. The particles flag
 * picks the component check: effects must hold an idle particle system, the others a mesh renderer
 * on the copy or below it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/Log.h"
#include "engine/render-model/MeshRenderer.h"

namespace {

// Every placeholder the pool ships loads, copies cleanly and carries what the pool reaches for.
TEST(PoolTemplates, EachLoadsAndCopiesWithWhatThePoolUses) {
  struct Case {
    const char* file;
    bool particles;
  };
  const Case cases[] = {
      {"GunBlood", true},         {"GroundShot", true},   {"BulletLineEnemy", false}, {"BulletLineFriend", false},
      {"SniperBulletLine", false}, {"Grenade", false},    {"AmmoBox", false},         {"GrenadeBox", false},
  };
  vm::Engine engine;
  for (const Case& c : cases) {
    // Opened before the load, one per case, so the count at the end of the body covers this
    // template's load and copy alone.
    vm::LogCapture log;
    auto loaded = engine.templates().Load(std::string("templates/pool/") + c.file + ".json");
    ASSERT_TRUE(loaded) << loaded.error();
    vm::SceneObject* copy = vm::CreateFrom(**loaded, {0, 0, 0}, {1, 0, 0, 0});
    ASSERT_NE(copy, nullptr) << c.file;
    EXPECT_EQ(copy->name(), c.file);
    // Compares two booleans, so an unexpected particle system fails just as a missing one does.
    EXPECT_EQ(copy->GetComponent<vm::ParticleSystem>() != nullptr, c.particles) << c.file;
    if (c.particles) {
      EXPECT_FALSE(copy->GetComponent<vm::ParticleSystem>()->isPlaying()) << c.file << " waits for the pool";
    } else {
      EXPECT_NE(copy->GetComponentInChildren<vm::MeshRenderer>(), nullptr) << c.file;
    }
    EXPECT_EQ(log.Count(vm::LogLevel::Warning) + log.Count(vm::LogLevel::Error), 0) << c.file;
  }
}

}  // namespace
