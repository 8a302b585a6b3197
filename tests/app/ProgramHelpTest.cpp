// The built programs asked for help, or given arguments they do not take: help goes to standard
// output with status 0, an error with the usage exits 2, as a person or a script would see them.

#include <gtest/gtest.h>

#include <string>

#include "tests/app/RunProgram.h"

namespace {

// Launches the built programs with table rows of arguments and checks the exit status and where
// texts stand in the merged output. Help must win over whatever else is on the line, so rows pair
// it with a scene or folder that does not exist and still expect status 0. The second test covers
// refusals, which exit 2 with the problem first and the usage after it.
TEST(ProgramHelp, EachProgramAndCommandAnswersHelpWithZero) {
  struct Case {
    const char* program;
    std::string args;
    std::string begins;  // the help's first lines
  };
  // Used whole for the command's own help; the tool's list takes it from character 7, past "usage:
  // ", and puts seven spaces there so the commands line up.
  const std::string path = "usage: vaultmire-tool path --scene NAME|FILE --from X,Y,Z --to X,Y,Z [--mask LAYER,...]\n";
  const Case cases[] = {
      {VAULTMIRE_APP, "--help", "vaultmire: the game in a window"},
      {VAULTMIRE_APP, "-h", "vaultmire: the game in a window"},
      {VAULTMIRE_APP, "--headless --scene no_such_scene --help", "vaultmire: the game in a window"},
      {VAULTMIRE_TOOL, "--help",
       "vaultmire-tool: developer commands on the game's data\n"
       "usage: vaultmire-tool check-content [DIR]\n"
       "       " + path.substr(7) +
           "       vaultmire-tool make-sounds DIR\n"
           "       vaultmire-tool make-icons DIR\n"},
      {VAULTMIRE_TOOL, "path --help", "vaultmire-tool path: "},
      {VAULTMIRE_TOOL, "path -h", "vaultmire-tool path: "},
      {VAULTMIRE_TOOL, "check-content /no/such/folder --help", "vaultmire-tool check-content: "},
      {VAULTMIRE_TOOL, "make-sounds --help", "vaultmire-tool make-sounds: "},
      {VAULTMIRE_TOOL, "make-icons --help", "vaultmire-tool make-icons: "},
  };
  for (const Case& c : cases) {
    const apptest::RunResult run = apptest::Launch(c.program, c.args);
    EXPECT_EQ(run.status, 0) << c.args << "\n" << run.output;
    // rfind with position 0 can match only at the start, so this is a prefix test: text before the
    // help fails it, text after it does not.
    EXPECT_EQ(run.output.rfind(c.begins, 0), 0u) << c.args << "\n" << run.output;
  }
  const apptest::RunResult pathHelp = apptest::Launch(VAULTMIRE_TOOL, "path --help");
  // The leading newline makes the usage start a line of its own below the heading.
  EXPECT_NE(pathHelp.output.find("\n" + path), std::string::npos) << pathHelp.output;
  for (const char* option : {"--scene NAME|FILE", "--from X,Y,Z", "--to X,Y,Z", "--mask LAYER,..."})
    EXPECT_NE(pathHelp.output.find("\n  " + std::string(option)), std::string::npos) << option << "\n" << pathHelp.output;
}

TEST(ProgramHelp, BadArgumentsExitTwoNamingTheProblemWithTheUsage) {
  struct Case {
    const char* program;
    std::string args;
    std::string says;
    std::string usage;
  };
  // A message ending in a newline pins the whole first line; one without it leaves the rest of
  // that line open. In "make-icons a b" the first word is taken as DIR, so the error names b.
  const Case cases[] = {
      {VAULTMIRE_APP, "--frobnicate", "vaultmire: unknown argument --frobnicate\n", "usage: vaultmire [--headless]"},
      {VAULTMIRE_APP, "--scene --seconds 5", "vaultmire: missing value after --scene", "usage: vaultmire [--headless]"},
      {VAULTMIRE_APP, "--screenshot x.png --at 3601", "vaultmire: --at takes SECONDS", "usage: vaultmire [--headless]"},
      {VAULTMIRE_TOOL, "", "vaultmire-tool: no command given\n", "usage: vaultmire-tool check-content [DIR]"},
      {VAULTMIRE_TOOL, "check-contents", "vaultmire-tool: unknown command check-contents\n", "usage: vaultmire-tool"},
      {VAULTMIRE_TOOL, "--frobnicate", "vaultmire-tool: unknown argument --frobnicate\n", "usage: vaultmire-tool"},
      {VAULTMIRE_TOOL, "make-sounds", "vaultmire-tool make-sounds: DIR is required\n", "usage: vaultmire-tool make-sounds DIR"},
      {VAULTMIRE_TOOL, "make-icons a b", "vaultmire-tool make-icons: unexpected argument b\n",
       "usage: vaultmire-tool make-icons DIR"},
      {VAULTMIRE_TOOL, "path --scene --from 0,0,0 --to 1,1,1", "vaultmire-tool path: missing value after --scene",
       "usage: vaultmire-tool path --scene"},
  };
  for (const Case& c : cases) {
    const apptest::RunResult run = apptest::Launch(c.program, c.args);
    // A program the shell cannot find gives 127, so it is not mistaken for a usage error.
    EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output;
    EXPECT_EQ(run.output.rfind(c.says, 0), 0u) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find("\n" + c.usage), std::string::npos) << c.args << "\n" << run.output;
  }
}

}  // namespace
