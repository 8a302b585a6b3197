// The placeholder files the tool makes, written by ContentWriter: making them again writes the very
// files the content ships, and a folder that cannot be made is reported by name.

#include "app/ContentWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/IconMaker.h"
#include "app/SceneryMaker.h"
#include "app/SoundMaker.h"
#include "tests/engine/io/TempFolder.h"

namespace {

using vaultmire::ContentWriter;
using vaultmire::MadeFile;
using vm::io_test::TempFolder;

struct Maker {
  const char* command;  // the tool's command that runs it
  std::vector<MadeFile> (*makeAll)();
  const char* shippedFolder;  // under the content folder
};

TEST(ContentWriter, EachMakerWritesTheShippedFilesByteForByteAndReportsAFolderItCannotMake) {
  const Maker makers[] = {{"make-sounds", &vaultmire::SoundMaker::MakeAll, "audio"},
                          {"make-icons", &vaultmire::IconMaker::MakeAll, "textures"},
                          {"make-scenery", &vaultmire::SceneryMaker::MakeAll, "templates"}};
  for (const Maker& maker : makers) {
    SCOPED_TRACE(maker.command);
    TempFolder dir;
    const std::vector<MadeFile> made = maker.makeAll();
    ASSERT_TRUE(ContentWriter::WriteAll(dir.path(), made));
    const std::filesystem::path shipped = std::filesystem::path(VAULTMIRE_CONTENT_DIR) / maker.shippedFolder;
    for (const MadeFile& file : maker.makeAll()) {  // a second run, compared with the first
      const std::string bytes(file.bytes.begin(), file.bytes.end());
      EXPECT_EQ(TempFolder::ReadBytes(dir / file.path), bytes) << file.path;
      EXPECT_EQ(TempFolder::ReadBytes(shipped / file.path), bytes)
          << file.path << ": the shipped file is not what " << maker.command << " writes now";
    }

    TempFolder::WriteBytes(dir / "plain", "not a folder");
    const vm::Status blocked = ContentWriter::WriteAll(dir / "plain", made);
    ASSERT_FALSE(blocked);
    EXPECT_NE(blocked.error().find("plain"), std::string::npos) << blocked.error();
  }
}

}  // namespace
