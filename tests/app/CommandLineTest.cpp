// The command line's scene: the window opens the practice arena unless told otherwise, while
// headless runs and captures keep to the demo, and a named scene always wins.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using vaultmire::CommandLine;

TEST(CommandLine, TheWindowOpensThePracticeArenaAndRunsKeepTheDemo) {
  struct Case {
    std::vector<std::string> args;
    std::string scene;
  };
  const Case cases[] = {{{}, "practice"},
                        {{"--seconds", "3"}, "practice"},
                        {{"--headless"}, "demo"},
                        {{"--screenshot", "x.png"}, "demo"},
                        {{"--scene", "demo"}, "demo"},
                        {{"--headless", "--scene", "practice"}, "practice"}};
  for (const Case& c : cases) {
    const auto parsed = CommandLine::Parse(c.args);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->scene, c.scene) << testing::PrintToString(c.args);
  }
}

}  // namespace
