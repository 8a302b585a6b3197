// The vaultmire executable's arguments: the scene a run opens, the values each option takes at its
// edges, what it refuses and how it says so, and the help and usage that name every option.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using vaultmire::CommandLine;

// The window opens the menu unless told otherwise (the practice arena for the autopilot), while
// headless runs and captures keep to the demo, and a named scene always wins.
TEST(CommandLine, TheWindowOpensTheMenuAndRunsKeepTheDemo) {
  struct Case {
    std::vector<std::string> args;
    std::string scene;
  };
  // Bounding a run with --seconds does not make it headless, so it still opens the menu. Only
  // --headless, --screenshot and --autopilot change the default scene here.
  const Case cases[] = {{{}, "MAIN"},
                        {{"--seconds", "3"}, "MAIN"},
                        {{"--autopilot"}, "practice"},  // the bot plays, it does not choose from menus
                        {{"--autopilot", "--scene", "armed_range"}, "armed_range"},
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

TEST(CommandLine, TakesEachOptionUpToItsLimits) {
  // One line gives every option but help, most of the numbers at their upper limit: 86400 seconds,
  // 3600 game seconds, 8192 pixels each way and 2^64 - 1 for the seed. --scene and --press both
  // come twice to show the difference between them: the later scene replaces the first, while both
  // presses are kept.
  const auto parsed = CommandLine::Parse({"--headless", "--scene", "a", "--scene", "b.json", "--seconds", "86400",
                                          "--seed", "18446744073709551615", "--data-dir", "/d", "--trace", "t.jsonl",
                                          "--screen", "800x600@160", "--content", "/c", "--press", "UI/Go@2",
                                          "--press", "Go@0", "--autopilot", "--reward", "--screenshot", "s.png", "--at", "3600",
                                          "--size", "8192x8192"});
  ASSERT_TRUE(parsed) << parsed.error();
  const CommandLine& cl = *parsed;
  EXPECT_TRUE(cl.headless);
  EXPECT_EQ(cl.scene, "b.json") << "the last --scene wins";
  EXPECT_EQ(cl.seconds, 86400);
  EXPECT_TRUE(cl.secondsGiven);
  EXPECT_EQ(cl.seed, 18446744073709551615u);
  EXPECT_EQ(cl.dataDir, "/d");
  EXPECT_EQ(cl.tracePath, "t.jsonl");
  // Without --screen there is no screen value, so the test has to stop here before it reads
  // through the optional. The size check on presses below guards its indexing in the same way.
  ASSERT_TRUE(cl.screen.has_value());
  EXPECT_EQ(cl.screen->width, 800);
  EXPECT_EQ(cl.screen->height, 600);
  EXPECT_EQ(cl.screen->dpi, 160);
  EXPECT_EQ(cl.contentDir, "/c");
  ASSERT_EQ(cl.presses.size(), 2u) << "presses keep the order given";
  EXPECT_EQ(cl.presses[0].button, "UI/Go");
  EXPECT_EQ(cl.presses[0].seconds, 2);
  EXPECT_EQ(cl.presses[1].button, "Go");
  EXPECT_EQ(cl.presses[1].seconds, 0);
  EXPECT_TRUE(cl.autopilot);
  EXPECT_TRUE(cl.reward);
  EXPECT_EQ(cl.screenshotPath, "s.png");
  EXPECT_EQ(cl.screenshotAt, 3600);
  EXPECT_EQ(cl.screenshotSize.width, 8192);
  EXPECT_EQ(cl.screenshotSize.height, 8192);
  EXPECT_FALSE(cl.help);

  const auto plain = CommandLine::Parse({"--seconds", "0", "--at", "0", "--press", "a@b@1.5"});
  ASSERT_TRUE(plain) << plain.error();
  EXPECT_EQ(plain->seconds, 0);
  EXPECT_EQ(plain->screenshotAt, 0);
  ASSERT_EQ(plain->presses.size(), 1u);
  EXPECT_EQ(plain->presses[0].button, "a@b") << "the last @ splits the button from the time";
  EXPECT_EQ(plain->presses[0].seconds, 1.5);
  const auto none = CommandLine::Parse({});
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->secondsGiven) << "a window runs until closed unless --seconds bounds it";
  // The default of 10 is filled in even when nobody asked for it, so seconds alone cannot tell a
  // chosen 10 from the default; secondsGiven does.
  EXPECT_EQ(none->seconds, 10);
}

TEST(CommandLine, RefusesBadArgumentsNamingTheOptionAndWhatItTakes) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // The first row for an option usually spells the whole message with the refused value, and the
  // later ones only its beginning. 86400.5 is refused as well as 86401, so the limit applies to
  // the number as read, not to its whole part. A press needs all of its parts: a button before the
  // @ and a time of 0 or more after it.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown argument --frobnicate"},
      {{"--headless", "--frobnicate", "1"}, "unknown argument --frobnicate"},
      {{"demo"}, "unexpected argument demo"},
      {{"--scene"}, "missing value after --scene (NAME|FILE)"},
      {{"--scene", "--seconds", "5"}, "missing value after --scene (NAME|FILE)"},
      {{"--headless", "--trace", "--scene", "demo"}, "missing value after --trace (FILE)"},
      {{"--headless=1"}, "--headless takes no value"},
      {{"--seconds", "-1"}, "--seconds takes N (a number of seconds from 0 to 86400), not \"-1\""},
      {{"--seconds", "86400.5"}, "--seconds takes N (a number of seconds from 0 to 86400)"},
      {{"--seconds", "86401"}, "--seconds takes N (a number of seconds from 0 to 86400)"},
      {{"--seconds", "nan"}, "--seconds takes N"},
      {{"--seconds", "inf"}, "--seconds takes N"},
      {{"--seconds", "5s"}, "--seconds takes N"},
      {{"--seconds", "soon"}, "--seconds takes N"},
      {{"--at", "-1"}, "--at takes SECONDS (a number of game seconds from 0 to 3600), not \"-1\""},
      {{"--at", "3601"}, "--at takes SECONDS (a number of game seconds from 0 to 3600)"},
      {{"--at", "nan"}, "--at takes SECONDS"},
      {{"--size", "8193x10"}, "--size takes WxH (at most 8192x8192), not \"8193x10\""},
      {{"--size", "10x8193"}, "--size takes WxH (at most 8192x8192)"},
      {{"--size", "0x10"}, "--size takes WxH"},
      {{"--size", "640"}, "--size takes WxH"},
      {{"--screen", "0x0"}, "--screen takes WxH[@DPI]"},
      {{"--screen", "800x600@x"}, "--screen takes WxH[@DPI]"},
      {{"--seed", "-1"}, "--seed takes S (a whole number), not \"-1\""},
      {{"--seed", "1.5"}, "--seed takes S (a whole number)"},
      {{"--press", "Go"}, "--press takes BUTTON@SECONDS (a button's object name or path, then seconds from 0)"},
      {{"--press", "@1"}, "--press takes BUTTON@SECONDS"},
      {{"--press", "Go@"}, "--press takes BUTTON@SECONDS"},
      {{"--press", "Go@-1"}, "--press takes BUTTON@SECONDS"},
      {{"--press", "Go@nan"}, "--press takes BUTTON@SECONDS"},
      {{"--press", "Go@1", "--press"}, "missing value after --press (BUTTON@SECONDS)"},
  };
  for (const Case& c : cases) {
    const auto parsed = CommandLine::Parse(c.args);
    ASSERT_FALSE(parsed) << testing::PrintToString(c.args);
    // The expected text must stand at the very start of the error; whatever follows it is not
    // compared, which is what lets the rows above be cut short.
    EXPECT_EQ(parsed.error().rfind(c.says, 0), 0u) << testing::PrintToString(c.args) << ": " << parsed.error();
  }
}

TEST(CommandLine, HelpIsAskedForWithEitherSpellingWhateverElseIsGiven) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"--headless", "--help"}, {"--seconds", "-5", "--help"}, {"--frobnicate", "-h"}}) {
    const auto parsed = CommandLine::Parse(args);
    // Asking for help counts as a successful parse with help set, even beside an unknown option or
    // a -5 that --seconds would refuse. A caller therefore has to look at help before it uses the
    // other values.
    ASSERT_TRUE(parsed) << testing::PrintToString(args) << ": " << parsed.error();
    EXPECT_TRUE(parsed->help) << testing::PrintToString(args);
  }
}

TEST(CommandLine, HelpAndUsageNameEveryOptionTheRunnerReads) {
  const std::string help = CommandLine::Help(), usage = CommandLine::Usage();
  EXPECT_EQ(help.rfind("vaultmire: ", 0), 0u) << help;
  EXPECT_EQ(usage.rfind("usage: vaultmire [--headless] [--scene NAME|FILE] [--seconds N]", 0), 0u) << usage;
  EXPECT_NE(usage.find("run 'vaultmire --help'"), std::string::npos) << usage;
  // This list is kept by hand, so an option added to the runner is covered only once it is added
  // here. Each entry includes the value's name, which both texts must show in the same form.
  for (const char* option : {"--headless", "--scene NAME|FILE", "--seconds N", "--seed S", "--data-dir DIR",
                             "--trace FILE", "--screen WxH[@DPI]", "--content DIR", "--press BUTTON@SECONDS",
                             "--autopilot", "--reward", "--screenshot FILE.png", "--at SECONDS", "--size WxH"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option << "\n" << help;
    EXPECT_NE(usage.find(option), std::string::npos) << option << "\n" << usage;
  }
  // Descriptions wrap onto lines indented under the first.
  std::string unwrapped = help;
  // A wrapped description continues after a newline and 30 spaces, 31 characters that are replaced
  // by a single space. A range split as "from 0" and "to 86400" on two lines so becomes "from 0 to
  // 86400" and can be found. Each pass shortens the text, so the loop ends.
  for (std::size_t at; (at = unwrapped.find("\n" + std::string(30, ' '))) != std::string::npos;) unwrapped.replace(at, 31, " ");
  for (const char* range : {"a number of seconds from 0 to 86400", "a number of game seconds from 0 to 3600",
                            "at most 8192x8192", "a whole number", "default: 1280x720"})
    EXPECT_NE(unwrapped.find(range), std::string::npos) << range << "\n" << help;
  EXPECT_NE(usage.find("[--press BUTTON@SECONDS]..."), std::string::npos) << "repeatable\n" << usage;
}

}  // namespace
