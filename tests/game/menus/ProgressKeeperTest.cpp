// The progress file "/playerData.dat" and its one keeper per run.

#include "game/menus/ProgressKeeper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataDir.h"
#include "engine/io/Log.h"
#include "engine/io/Serializer.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/core/GameFixture.h"

namespace {

using vaultmire::ProgressKeeper;

// Runs a ProgressKeeper in a real engine against a data root in a temporary folder, and checks
// what it stores and reads back. SetUp points the static data directory at that root before a test
// body runs, and TearDown resets it so the path doesn't reach later tests. SceneWithKeeper writes
// and loads a one-object scene whose name plays the part of the act number. The tests then call
// Save or Load and compare the result, currentAct and the file.
class Progress : public ::testing::Test, public vaultmire::test::GameFixture {
 protected:
  void SetUp() override { vm::DataDir::SetRoot(root()); }
  void TearDown() override { vm::DataDir::ResetForTests(); }
  // Not yet made: a fresh install's data folder does not exist.
  std::filesystem::path root() const { return folder / "data"; }
  std::filesystem::path file() const { return root() / "playerData.dat"; }
  // A scene of the given name holding one keeper.
  ProgressKeeper& SceneWithKeeper(const std::string& name) {
    // Scenes go beside the data root, not inside it, so writing them doesn't create the folder
    // that the fresh install test expects to be absent.
    std::filesystem::create_directories(folder / "scenes");
    const std::filesystem::path scene = folder / "scenes" / (name + ".json");
    std::ofstream(scene) << R"({"scene": ")" << name << R"(", "objects": [{"name": "Progress", "components": [{"type": "ProgressKeeper"}]}]})";
    engine.MakeCurrent();
    EXPECT_TRUE(engine.scenes().LoadSceneNow(scene.string()).ok());
    // This is the run's registered keeper, which after a second load need not be the one from the
    // scene just loaded.
    return *ProgressKeeper::keeper();
  }

  vm::io_test::TempFolder folder;
};

TEST_F(Progress, LoadOnAFreshInstallGivesTheFirstActAndCreatesNothing) {
  ProgressKeeper& keeper = SceneWithKeeper("MAIN");
  EXPECT_EQ(keeper.Load(), "1");
  EXPECT_FALSE(std::filesystem::exists(root())) << "not even the folder";
}

TEST_F(Progress, SaveInANumberedSceneStoresTheNextActForLoad) {
  ProgressKeeper& keeper = SceneWithKeeper("3");
  ASSERT_TRUE(keeper.Save());
  const auto record = vm::Serializer::ReadRecord(file());
  ASSERT_TRUE(record) << record.error();
  EXPECT_EQ(std::get<std::string>(record->at("curAct")), "4");
  // Overwriting the value in memory means the 4 read next can only come from the file.
  keeper.currentAct = "1";
  EXPECT_EQ(keeper.Load(), "4");
  EXPECT_EQ(keeper.currentAct, "4");
}

TEST_F(Progress, ActsFollowOnlyDecimalSceneNames) {
  struct Case {
    const char* scene;
    std::optional<std::string> act;
  };
  // The whole name must be a decimal integer, with a minus allowed. 2147483647 parses as a 32-bit
  // int but has no successor there, and 99999999999 doesn't fit at all.
  const Case cases[] = {{"3", "4"}, {"0", "1"}, {"-2", "-1"}, {"41", "42"}, {"MAIN", std::nullopt},
                        {"3b", std::nullopt}, {" 3", std::nullopt}, {"", std::nullopt}, {"0x10", std::nullopt},
                        {"2147483647", std::nullopt}, {"99999999999", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ProgressKeeper::ActAfter(c.scene), c.act) << '"' << c.scene << '"';
}

TEST_F(Progress, SaveInASceneWithoutANumberWarnsAndWritesNothing) {
  ProgressKeeper& keeper = SceneWithKeeper("Forest_First");
  const int warnings = vm::Log::warningCount();
  EXPECT_FALSE(keeper.Save());
  EXPECT_EQ(vm::Log::warningCount(), warnings + 1);
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(Progress, ADamagedFileKeepsTheCurrentAct) {
  ProgressKeeper& keeper = SceneWithKeeper("MAIN");
  // An ofstream doesn't create missing folders, and on a fresh install the root isn't there yet.
  std::filesystem::create_directories(root());
  struct Case {
    const char* name;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"not a record", [&] { std::ofstream(file()) << "garbage"; }},
      {"no act", [&] { ASSERT_TRUE(vm::Serializer::WriteRecord(file(), {{"other", std::string("9")}}).ok()); }},
      {"an act that is no string", [&] { ASSERT_TRUE(vm::Serializer::WriteRecord(file(), {{"curAct", std::int64_t{9}}}).ok()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.write();
    // "2" is neither the fresh install's "1" nor the 9 in the files, so getting it back rules out
    // both a reset and a partial read.
    keeper.currentAct = "2";
    EXPECT_EQ(keeper.Load(), "2");
  }
}

TEST_F(Progress, TheFirstKeeperOfARunStaysAcrossLoadsAndLaterOnesGo) {
  ProgressKeeper& first = SceneWithKeeper("1");
  const vm::Ref<ProgressKeeper> kept(first);
  SceneWithKeeper("2");
  // The second scene's keeper gets a frame to remove itself before the count.
  Frames(1);
  EXPECT_TRUE(kept) << "kept across the load";
  EXPECT_EQ(ProgressKeeper::keeper(), kept.Get());
  EXPECT_EQ(engine.scene().FindComponents<ProgressKeeper>().size(), 1u) << "the second scene's one removed itself";
  // The kept keeper came from scene 1, but scene 2 is running, so the act stored is 3.
  ASSERT_TRUE(kept->Save());
  EXPECT_EQ(kept->Load(), "3") << "saves follow the running scene";
}

}  // namespace
