// The player's walk follows the movement stick's shared deflection (leftward x, upward y), not the
// "Horizontal" and "Vertical" axes the stick also publishes for other movers.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "game/player/MovementStick.h"
#include "tests/game/player/TouchScene.h"

namespace vaultmire {
namespace {

using vm::Vector2;
using vm::Vector3;

struct WalkCase {
  const char* name;
  Vector2 deflection;  // MovementStick::deltaVec
  Vector2 axes;        // "Horizontal", "Vertical"
  Vector2 walked;      // expected direction along the player's right and forward; zero for none
};

TEST(PlayerWalk, FollowsTheSticksDeflectionWhateverTheAxesSay) {
  const WalkCase cases[] = {
      {"deflected up, axes at rest", {0, 1}, {0, 0}, {0, 1}},
      {"deflected left reads positive x: walks left", {1, 0}, {0, 0}, {-1, 0}},
      {"deflected right and back", {-0.6f, -0.8f}, {0, 0}, {0.6f, -0.8f}},
      {"axes alone do not walk", {0, 0}, {1, 1}, {0, 0}},
      {"the deflection wins over opposite axes", {0, -1}, {0, 1}, {0, -1}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TouchScene scene;
    ASSERT_TRUE(scene.loaded);
    scene.Frames(30);  // settled on the ground
    const vm::Transform& player = scene.Find("Player")->transform();
    const Vector3 from = player.position();
    MovementStick::deltaVec() = c.deflection;
    vm::VirtualInput::SetAxis("Horizontal", c.axes.x);
    vm::VirtualInput::SetAxis("Vertical", c.axes.y);
    scene.Frames(60);
    MovementStick::deltaVec() = {0, 0};
    const Vector3 moved = player.InverseTransformDirection(player.position() - from);
    const Vector2 flat(moved.x, moved.z);
    if (c.walked == Vector2(0, 0)) {
      EXPECT_LT(glm::length(flat), 0.05f);
      continue;
    }
    ASSERT_GT(glm::length(flat), 1);
    const Vector2 way = flat / glm::length(flat);
    EXPECT_NEAR(way.x, c.walked.x, 0.05f);
    EXPECT_NEAR(way.y, c.walked.y, 0.05f);
  }
}

}  // namespace
}  // namespace vaultmire
