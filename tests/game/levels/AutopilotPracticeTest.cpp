// The autopilot playing the practice arena for ten minutes with each of eight seeds, enemies that
// hunt it or not as the arena's huntProb 2 draws: it keeps the waves coming (at least wave 5), takes
// every kind of pickup (an ammunition box, a grenade box, a gun), kills a far enemy through the
// sniper rifle's scope, and nothing logs a warning or an error.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/io/TempFolder.h"
#include "tests/game/levels/RunScene.h"

namespace {

constexpr float kSeconds = 600;
constexpr double kFarKill = 40;  // metres
enum PickupNumber { kAmmoBox = 0, kGrenadeBox = 1, kFirstGun = 2 };

class AutopilotPractice : public ::testing::TestWithParam<int> {};

TEST_P(AutopilotPractice, ReachesWaveFiveTakesEveryPickupKindAndKillsFarThroughTheScope) {
  vm::io_test::TempFolder data;
  const std::vector<nlohmann::json> events = vaultmire::test::RunScene(
      VAULTMIRE_CONTENT_DIR "/scenes/practice.json", data, kSeconds, true, static_cast<std::uint64_t>(GetParam()));
  int wave = 0;
  std::set<std::string> kinds;
  double farthestScoped = 0;
  for (const nlohmann::json& e : events) {
    const std::string event = e["event"];
    if (event == "banner") {
      const std::string text = e["text"];
      if (text.rfind("Wave ", 0) == 0) wave = std::max(wave, std::stoi(text.substr(5)));
    }
    if (event == "pickupTaken" && e["by"] == "Player") {
      const int kind = e["kind"];
      kinds.insert(kind == kAmmoBox ? "ammo box" : kind == kGrenadeBox ? "grenade box" : kind >= kFirstGun ? "gun" : "?");
    }
    if (event == "autopilotKill" && e["scoped"]) farthestScoped = std::max(farthestScoped, e["distance"].get<double>());
    if (event == "log" && e["level"] != "info") ADD_FAILURE() << e.dump();
  }
  EXPECT_GE(wave, 5);
  EXPECT_EQ(kinds, (std::set<std::string>{"ammo box", "grenade box", "gun"}));
  EXPECT_GT(farthestScoped, kFarKill);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutopilotPractice, ::testing::Range(1, 9));

}  // namespace
