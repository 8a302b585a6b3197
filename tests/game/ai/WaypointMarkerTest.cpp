// Route and wander points settling on the ground below them when a scene starts.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render-model/MeshRenderer.h"
#include "game/ai/WaypointMarker.h"
#include "tests/engine/render-model/SceneText.h"

namespace {

constexpr const char* kGround =
    R"({"name": "Ground", "layer": 16, "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]})";
// A ledge 2 m up over x > 5: a point over it lands on its top.
constexpr const char* kLedge =
    R"({"name": "Ledge", "layer": 16, "position": [7.5, 1, 0],
        "components": [{"type": "BoxCollider", "fields": {"size": [5, 2, 20]}}]})";

std::string Point(const std::string& name, const std::string& at, float height = 1.3f) {
  return R"({"name": ")" + name + R"(", "position": )" + at +
         R"(, "components": [{"type": "MeshRenderer", "fields": {"mesh": "primitive:sphere"}},
                             {"type": "WaypointMarker", "fields": {"height": )" + std::to_string(height) + "}}]}";
}

class WaypointMarkerTest : public ::testing::Test {
 protected:
  void Load(const std::string& objects) {
    ASSERT_TRUE(vm::test::BuildSceneText(engine, R"({"objects": [)" + objects + "]}").ok());
  }
  vm::Vector3 At(const std::string& name) { return engine.scene().Find(name)->transform().position(); }

  vm::Engine engine;
};

// Placed above, on, or a little under the ground, a point ends `height` above what is below it,
// keeping its x and z, and its marker is hidden.
TEST_F(WaypointMarkerTest, SettlesItsHeightAboveTheGroundBelowIt) {
  Load(std::string(kGround) + "," + kLedge + "," + Point("high", "[1, 3, 2]") + "," + Point("under", "[-2, -0.4, 4]") +
       "," + Point("low", "[3, 0.2, -1]", 0.5f) + "," + Point("onLedge", "[8, 2.5, 0]"));
  struct Case {
    const char* name;
    vm::Vector3 expected;
  };
  for (const Case& c : {Case{"high", {1, 1.3f, 2}}, Case{"under", {-2, 1.3f, 4}}, Case{"low", {3, 0.5f, -1}},
                        Case{"onLedge", {8, 3.3f, 0}}}) {
    const vm::Vector3 at = At(c.name);
    EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.name;
    EXPECT_NEAR(at.y, c.expected.y, 1e-3f) << c.name;
    EXPECT_NEAR(at.z, c.expected.z, 1e-4f) << c.name;
    EXPECT_FALSE(engine.scene().Find(c.name)->GetComponent<vm::MeshRenderer>()->enabled()) << c.name;
  }
}

// Nothing below: the point stays where it was placed rather than keep the lift it casts from.
TEST_F(WaypointMarkerTest, WithNoGroundBelowItStaysWherePlaced) {
  Load(std::string(kGround) + "," + Point("off the edge", "[30, 2, 0]"));
  const vm::Vector3 at = At("off the edge");
  EXPECT_NEAR(at.y, 2, 1e-4f);
  EXPECT_FALSE(engine.scene().Find("off the edge")->GetComponent<vm::MeshRenderer>()->enabled());
}

// The scene's colliders are in the world before any object of it starts: a point listed before its
// ground settles at load, and stays there.
TEST_F(WaypointMarkerTest, GroundLaterInTheFileIsFoundAtLoad) {
  Load(Point("p", "[0, 3, 0]") + "," + kGround);
  EXPECT_NEAR(At("p").y, 1.3f, 1e-3f) << "at load";
  engine.Step(1.0 / 60.0);
  EXPECT_NEAR(At("p").y, 1.3f, 1e-3f);
}

}  // namespace
