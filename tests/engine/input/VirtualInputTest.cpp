/*
 * Checks named axes that game code sets and reads through static calls backed by the current
 * engine. An axis must be registered before SetAxis works, while GetAxis gives 0 for a name it
 * doesn't know.
 */
#include "engine/input/VirtualInput.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"

namespace {

using vm::VirtualInput;

TEST(VirtualInputTest, RegisteredAxesCarryValuesAndUnknownOnesReadZero) {
  vm::Engine engine;
  EXPECT_TRUE(VirtualInput::RegisterAxis("Horizontal"));
  EXPECT_FALSE(VirtualInput::RegisterAxis("Horizontal"));
  EXPECT_FALSE(VirtualInput::RegisterAxis(""));
  EXPECT_TRUE(VirtualInput::SetAxis("Horizontal", -0.75f));
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), -0.75f);

  EXPECT_FALSE(VirtualInput::SetAxis("Vertical", 1)) << "not registered";
  EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 0);
  EXPECT_FALSE(VirtualInput::AxisExists("Vertical"));

  // The call still succeeds, because the axis exists; the value is stored as 0.
  EXPECT_TRUE(VirtualInput::SetAxis("Horizontal", NAN));
  EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0) << "a broken stick reading must not spread NaN";

  EXPECT_TRUE(VirtualInput::UnregisterAxis("Horizontal"));
  EXPECT_FALSE(VirtualInput::UnregisterAxis("Horizontal"));
  EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0);
}

TEST(VirtualInputTest, EachEngineHasItsOwnAxesAndNoEngineMeansNone) {
  {
    // The inner scope destroys the engine before the checks below, so they run with none. The
    // later engine must start without the axis.
    vm::Engine engine;
    VirtualInput::RegisterAxis("Vertical");
    VirtualInput::SetAxis("Vertical", 1);
  }
  EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 0);
  EXPECT_FALSE(VirtualInput::RegisterAxis("Vertical"));
  vm::Engine engine;
  EXPECT_FALSE(VirtualInput::AxisExists("Vertical"));
}

}  // namespace
