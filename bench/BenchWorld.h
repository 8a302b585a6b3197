#pragma once
// The worlds the benchmarks measure in, built the same way on every run so that figures taken on
// different days compare: an engine stepped in 1/60 s frames with the log quiet, the game's layers
// (or the engine's own) and the random generator seeded once the engine exists, and the pieces the
// arenas share: a ground slab, a city's static blocks, a level scene written as JSON text, and
// enemies from the pool started with the spawner's calls. The pieces draw from the random generator
// in a fixed order, so a world built from the same seed and the same calls is the same world.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render-model/Terrain.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/core/GameLayers.h"
#include "tests/engine/core/EngineFixture.h"

namespace vmbench {

// The spawner's settings for an enemy taken from the pool, one field for each argument it passes.
struct EnemyStart {
  float panicMin = 1, panicMax = 1;
  float health = 1;  // a multiplier of the type's health
  int sightMinSqr = 500, sightMaxSqr = 900;
  float idleMin = 0, idleMax = 0;
  float speedMin = 1, speedMax = 1;  // drawn at the start when they differ
};

class BenchWorld : public vm::test::EngineFixture {
 public:
  enum class LayerSetup {
    kGame,            // the game's layers, pairs and query mask, taken before anything is built
    kEngineDefaults,  // the engine's own: every pair collides, queries see every layer
  };

  explicit BenchWorld(std::uint64_t seed, LayerSetup layers = LayerSetup::kGame) : EngineFixture({.quietLog = true}) {
    if (layers == LayerSetup::kGame) vaultmire::GameLayers::Register(engine);
    vm::Random::Seed(seed);
  }

  // "ground": a slab `side` metres square and 1 m deep whose top is at y = 0, on layer 0.
  vm::BoxCollider& Ground(float side) {
    auto& ground = *engine.scene().CreateObject("ground").AddComponent<vm::BoxCollider>();
    ground.size = {side, 1, side};
    ground.transform().SetPosition({0, -0.5f, 0});
    return ground;
  }

  // `count` static blocks on `layer` standing on the ground within 90 m of the centre, 1 to 6 m
  // across and 1 to 10 m high; `turned` gives each a heading of 0 to 90 degrees.
  void Blocks(int count, bool turned, int layer) {
    for (int i = 0; i < count; ++i) {
      vm::SceneObject& o = engine.scene().CreateObject("block");
      o.SetLayer(layer);
      o.transform().SetPosition({vm::Random::Range(-90.0f, 90.0f), 0, vm::Random::Range(-90.0f, 90.0f)});
      if (turned) o.transform().SetEulerAngles({0, vm::Random::Range(0.0f, 90.0f), 0});
      auto& box = *o.AddComponent<vm::BoxCollider>();
      box.size = {vm::Random::Range(1.0f, 6.0f), vm::Random::Range(1.0f, 10.0f), vm::Random::Range(1.0f, 6.0f)};
      box.center = {0, box.size.y / 2, 0};
    }
  }

  // The scene file's ground object: "Ground" on the scenery layer (16), `side` metres square, top at y = 0.
  static std::string GroundJson(int side) {
    const std::string s = std::to_string(side);
    return R"({"name": "Ground", "layer": 16, "position": [0, -0.5, 0], "components": [)"
           R"({"type": "BoxCollider", "fields": {"size": [)" + s + ", 1, " + s + "]}}]}";
  }

  // The Forest around an arena at the origin, as scene objects to follow others in a scene file: the
  // sky and sun (shadows on), 200 m of rolling terrain on the scenery layer, level within 34 m of the
  // middle, and `trees` trees of the scenery kit standing on it from 26 m out (none within 2 m of
  // the 30 m circle the hunt's enemies arrive on), square to the world so their trunks stay plain
  // boxes. Placed by a generator of its own, so the engine's random draws are the flat arena's.
  static std::string ForestJson(int trees) {
    vm::Terrain shape;
    shape.size = 200;
    shape.flatRadius = 34;
    shape.flatCentre = {100, 100};
    std::string json = R"({"name": "Atmosphere", "components": [{"type": "Atmosphere"}]},)"
                       R"({"name": "Ground", "layer": 16, "position": [-100, 0, -100], "components": [)"
                       R"({"type": "HeightFieldCollider"}, {"type": "MeshRenderer"},)"
                       R"({"type": "Terrain", "fields": {"size": 200, "flatRadius": 34, "flatCentre": [100, 100]}}]})";
    const char* kinds[] = {"Conifer0", "Conifer1", "Broadleaf0", "Conifer2", "Broadleaf1", "Conifer3", "DeadTree0", "Broadleaf2"};
    std::uint64_t state = 22;
    const auto next = [&state](float lo, float hi) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      return lo + (hi - lo) * static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
    };
    for (int placed = 0; placed < trees;) {
      const float a = next(0, 6.2832f), r = 26 + 69 * std::sqrt(next(0, 1));
      if (std::abs(r - 30) < 2) continue;
      const float x = r * std::cos(a), z = r * std::sin(a);
      const float y = vm::Terrain::GeneratedHeight(shape, x + 100, z + 100);
      json += R"(, {"template": "templates/scenery/)" + std::string(kinds[placed % 8]) + R"(.json", "name": "Tree", "position": [)" +
              std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + R"(], "rotation": [0, )" +
              std::to_string(90 * (placed % 4)) + ", 0]}";
      ++placed;
    }
    return json;
  }

  // Loads `json` as a level is loaded, from a file `fileName` in the temporary folder, removed after.
  bool LoadScene(const std::string& json, const std::string& fileName) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / fileName;
    std::ofstream(file) << json;
    const bool loaded = engine.scenes().LoadSceneNow(file.string()).ok();
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return loaded;
  }

  // The spawner's calls on an enemy taken from the pool, in its order.
  static void Start(vaultmire::EnemyBehaviour& ai, const EnemyStart& start) {
    ai.SetPanicSpeed(start.panicMin, start.panicMax);
    ai.SetHealth(start.health);
    ai.SetRangeOfSightSqr(start.sightMinSqr, start.sightMaxSqr);
    ai.SetIdleTime(start.idleMin, start.idleMax);
    const float speed =
        start.speedMin == start.speedMax ? start.speedMin : vm::Random::Range(start.speedMin, start.speedMax);
    ai.OnCreate(speed, 0);
  }
};

}  // namespace vmbench
