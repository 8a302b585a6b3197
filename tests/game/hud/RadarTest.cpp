#include "game/hud/Radar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render-model/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventRelay.h"
#include "game/hud/RadarDot.h"
#include "tests/engine/anim/TraceLines.h"
#include "tests/game/core/GameFixture.h"

namespace vaultmire {
namespace {

using Kind = EventRelay::CurrentEvent;

// A radar of range 10 m (100 squared) and radius 80, with two red dots, one blue and one gun dot,
// and the camera at the origin looking along +z.
class RadarTest : public testing::Test, public test::GameFixture {
 protected:
  RadarTest() {
    vm::SceneObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<vm::Camera>();
    camera = &cam.transform();
    scene.CreateObject("Player");
    vm::SceneObject& face = scene.CreateObject("Radar");
    radar = face.AddComponent<Radar>();
    radar->radarDistanceSqr = 100;
    vm::SceneObject& mark = scene.CreateObject("mark", &face.transform());
    mark.AddComponent<vm::RectTransform>()->anchoredPosition = {0, 80};
    for (const char* tag : {"reddot", "reddot", "bluedot", "gundot"}) Dot(face, tag);
    Frames(1);
  }
  void Dot(vm::SceneObject& face, const char* tag) {
    vm::SceneObject& dot = scene.CreateObject(tag, &face.transform());
    dot.SetTag(tag);
    dot.AddComponent<vm::RectTransform>()->anchoredPosition = {12, 34};  // wherever the scene left it
    dots.push_back(dot.AddComponent<RadarDot>());
  }
  vm::SceneObject& Target(vm::Vector3 at) {
    vm::SceneObject& t = scene.CreateObject("Target");
    t.transform().SetPosition(at);
    return t;
  }
  static vm::Vector2 Place(const RadarDot* dot) { return dot->rectTrans->anchoredPosition; }

  vm::Scene& scene = engine.scene();
  vm::Transform* camera = nullptr;
  Radar* radar = nullptr;
  std::vector<RadarDot*> dots;
};

TEST_F(RadarTest, EveryDotIsParkedOnTheFirstFrame) {
  for (RadarDot* dot : dots) {
    EXPECT_TRUE(dot->IsFree());
    EXPECT_FLOAT_EQ(Place(dot).x, -999);
    EXPECT_FLOAT_EQ(Place(dot).y, -999);
    EXPECT_FLOAT_EQ(dot->radius, 80);
  }
}

// Out from the centre by the square root of the distance over the range, clamped to 0.05 ... 1 of
// the radius; up is the camera's forward, right its right, whichever way the camera is turned.
TEST_F(RadarTest, DotsSitOutByTheRootOfTheDistanceShareTurnedWithTheCamera) {
  struct Case {
    const char* what;
    float cameraYaw;
    vm::Vector3 target;
    vm::Vector2 place;
  };
  const Case cases[] = {
      {"at the range, ahead", 0, {0, 0, 10}, {0, 80}},
      {"beyond the range, ahead", 0, {0, 0, 40}, {0, 80}},
      {"a quarter of the range, ahead", 0, {0, 0, 5}, {0, 40}},
      {"a quarter of the range, right", 0, {5, 0, 0}, {40, 0}},
      {"behind", 0, {0, 0, -5}, {0, -40}},
      {"right at the camera", 0, {0, 0, 0.001f}, {0, 4}},
      {"straight above the camera", 0, {0, 3, 0}, {0, 0}},
      {"ahead of a camera turned right", 90, {5, 0, 0}, {0, 40}},
      {"left of a camera turned right", 90, {0, 0, 5}, {-40, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    camera->SetRotation(vm::Euler(0, c.cameraYaw, 0));
    vm::SceneObject& t = Target(c.target);
    radar->GotNewEnemy(t);
    const vm::Vector2 at = Place(dots[0]);
    EXPECT_NEAR(at.x, c.place.x, 1e-3f);
    EXPECT_NEAR(at.y, c.place.y, 1e-3f);
    dots[0]->Deactivate();
    scene.Destroy(t);
    Frames(1);
  }
}

TEST_F(RadarTest, ABusyDotFollowsItsTargetFiveTimesASecond) {
  vm::SceneObject& t = Target({0, 0, 10});
  radar->GotNewEnemy(t);
  Frames(1);  // the repeating update's first run
  t.transform().SetPosition({0, 0, 5});
  Frames(6);  // 0.1 s: the move is not shown yet
  EXPECT_NEAR(Place(dots[0]).y, 80, 1e-3f);
  Frames(7);
  EXPECT_NEAR(Place(dots[0]).y, 40, 1e-3f);
}

// Each kind has its own dots; with every red dot busy a third enemy goes unshown, and the dot a
// dead enemy frees goes to the next one.
TEST_F(RadarTest, EachKindTakesItsOwnFreeDotsAndADeathFreesOneForTheNextEnemy) {
  vm::test::TraceLines trace;
  vm::SceneObject& a = Target({0, 0, 5});
  vm::SceneObject& b = Target({5, 0, 0});
  vm::SceneObject& c = Target({-5, 0, 0});
  radar->GotNewEnemy(a);
  radar->GotNewEnemy(b);
  radar->GotNewEnemy(c);
  EXPECT_EQ(dots[0]->target.Get(), &a);
  EXPECT_EQ(dots[1]->target.Get(), &b);
  EXPECT_TRUE(dots[2]->IsFree()) << "an enemy takes no friend's dot";
  radar->TrackCivilians(c);
  radar->TrackGun(c);
  EXPECT_EQ(dots[2]->target.Get(), &c);
  EXPECT_EQ(dots[3]->target.Get(), &c);

  EventRelay::RelayEnemyRemoved(Kind::EnemyDied, &a.transform(), 11);
  EXPECT_TRUE(dots[0]->IsFree());
  radar->GotNewEnemy(c);
  EXPECT_EQ(dots[0]->target.Get(), &c);
  auto added = trace.Events("radarDot");
  ASSERT_EQ(added.size(), 6u);
  EXPECT_EQ(added[4]["kind"], "reddot");
  EXPECT_EQ(added[4]["added"], false);
  EXPECT_EQ(added[5]["added"], true);
}

// The relay frees an escaped or dead enemy's dot at once; another removal, or another enemy's, does
// not; a destroyed target frees its dot at the next update.
TEST_F(RadarTest, AnEscapedEnemyFreesItsDotAtOnceADestroyedOneAtTheNextUpdate) {
  vm::SceneObject& a = Target({0, 0, 5});
  vm::SceneObject& b = Target({5, 0, 0});
  radar->GotNewEnemy(a);
  radar->GotNewEnemy(b);
  EventRelay::RelayEnemyRemoved(Kind::PlayerDied, &a.transform(), 0);
  EventRelay::RelayEnemyRemoved(Kind::EnemyEscaped, &b.transform(), 0);
  EXPECT_FALSE(dots[0]->IsFree()) << "not a removal";
  EXPECT_TRUE(dots[1]->IsFree());
  EXPECT_FLOAT_EQ(Place(dots[1]).x, -999);

  scene.Destroy(a);
  Frames(1);
  EXPECT_FALSE(dots[0]->IsFree());
  Frames(12);
  EXPECT_TRUE(dots[0]->IsFree());
}

TEST_F(RadarTest, AParkedDotStaysParkedWhenItsTimerWouldHaveRun) {
  vm::SceneObject& a = Target({0, 0, 5});
  radar->GotNewEnemy(a);
  EventRelay::RelayEnemyRemoved(Kind::EnemyDied, &a.transform(), 11);
  Frames(30);
  EXPECT_TRUE(dots[0]->IsFree());
}

}  // namespace
}  // namespace vaultmire
