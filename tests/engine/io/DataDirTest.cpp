/*
 * Pins how DataDir picks its root folder and turns a bare file name into a path inside it. The
 * fixture points HOME at a fresh temporary folder and unsets XDG_DATA_HOME, so the default root
 * falls inside that folder. A root chosen with SetRoot outlives the test that set it, which is why
 * TearDown resets it.
 */
#include "engine/io/DataDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/io/ScopedEnv.h"
#include "tests/engine/io/TempFolder.h"

namespace vm {
namespace {

using io_test::ScopedEnv;
using io_test::TempFolder;

class DataDirTest : public testing::Test {
 protected:
  void TearDown() override { DataDir::ResetForTests(); }
  TempFolder folder;
  // Members are built in declaration order, so folder must stay above home, which reads its path.
  ScopedEnv home{"HOME", folder.path().string()};
  ScopedEnv xdg{"XDG_DATA_HOME", std::nullopt};
};

TEST_F(DataDirTest, PathOfRefusesEveryNameThatIsNotOnePlainFile) {
  DataDir::SetRoot(folder / "data");
  // The explicit length 3 keeps the NUL inside the string; without it the name would end at "a"
  // and be valid. 256 characters is one more than the longest name accepted below, also once a
  // leading slash is dropped.
  const std::string names[] = {
      "",        "/",        ".",          "..",   "../x",    "/../x",           "a/b",
      "a\\b",    "//x",      "./x",        "x/",   "tab\tx",  std::string("a\0b", 3), "del\x7f",
      "line\nx", std::string(256, 'a'), "/" + std::string(256, 'a'),
  };
  for (const std::string& name : names) {
    Result<std::filesystem::path> path = DataDir::PathOf(name);
    EXPECT_FALSE(path) << "accepted '" << name << "' as " << (path ? path->string() : "");
  }
}

TEST_F(DataDirTest, PathOfDropsOneLeadingSlashAndCreatesTheRoot) {
  std::filesystem::path root = folder / "deep" / "data";
  DataDir::SetRoot(root);
  EXPECT_FALSE(std::filesystem::exists(root));

  Result<std::filesystem::path> path = DataDir::PathOf("/playerData.dat");
  ASSERT_TRUE(path) << path.error();
  EXPECT_EQ(*path, root / "playerData.dat");
  EXPECT_TRUE(std::filesystem::is_directory(root));

  for (const std::string& name : {std::string("settings.json"), std::string(".hidden"), std::string(255, 'n')}) {
    Result<std::filesystem::path> plain = DataDir::PathOf(name);
    ASSERT_TRUE(plain) << name;
    EXPECT_EQ(*plain, root / name);
  }
}

TEST_F(DataDirTest, RootComesFromTheSetRootThenXdgDataHomeThenHome) {
  EXPECT_EQ(DataDir::Root(), folder.path() / ".local/share/vaultmire");
  {
    // A relative value is passed over and HOME decides again.
    ScopedEnv relative{"XDG_DATA_HOME", "relative/path"};
    EXPECT_EQ(DataDir::Root(), folder.path() / ".local/share/vaultmire");
  }
  ScopedEnv absolute{"XDG_DATA_HOME", (folder / "xdg").string()};
  EXPECT_EQ(DataDir::Root(), folder.path() / "xdg" / "vaultmire");
  DataDir::SetRoot(folder / "chosen");
  EXPECT_EQ(DataDir::Root(), folder.path() / "chosen");
  DataDir::ResetForTests();
  EXPECT_EQ(DataDir::Root(), folder.path() / "xdg" / "vaultmire");
}

TEST_F(DataDirTest, PathOfFailsWhenNoFolderIsKnownOrItCannotBeMade) {
  {
    ScopedEnv noHome{"HOME", std::nullopt};
    EXPECT_FALSE(DataDir::PathOf("settings.json"));
  }
  // A plain file where a parent folder is needed makes creating the root fail whatever the user's
  // permissions.
  TempFolder::WriteBytes(folder / "file", "not a folder");
  DataDir::SetRoot(folder / "file" / "data");
  Result<std::filesystem::path> path = DataDir::PathOf("settings.json");
  ASSERT_FALSE(path);
  EXPECT_THAT(path.error(), testing::HasSubstr("file"));
}

}  // namespace
}  // namespace vm
