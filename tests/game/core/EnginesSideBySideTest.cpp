// Two engines in one process, stepped in turn frame by frame, each play a scene exactly as it plays
// alone: no game state, random draw, clock reading or handle passes from one to the other. Each run's
// trace is the evidence; the lines an engine writes during its own set-up and steps are its own.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "game/autopilot/Autopilot.h"
#include "tests/engine/io/TempFolder.h"

namespace vaultmire {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

using Lines = std::vector<std::string>;

// The trace lines written since the last Take(); the trace flushes whole lines.
class TraceTap {
 public:
  explicit TraceTap(const std::filesystem::path& path) {
    opened_ = vm::Trace::Open(path.string()).ok();
    in_.open(path);
  }
  ~TraceTap() { vm::Trace::Close(); }
  bool opened() const { return opened_ && in_.is_open(); }

  void TakeInto(Lines& out) {
    in_.clear();  // past the end of what was there last time
    for (std::string line; std::getline(in_, line);) out.push_back(line);
  }

 private:
  bool opened_ = false;
  std::ifstream in_;
};

struct Case {
  const char* scene;
  bool autopilot;   // as the headless runner's --autopilot sets it up
  int seconds;      // long enough for every event the scene has for both seeds
  std::uint64_t seedA, seedB;
  const char* mustHappen;  // an event kind both solo runs trace, so the runs are worth comparing
};

// One engine playing one scene with its own seed.
class SceneRun {
 public:
  SceneRun(const Case& c, std::uint64_t seed) {
    vm::Random::Seed(seed);  // the engine just made is the current one
    loaded_ = engine_.scenes().LoadSceneNow(c.scene).ok();
    if (loaded_ && c.autopilot) {
      vm::SceneObject& bot = engine_.scene().CreateObject("Autopilot");
      bot.AddComponent<Autopilot>();
      engine_.scene().KeepAcrossLoads(bot);
    }
  }
  bool loaded() const { return loaded_; }
  void Step() { engine_.Step(kFrameSeconds); }

  Lines trace;

 private:
  vm::Engine engine_;
  bool loaded_ = false;
};

// "" when equal, else the first line where they part.
std::string FirstDifference(const Lines& solo, const Lines& sideBySide) {
  for (std::size_t i = 0; i < solo.size() || i < sideBySide.size(); ++i) {
    const std::string a = i < solo.size() ? solo[i] : "<end>";
    const std::string b = i < sideBySide.size() ? sideBySide[i] : "<end>";
    if (a != b) return "line " + std::to_string(i + 1) + ":\n  alone:        " + a + "\n  side by side: " + b;
  }
  return "";
}

bool Traces(const Lines& lines, const std::string& event) {
  const std::string field = "\"event\":\"" + event + "\"";
  for (const std::string& line : lines)
    if (line.find(field) != std::string::npos) return true;
  return false;
}

class EnginesSideBySide : public ::testing::Test {
 protected:
  EnginesSideBySide() {
    vm::Log::SetEchoToStderr(false);
    vm::Settings::Open(folder / "settings.json");
  }
  ~EnginesSideBySide() override {
    vm::Settings::Close();
    vm::Log::SetEchoToStderr(true);
  }

  Lines Alone(const Case& c, std::uint64_t seed, TraceTap& tap) {
    SceneRun run(c, seed);
    EXPECT_TRUE(run.loaded()) << c.scene;
    tap.TakeInto(run.trace);
    for (int i = 0; i < c.seconds * 60; ++i) {
      run.Step();
      tap.TakeInto(run.trace);
    }
    return run.trace;
  }

  vm::io_test::TempFolder folder;
};

TEST_F(EnginesSideBySide, EachEngineSteppedInTurnTracesWhatItTracesAlone) {
  const Case cases[] = {
      {"practice", true, 40, 1, 2, "autopilotKill"},
      {"demo", false, 20, 3, 4, "relay"},  // its walkers wander by their handles
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    TraceTap tap(folder / (std::string(c.scene) + ".jsonl"));
    ASSERT_TRUE(tap.opened());
    const Lines aloneA = Alone(c, c.seedA, tap);
    const Lines aloneB = Alone(c, c.seedB, tap);
    ASSERT_TRUE(Traces(aloneA, c.mustHappen) && Traces(aloneB, c.mustHappen)) << c.mustHappen;
    ASSERT_NE(aloneA, aloneB) << "the seeds must make the runs differ";

    SceneRun a(c, c.seedA);
    tap.TakeInto(a.trace);
    SceneRun b(c, c.seedB);
    tap.TakeInto(b.trace);
    ASSERT_TRUE(a.loaded() && b.loaded());
    for (int i = 0; i < c.seconds * 60; ++i) {
      a.Step();
      tap.TakeInto(a.trace);
      b.Step();
      tap.TakeInto(b.trace);
    }
    EXPECT_EQ(FirstDifference(aloneA, a.trace), "") << "engine A, seed " << c.seedA;
    EXPECT_EQ(FirstDifference(aloneB, b.trace), "") << "engine B, seed " << c.seedB;
  }
}

}  // namespace
}  // namespace vaultmire
