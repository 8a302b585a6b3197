// The engine's frame timings put each part of a step in its own line: time spent in fixed steps is
// physics, not game logic, and the other way round.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace {

class SlowParts : public vm::Component {
 protected:
  void OnPhysicsStep() override { std::this_thread::sleep_for(std::chrono::milliseconds(4)); }
  void OnFrame() override { std::this_thread::sleep_for(std::chrono::milliseconds(9)); }
};

TEST(FrameStats, StepsFillInFramePhysicsLogicAndObjects) {
  vm::Engine engine;
  engine.scene().CreateObject("Slow").AddComponent<SlowParts>();
  engine.scene().CreateObject("Other");
  engine.Step(0.02);  // one fixed step at the default 50 a second
  const vm::FrameStats& stats = engine.frameStats();
  EXPECT_DOUBLE_EQ(stats.frameMs, 20);
  EXPECT_GE(stats.physicsMs, 4);
  EXPECT_GE(stats.logicMs, 9);
  EXPECT_EQ(stats.objects, 2u);
  engine.Step(0);  // no fixed step is due
  EXPECT_LT(engine.frameStats().physicsMs, 4);
  EXPECT_GE(engine.frameStats().logicMs, 9);
}

}  // namespace
