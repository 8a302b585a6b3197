// A node listing the other nodes it sees within its radius, for level designers placing them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/ai/NodeNeighbours.h"
#include "tests/engine/render-model/SceneText.h"

namespace {

// Around "Centre" (radius 10): "east" and "north" in sight, "west" behind a wall on the default
// layer (every layer hides), "far" in sight but out of the radius, "crate" near but not a node.
constexpr const char* kScene = R"({"objects": [
  {"name": "Centre", "tag": "node", "position": [0, 1, 0], "components": [{"type": "NodeNeighbours", "fields": {"radius": 10}}]},
  {"name": "east", "tag": "node", "position": [6, 1, 0]},
  {"name": "west", "tag": "node", "position": [-6, 1, 0]},
  {"name": "Wall", "position": [-3, 1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 4, 4]}}]},
  {"name": "far", "tag": "node", "position": [0, 1, 12]},
  {"name": "north", "tag": "node", "position": [0, 3, 8]},
  {"name": "crate", "position": [0, 1, -3]}
]})";

TEST(NodeSurroundings, ListsTheOtherNodesItSeesWithinItsRadius) {
  vm::Engine engine;
  ASSERT_TRUE(vm::test::BuildSceneText(engine, kScene).ok());
  auto* around = engine.scene().Find("Centre")->GetComponent<vaultmire::NodeNeighbours>();
  engine.Step(1.0 / 60.0);
  std::vector<std::string> seen;
  for (const auto& t : around->closest) seen.push_back(t->object().name());
  EXPECT_EQ(seen, (std::vector<std::string>{"east", "north"}));
}

}  // namespace
