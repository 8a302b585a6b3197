// `vaultmire-tool path` on a small scene: a wall the path must go round, and a target in a closed pen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/RunProgram.h"

namespace {

// Runs the built tool through the shell and judges it only by exit status and printed text, so the
// option parser and the path search are tested together. Each table row becomes one command line
// through Probe. The scene path is pasted in unquoted, so the test data folder's path must hold no
// spaces or shell characters.
const std::string kScene = (std::filesystem::path(VAULTMIRE_TEST_DATA) / "ai" / "round_wall.json").string();

apptest::RunResult Probe(const std::string& args) { return apptest::Launch(VAULTMIRE_TOOL, "path " + args); }

TEST(PathProbeTool, PrintsThePathsNodesInWalkingOrderOrNone) {
  struct Case {
    std::string args;
    std::string output;
  };
  const std::string scene = "--scene " + kScene + " --from 0,0,0 ";
  // An unreachable target is an answer, not an error: "none" still comes with status 0. The output
  // is compared whole, and Launch merges standard error into it, so a stray warning fails a row
  // too.
  const Case cases[] = {
      {scene + "--to 0,1,20", "A\nB\nC\n"},
      {scene + "--to 0,1,20 --mask 16", "A\nB\nC\n"},
      {scene + "--to 0,1,20 --mask 3,16", "A\nB\nC\n"},
      {scene + "--to 0,1,20 --mask 3", "D\n"},  // nothing on layer 3: straight to the cheapest node
      {scene + "--to 20,1,-10", "none\n"},
      {"--to 20,1,-10 " + scene + "--mask 0", "A\n"},  // no layer blocks; options in any order
  };
  for (const Case& c : cases) {
    const auto run = Probe(c.args);
    EXPECT_EQ(run.status, 0) << c.args << "\n" << run.output;
    EXPECT_EQ(run.output, c.output) << c.args;
  }
}

TEST(PathProbeTool, BadArgumentsExitTwoWithTheUsage) {
  struct Case {
    std::string args;
    std::string says;
  };
  const std::string scene = "--scene " + kScene + " ";
  // An option name is not taken as a value, so "--from --to 1,1,1" leaves --from without one. 1e39
  // is a well-formed number but above the largest float, about 3.4e38, so it is refused like inf
  // and nan.
  const Case cases[] = {
      {"", "--scene is required"},
      {scene + "--from 0,0,0", "--to is required"},
      {scene + "--from 0,0,0 --to", "missing value after --to"},
      {scene + "--from --to 1,1,1", "missing value after --from"},
      {scene + "--from 0,0 --to 1,1,1", "--from takes X,Y,Z"},
      {scene + "--from 0,0,0,0 --to 1,1,1", "--from takes X,Y,Z"},
      {scene + "--from 0,0,0 --to 1,x,1", "--to takes X,Y,Z"},
      {scene + "--from 0,0,0 --to 1,,1", "--to takes X,Y,Z"},
      {scene + "--from 0,inf,0 --to 1,1,1", "--from takes X,Y,Z"},
      {scene + "--from 0,0,0 --to 1,nan,1", "--to takes X,Y,Z"},
      {scene + "--from 0,0,0 --to 1e39,1,1", "--to takes X,Y,Z"},
      {scene + "--from 0,0,0 --to 1,1,1 --mask 32", "--mask takes"},
      {scene + "--from 0,0,0 --to 1,1,1 --mask -1", "--mask takes"},
      {scene + "--from 0,0,0 --to 1,1,1 --mask 16,", "--mask takes"},
      {scene + "--from 0,0,0 --to 1,1,1 --mask 1.5", "--mask takes"},
      {scene + "--from 0,0,0 --to 1,1,1 --from 2,2,2", "--from is given twice"},
      {scene + "--from 0,0,0 --to 1,1,1 --speed 3", "unknown argument --speed"},
      {"--scene /no/such/scene.json --from 0,0,0 --to 1,1,1", "no scene named"},
  };
  for (const Case& c : cases) {
    const auto run = Probe(c.args);
    EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output;
    // Searched for anywhere, since the message and the usage share one output.
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find("usage: vaultmire-tool path"), std::string::npos) << c.args << "\n" << run.output;
  }
}

}  // namespace
