// The test kit's components reach the runners only for test data: a file whose resolved path lies
// under tests/data. The same scene elsewhere names an unknown component, as a shipped one would.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/RunProgram.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/kit/TestKit.h"

namespace {

namespace fs = std::filesystem;
using vm::io_test::TempFolder;

// A scene with one object that carries one component and no fields, so the component's type is
// what decides whether it loads. The name goes into the JSON unescaped and must hold no quotes.
std::string SceneNaming(const std::string& component) {
  return R"({"scene": "kit_user", "objects": [{"name": "Game Manager", "components": [{"type": ")" + component +
         R"("}]}]})";
}

// Real files and links are put on disk because the answer depends on the resolved path, not on how
// the path is spelled.
TEST(TestKit, TellsTestDataByWhereThePathLeads) {
  TempFolder root;
  fs::create_directories(root / "tests/data/game");
  fs::create_directories(root / "shipped/scenes");
  TempFolder::WriteBytes(root / "tests/data/game/a.json", "{}");
  TempFolder::WriteBytes(root / "shipped/scenes/b.json", "{}");
  // One link leads into the test data and one out of it, so a check of the link's own folder would
  // get both wrong.
  fs::create_symlink(root / "tests/data/game/a.json", root / "shipped/scenes/into_tests.json");
  fs::create_symlink(root / "shipped/scenes/b.json", root / "tests/data/game/out_of_tests.json");
  struct Case {
    fs::path path;
    bool testData;
  };
  // The refused paths are near misses: tests and data must be whole folder names, one directly
  // inside the other, and tests/data/../b.json resolves to tests/b.json. A file that does not
  // exist yet still counts by its folder.
  const Case cases[] = {
      {root / "tests/data/game/a.json", true},
      {root / "tests/data/game/not_yet_written.json", true},
      {root / "tests/data", true},
      {fs::relative(root / "tests/data/game/a.json"), true},  // from the working folder
      {root / "shipped/scenes/into_tests.json", true},        // a link is where it leads
      {root / "tests/data/game/out_of_tests.json", false},
      {root / "tests/data/../b.json", false},
      {root / "tests/a.json", false},
      {root / "data/tests/a.json", false},
      {root / "tests/database/a.json", false},
      {root / "my_tests/data/a.json", false},
      {root / "tests/x/data/a.json", false},
      {root / "shipped/scenes/b.json", false},
  };
  for (const Case& c : cases) EXPECT_EQ(vaultmire::TestKit::IsTestData(c.path), c.testData) << c.path;
}

// Two content folders in one temporary root, of which only one lies under tests/data. A test
// writes the same scene into both, so a difference in outcome can come only from the place.
class TestKitOutsideTestData : public testing::Test {
 protected:
  TestKitOutsideTestData() {
    fs::create_directories(shipped / "scenes");
    fs::create_directories(tests / "scenes");
  }
  // Writes the same scene into both content folders.
  void Write(const std::string& component) {
    TempFolder::WriteBytes(shipped / "scenes/kit_user.json", SceneNaming(component));
    TempFolder::WriteBytes(tests / "scenes/kit_user.json", SceneNaming(component));
  }
  // Has to stay the first member: the paths below are built from it, and members are initialised
  // in the order they are declared.
  TempFolder root;
  const fs::path shipped = root / "content";
  const fs::path tests = root / "tests/data/content";
  const std::string dataArgs = " --data-dir " + (root / "data").string();
};

TEST_F(TestKitOutsideTestData, EveryKitComponentIsUnknownToTheRunner) {
  // Each name gets a run of its own, since a single scene naming them all could stop at the first
  // unknown one and say nothing of the rest.
  for (const char* component : {"ArenaScript", "WaveScript", "TestLevelScript", "TestMarksman", "CheckerLevel",
                                "LoaderProbe", "LoaderMarker", "ContinuousSaver"}) {
    Write(component);
    const auto run = apptest::Launch(VAULTMIRE_APP, "--headless --seconds 0.1 --scene " +
                                                        (shipped / "scenes/kit_user.json").string() + dataArgs);
    EXPECT_EQ(run.status, 2) << component << "\n" << run.output;
    EXPECT_NE(run.output.find("unknown component type \"" + std::string(component) + "\""), std::string::npos)
        << run.output;
  }
}

// Each way in that loads a scene, with the scene outside tests/data and the same scene inside it.
TEST_F(TestKitOutsideTestData, EveryRunnerAndToolRefusesItThereAndLoadsItUnderTestData) {
  // One component is enough here: the test before this one goes through the names, and this one
  // goes through the ways in.
  Write("TestMarksman");
  struct Case {
    std::string program;
    std::string args;  // CONTENT stands for the content folder
    int refused;       // the exit status outside tests/data
  };
  const std::string png = (root / "shot.png").string();
  const Case cases[] = {
      {VAULTMIRE_APP, "--headless --seconds 0.1 --scene CONTENT/scenes/kit_user.json" + dataArgs, 2},
      {VAULTMIRE_APP, "--headless --seconds 0.1 --content CONTENT --scene kit_user" + dataArgs, 2},
      {VAULTMIRE_APP, "--screenshot " + png + " --size 32x18 --scene CONTENT/scenes/kit_user.json" + dataArgs, 2},
      {VAULTMIRE_TOOL, "path --scene CONTENT/scenes/kit_user.json --from 0,0,0 --to 1,0,1", 2},
      {VAULTMIRE_TOOL, "check-content CONTENT", 1},
  };
  for (const Case& c : cases) {
    for (const fs::path& content : {shipped, tests}) {
      std::string args = c.args;
      // Replaces every CONTENT, 7 letters long, and searches again from the start, so the folder's
      // path must not hold that word in capitals or the loop would not end.
      for (std::size_t at; (at = args.find("CONTENT")) != std::string::npos;) args.replace(at, 7, content.string());
      const bool underTests = content == tests;
      const auto run = apptest::Launch(c.program, args);
      EXPECT_EQ(run.status, underTests ? 0 : c.refused) << args << "\n" << run.output;
      // The message is checked beside the status, so a run that fails for some other reason does
      // not pass as a refusal, and a run under tests/data must not print it.
      const bool unknown = run.output.find("unknown component type \"TestMarksman\"") != std::string::npos;
      EXPECT_EQ(unknown, !underTests) << args << "\n" << run.output;
    }
  }
}

}  // namespace
