/*
 * Runs particle systems in a live scene with a fixed frame length and compares counts, lifetimes,
 * positions and play state with values that follow from rate times time. Tests set the public
 * fields first, then call Play for steady emission or Emit for an immediate burst, step frames,
 * and read the particles back. Play, Stop and Clear are also checked across a hierarchy, and the
 * last test fills the fields from scene text.
 */
#include "engine/fx/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/math/Random.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/engine/render-model/SceneText.h"

namespace vm {
namespace {

using test::VectorNear;

// Quarter-second frames add up exactly.
class ParticleSystemTest : public testing::Test, public test::EngineFixture {
 protected:
  ParticleSystemTest() : EngineFixture({.frame = 0.25, .quietLog = true}) {}
  // A fixed seed makes the random directions and positions come out the same on each run, so a
  // failure can be repeated.
  void SetUp() override { Random::Seed(3); }

  // Gives a stopped system whose particles live one second, which is four frames. Tests that count
  // emission raise the lifetime so that deaths don't disturb the count.
  ParticleSystem& MakeSystem(const char* name, Transform* parent = nullptr) {
    SceneObject& o = engine.scene().CreateObject(name, parent);
    auto& s = *o.AddComponent<ParticleSystem>();
    s.Stop(false);  // the tests start them themselves
    s.startLifetime = 1;
    return s;
  }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToMaxParticles) {
  ParticleSystem& s = MakeSystem("Smoke");
  s.emissionRate = 10;
  s.startLifetime = 100;
  s.Play();
  // The rate gives 2.5 particles a frame, so the fraction must carry over from frame to frame.
  // Dropping it would give 8 after four frames instead of 10.
  Frames(4);
  EXPECT_EQ(s.particleCount(), 10) << "one second at 10 a second";

  // Lowering the cap while playing takes effect at once: another second would bring 20 particles
  // without it.
  s.maxParticles = 12;
  Frames(4);
  EXPECT_EQ(s.particleCount(), 12);
  s.Emit(5);
  EXPECT_EQ(s.particleCount(), 12) << "Emit too stops at the cap";
  EXPECT_EQ(s.particles().size(), 12u);
}

TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLifetime) {
  ParticleSystem& s = MakeSystem("Sparks");
  s.Emit(3);
  Frames(3);
  ASSERT_EQ(s.particleCount(), 3);
  // Three frames take 0.75 s from a lifetime of 1, leaving 0.25. The fourth frame brings it to
  // zero, and the particle is removed in that same frame.
  EXPECT_FLOAT_EQ(s.particles()[0].remainingLifetime, 0.25f);
  EXPECT_EQ(s.particles()[0].startLifetime, 1.0f);
  EXPECT_TRUE(s.isAlive());
  EXPECT_FALSE(s.isPlaying()) << "Emit alone does not start emission";
  Frames(1);
  EXPECT_EQ(s.particleCount(), 0);
  EXPECT_FALSE(s.isAlive());
}

TEST_F(ParticleSystemTest, StopEndsEmissionWhileLiveParticlesFinish) {
  ParticleSystem& s = MakeSystem("Blood");
  s.emissionRate = 8;
  s.startLifetime = 0.5f;
  s.Play();
  // Two particles come each frame and live for two more. After two frames all four are alive; the
  // third frame ends the first pair and the fourth the second.
  Frames(2);
  ASSERT_EQ(s.particleCount(), 4);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  Frames(1);
  EXPECT_EQ(s.particleCount(), 2) << "the first two died; no new ones came";
  EXPECT_TRUE(s.isAlive());
  Frames(1);
  EXPECT_EQ(s.particleCount(), 0);
}

TEST_F(ParticleSystemTest, NonLoopingSystemEmitsForItsDurationOnly) {
  struct Case {
    bool looping;
    bool playingAfter;
    int emitted;
  };
  // Both cases run two seconds at 4 a second. Without looping, emission ends at the duration of
  // one second with 4 particles; with looping it goes on to 8.
  for (Case c : {Case{false, false, 4}, Case{true, true, 8}}) {
    SCOPED_TRACE(c.looping);
    ParticleSystem& s = MakeSystem("Flash");
    s.looping = c.looping;
    s.duration = 1;
    s.emissionRate = 4;
    s.startLifetime = 100;
    s.Play();
    Frames(8);
    EXPECT_EQ(s.isPlaying(), c.playingAfter);
    EXPECT_EQ(s.particleCount(), c.emitted);
  }
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachChildSystemsWhenAsked) {
  ParticleSystem& root = MakeSystem("Explosion");
  ParticleSystem& child = MakeSystem("Fire", &root.transform());
  // This object has no particle system of its own, so reaching the grandchild means walking the
  // transforms and not stopping at a gap.
  SceneObject& holder = engine.scene().CreateObject("Debris", &child.transform());
  ParticleSystem& grandchild = MakeSystem("Chunks", &holder.transform());
  ParticleSystem& elsewhere = MakeSystem("Other");

  root.Play(false);
  EXPECT_TRUE(root.isPlaying());
  EXPECT_FALSE(child.isPlaying());
  root.Play();
  EXPECT_TRUE(child.isPlaying());
  EXPECT_TRUE(grandchild.isPlaying());
  EXPECT_FALSE(elsewhere.isPlaying());

  child.Stop();
  EXPECT_TRUE(root.isPlaying()) << "a child's Stop leaves its parent";
  EXPECT_FALSE(grandchild.isPlaying());

  root.Emit(1);
  grandchild.Emit(1);
  elsewhere.Emit(1);
  root.Clear();
  EXPECT_EQ(root.particleCount() + grandchild.particleCount(), 0);
  EXPECT_EQ(elsewhere.particleCount(), 1);
}

TEST_F(ParticleSystemTest, ParticlesLeaveAlongTheShapeAndFall) {
  ParticleSystem& s = MakeSystem("Muzzle");
  s.transform().SetPosition({1, 2, 3});
  s.transform().SetEulerAngles({0, 90, 0});  // forward is +X
  // With no cone angle and no radius nothing random is left: the particle starts at the system's
  // position and leaves exactly along forward.
  s.coneAngle = 0;
  s.radius = 0;
  s.startSpeed = 4;
  s.gravityModifier = 1;
  s.startColor = Color::yellow;
  s.startSize = 0.1f;
  s.Emit(1);
  Frames(1);
  const Particle& p = s.particles()[0];
  // Gravity changes the velocity before the particle moves, so the first step already uses the new
  // velocity. Moving first would leave the height at 2 after this frame.
  const Vector3 velocity(4, ParticleSystem::kGravity * 0.25f, 0);
  EXPECT_TRUE(VectorNear(p.velocity, velocity, 1e-4f));
  EXPECT_TRUE(VectorNear(p.position, Vector3(1, 2, 3) + velocity * 0.25f, 1e-4f));
  EXPECT_EQ(p.color, Color::yellow);
  EXPECT_EQ(p.size, 0.1f);

  ParticleSystem& burst = MakeSystem("Burst");
  burst.shape = ParticleShape::Sphere;
  burst.radius = 2;
  burst.startSpeed = 1;
  burst.Emit(50);
  // No frame has run, so these are the positions at birth. The system sits at the origin, which
  // makes each position its own offset from the centre; the bound allows a little over 2 for
  // rounding.
  for (const Particle& q : burst.particles()) {
    EXPECT_LE(Magnitude(q.position), 2.0001f);
    EXPECT_NEAR(Magnitude(q.velocity), 1.0f, 1e-4f);
    EXPECT_GT(Dot(q.velocity, q.position), 0.0f) << "out from the centre";
  }
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndPlayOnAwakePlaysOnEveryEnable) {
  ParticleSystem& s = MakeSystem("Steam");
  // The flag is set after the component was added, so what it does shows at the next enable below.
  s.playOnAwake = true;
  s.Play();
  s.Emit(3);
  s.object().SetActive(false);
  EXPECT_FALSE(s.isAlive());
  s.object().SetActive(true);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(ParticleSystemTest, SceneFileSetsTheFieldsAndAHugeCapIsClamped) {
  LogCapture log;
  ASSERT_TRUE(test::BuildSceneText(engine, R"({"objects": [
    {"name": "Rain", "components": [{"type": "ParticleSystem", "fields": {
      "duration": 2, "looping": false, "startLifetime": 3, "startSpeed": 0.5, "startSize": 0.05,
      "startColor": [0.5, 0.5, 1], "emissionRate": 200, "maxParticles": 2000000000, "gravityModifier": 0.3,
      "shape": "Sphere", "coneAngle": 10, "radius": 4, "playOnAwake": true}}]}]})"));
  auto* rain = engine.scene().Find("Rain")->GetComponent<ParticleSystem>();
  ASSERT_NE(rain, nullptr);
  EXPECT_EQ(rain->shape, ParticleShape::Sphere);
  // The scene text gives three colour numbers, and alpha comes out as 1.
  EXPECT_EQ(rain->startColor, (Color{0.5f, 0.5f, 1, 1}));
  EXPECT_FALSE(rain->looping);
  EXPECT_TRUE(rain->isPlaying());
  EXPECT_TRUE(log.Contains("clamped to 100000"));
  Frames(1);
  // 200 a second for a quarter of a second is 50, far below the clamped cap.
  EXPECT_EQ(rain->particleCount(), 50);
}

}  // namespace
}  // namespace vm
