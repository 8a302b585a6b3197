// Routes chained from each start object through the points sharing its tag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/ai/RouteBuilder.h"
#include "game/ai/WaypointMarker.h"
#include "tests/engine/render-model/SceneText.h"

namespace {

// Route A: from A0 the nearest is a2, from there a5 (3 m) beats a-4 (6 m), though a-4 is nearer A0.
// Route B: b1 is claimed already, b2 carries no WaypointMarker.
constexpr const char* kScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
  {"name": "Routes", "components": [{"type": "RouteBuilder", "fields": {"start": ["A0", "B0"]}}]},
  {"name": "A0", "tag": "A", "position": [0, 0, 0], "components": [{"type": "WaypointMarker"}]},
  {"name": "a5", "tag": "A", "position": [5, 0, 0], "components": [{"type": "WaypointMarker"}]},
  {"name": "a-4", "tag": "A", "position": [-4, 0, 0], "components": [{"type": "WaypointMarker"}]},
  {"name": "a2", "tag": "A", "position": [2, 0, 0], "components": [{"type": "WaypointMarker"}]},
  {"name": "B0", "tag": "B", "position": [0, 0, 10], "components": [{"type": "WaypointMarker"}]},
  {"name": "b1", "tag": "B", "position": [1, 0, 10], "components": [{"type": "WaypointMarker", "fields": {"used": true}}]},
  {"name": "b3", "tag": "B", "position": [6, 0, 10], "components": [{"type": "WaypointMarker"}]},
  {"name": "b2", "tag": "B", "position": [-1, 0, 10]}
]})";

// Each test gets its own engine and a freshly built scene, so points claimed while one route is
// chained can't leak into another test.
class RouteBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so `routes` is never used while still
    // null.
    ASSERT_TRUE(vm::test::BuildSceneText(engine, kScene).ok());
    routes = engine.scene().Find("Routes")->GetComponent<vaultmire::RouteBuilder>();
  }
  // Steps whole 60 Hz frames until the sum reaches `s`, so the time run can pass `s` by up to
  // about a frame; keep checks clear of the 0.5 s mark.
  void Seconds(double s) {
    for (double t = 0; t < s; t += 1.0 / 60.0) engine.Step(1.0 / 60.0);
  }
  // A route that doesn't exist comes back as an empty list, so a comparison fails readably instead
  // of dereferencing null.
  std::vector<std::string> Route(const std::string& tag) const {
    std::vector<std::string> names;
    if (const auto* path = routes->GetPath(tag))
      for (const auto& t : *path) names.push_back(t->object().name());
    return names;
  }

  vm::Engine engine;
  vaultmire::RouteBuilder* routes = nullptr;
};

TEST_F(RouteBuilderTest, ChainsEachTagNearestFromThePointReachedLastHalfASecondIn) {
  Seconds(0.4);
  EXPECT_EQ(routes->GetPath("A"), nullptr) << "built 0.5 s after the first frame, once the points have settled";
  Seconds(0.2);
  // Sorting by distance from A0 alone would give a2 (2 m), a-4 (4 m), a5 (5 m); this order proves
  // the search restarts at each point reached.
  EXPECT_EQ(Route("A"), (std::vector<std::string>{"A0", "a2", "a5", "a-4"}));
  // b1 and b2 both lie 1 m from B0, so only the claim rules b1 out.
  EXPECT_EQ(Route("B"), (std::vector<std::string>{"B0", "b2", "b3"})) << "claimed b1 is left out; the route ends "
                                                                          "when no free point is left";
  EXPECT_TRUE(engine.scene().Find("a5")->GetComponent<vaultmire::WaypointMarker>()->GetUsed()) << "claimed";
  // No start object is tagged C, so the lookup stays null even after the build.
  EXPECT_EQ(routes->GetPath("C"), nullptr);
  EXPECT_EQ(routes->GetPath(""), nullptr);
}

}  // namespace
