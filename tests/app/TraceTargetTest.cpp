/*
 * Runs TraceTarget::Check over a table of paths in a real temporary folder and compares each
 * verdict with the expected one. A refusal has to be a false Status whose error gives both the
 * reason and the path as it was passed in.
 */
#include "app/TraceTarget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/engine/io/TempFolder.h"

namespace vaultmire {
namespace {

using vm::io_test::TempFolder;

TEST(TraceTarget, RefusesTheSceneContentSavedDataAndWhatIsNoPlainFile) {
  TempFolder folder;
  const auto content = folder / "content";
  const auto data = folder / "data";
  std::filesystem::create_directories(content / "scenes");
  std::filesystem::create_directories(data);
  const auto scene = folder / "my-scene.json";
  TempFolder::WriteBytes(scene, "{}");
  TempFolder::WriteBytes(content / "scenes" / "demo.json", "{}");
  TempFolder::WriteBytes(data / "settings.json", "{}");
  TempFolder::WriteBytes(folder / "old-trace.jsonl", "{}");
  // The link itself lies outside the data folder, so it can be refused as a data file only by
  // following it to its target.
  std::filesystem::create_symlink(data / "settings.json", folder / "link.jsonl");
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);

  struct Case {
    std::filesystem::path trace;
    std::string says;  // empty: allowed
  };
  // A new name inside the data folder is allowed, while the file already there is refused. The "."
  // row spells the scene's path differently, so comparing plain strings would miss it.
  const Case cases[] = {
      {folder / "new-trace.jsonl", ""},
      {data / "new-trace.jsonl", ""},
      {folder / "old-trace.jsonl", ""},
      {scene, "is the scene file"},
      {folder / "." / "my-scene.json", "is the scene file"},
      {content / "scenes" / "demo.json", "is a content file"},
      {data / "settings.json", "is a file of the data folder"},
      {folder / "link.jsonl", "is a file of the data folder"},
      {folder / "pipe", "exists and is not a regular file"},
      {folder / ".", "exists and is not a regular file"},
  };
  for (const Case& c : cases) {
    const vm::Status checked = TraceTarget::Check(c.trace, scene, content, data);
    if (c.says.empty()) {
      EXPECT_TRUE(checked) << c.trace << ": " << checked.error();
    } else {
      ASSERT_FALSE(checked) << c.trace;
      EXPECT_THAT(checked.error(), testing::HasSubstr(c.says)) << c.trace;
      EXPECT_THAT(checked.error(), testing::HasSubstr(c.trace.string()));
    }
  }
  // Checking a path, even through the link, must leave the file's content as it was.
  EXPECT_EQ(TempFolder::ReadBytes(data / "settings.json"), "{}");
}

}  // namespace
}  // namespace vaultmire
