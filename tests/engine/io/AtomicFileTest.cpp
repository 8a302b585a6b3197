/*
 * Checks whole-file replacement through a temporary file, the clean-up of temporaries that dead
 * processes left behind, and reads with a size limit. Each test works in its own temporary folder
 * and lists the names in it afterwards, since a stray temporary is as much a failure as wrong
 * content. Real process ids are used, because the clean-up depends on whether the writer named in
 * a file still runs.
 */
#include "engine/io/AtomicFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/engine/io/TempFolder.h"

namespace vm {
namespace {

using io_test::TempFolder;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(AtomicFileTest, WriteReplacesTheContentAndLeavesNoTemporaryFile) {
  TempFolder folder;
  std::filesystem::path file = folder / "save.dat";
  TempFolder::WriteBytes(file, "old content that is longer");
  // Zero bytes, 0xff and a line feed show that the content is neither cut at a zero nor translated
  // as text. It is also shorter than the old content, so a write over the old file in place would
  // leave a tail.
  const std::vector<std::uint8_t> bytes = {0, 1, 2, 0xff, 0, 10};

  ASSERT_TRUE(AtomicFile::Write(file, bytes));
  Result<std::vector<std::uint8_t>> read = AtomicFile::Read(file, 1024);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, bytes);
  EXPECT_THAT(folder.Names(), ElementsAre("save.dat"));

  ASSERT_TRUE(AtomicFile::Write(file, std::string_view("text")));
  EXPECT_EQ(TempFolder::ReadBytes(file), "text");
}

TEST(AtomicFileTest, FailedRenameKeepsWhatWasThereAndRemovesTheTemporary) {
  TempFolder folder;
  std::filesystem::path target = folder / "save.dat";
  // A folder that isn't empty can't be replaced by renaming a file over it, so the write fails at
  // its last step, when the temporary already exists. Both the old content and the clean-up can
  // then be checked.
  std::filesystem::create_directory(target);
  TempFolder::WriteBytes(target / "inside", "keep me");

  Status status = AtomicFile::Write(target, std::string_view("new"));
  ASSERT_FALSE(status);
  EXPECT_THAT(status.error(), HasSubstr(target.string()));
  EXPECT_TRUE(std::filesystem::is_directory(target));
  EXPECT_EQ(TempFolder::ReadBytes(target / "inside"), "keep me");
  EXPECT_THAT(folder.Names(), ElementsAre("save.dat"));
}

// The pid of a process that has ended (and been reaped), for temporary files whose writer died.
pid_t EndedPid() {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and buffered output the child copied from the test process,
  // which would otherwise run or print twice.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // The wait has reaped the child, so its id no longer belongs to a process. Without the wait it
  // would remain as a zombie and its id would still count as in use.
  return child;
}

TEST(AtomicFileTest, LeftoversOfEndedWritersAreRemovedAndEverythingElseIsKept) {
  TempFolder folder;
  const std::string dead = std::to_string(EndedPid());
  // The parent of the test process serves as another writer that is still running, whose temporary
  // may be in use.
  const std::string alive = std::to_string(::getppid());
  const std::string mine = std::to_string(::getpid());
  // A leftover is the file's own name, ".tmp-", a process id, "-" and a number. Two of these match
  // with an ended writer, numbers 1 and 27. The others belong to a running process or another
  // file, lack the id or the number, or have text after it.
  for (const std::string& name : std::vector<std::string>{"save.dat", "save.dat.tmp-" + dead + "-1", "save.dat.tmp-" + dead + "-27",
                                  "save.dat.tmp-" + alive + "-2", "save.dat.tmp-" + mine + "-3", "other.dat.tmp-" + dead + "-1",
                                  "save.dat.tmp-" + dead + "-", "save.dat.tmp--1", "save.dat.tmp-" + dead + "-1x",
                                  "save.dat.damaged"})
    TempFolder::WriteBytes(folder / name, "x");
  // The name matches and the writer is dead, but this is a folder, so it must stay.
  std::filesystem::create_directory(folder / ("save.dat.tmp-" + dead + "-9"));

  EXPECT_EQ(AtomicFile::RemoveLeftovers(folder / "save.dat"), 2);
  EXPECT_THAT(folder.Names(),
              testing::UnorderedElementsAre("save.dat", "save.dat.tmp-" + alive + "-2", "save.dat.tmp-" + mine + "-3",
                                            "other.dat.tmp-" + dead + "-1", "save.dat.tmp-" + dead + "-",
                                            "save.dat.tmp--1", "save.dat.tmp-" + dead + "-1x", "save.dat.damaged",
                                            "save.dat.tmp-" + dead + "-9"));
  // A folder that doesn't exist counts as nothing to remove, not as an error.
  EXPECT_EQ(AtomicFile::RemoveLeftovers(folder / "absent-folder" / "save.dat"), 0);
}

// A save file that is only ever written (never opened for reading first) must not gather one
// leftover per crash for ever.
TEST(AtomicFileTest, WriteRemovesLeftoversOfEndedWritersOfTheSameFile) {
  TempFolder folder;
  const std::string dead = std::to_string(EndedPid());
  const std::string alive = std::to_string(::getppid());
  for (const std::string& name : {"save.dat.tmp-" + dead + "-4", "save.dat.tmp-" + alive + "-5", "other.dat.tmp-" + dead + "-6"})
    TempFolder::WriteBytes(folder / name, "x");

  // No separate clean-up call is made: Write itself removes the dead writer's file. It keeps the
  // running writer's temporary and the one that belongs to other.dat.
  ASSERT_TRUE(AtomicFile::Write(folder / "save.dat", std::string_view("new")));
  EXPECT_THAT(folder.Names(), testing::UnorderedElementsAre("save.dat", "save.dat.tmp-" + alive + "-5", "other.dat.tmp-" + dead + "-6"));
}

TEST(AtomicFileTest, WriteIntoAMissingFolderFails) {
  TempFolder folder;
  // Write doesn't create missing folders, and the empty listing below shows that nothing was left
  // in the parent either.
  Status status = AtomicFile::Write(folder / "gone" / "save.dat", std::string_view("x"));
  ASSERT_FALSE(status);
  EXPECT_THAT(status.error(), HasSubstr("gone"));
  EXPECT_THAT(folder.Names(), ElementsAre());
}

TEST(AtomicFileTest, ReadAcceptsExactlyTheLimitAndRefusesOneByteMoreNamingTheFile) {
  TempFolder folder;
  std::filesystem::path file = folder / "big.dat";
  TempFolder::WriteBytes(file, std::string(100, 'a'));

  // The limit is inclusive: 100 bytes pass with a limit of 100 and fail with 99. The refusal is an
  // error and not a shortened result.
  EXPECT_TRUE(AtomicFile::Read(file, 100));
  Result<std::vector<std::uint8_t>> refused = AtomicFile::Read(file, 99);
  ASSERT_FALSE(refused);
  EXPECT_THAT(refused.error(), HasSubstr(file.string()));
}

TEST(AtomicFileTest, ReadRefusesMissingFilesAndFolders) {
  TempFolder folder;
  // The second path is an existing folder, which must be refused like a missing file and be named
  // in the error.
  for (const std::filesystem::path& path : {folder / "missing.dat", folder.path()}) {
    Result<std::vector<std::uint8_t>> read = AtomicFile::Read(path, 1024);
    ASSERT_FALSE(read) << path;
    EXPECT_THAT(read.error(), HasSubstr(path.string()));
  }
}

TEST(AtomicFileTest, ReadOfAnEmptyFileGivesNoBytes) {
  TempFolder folder;
  TempFolder::WriteBytes(folder / "empty", "");
  // Zero bytes fit a limit of zero, so an empty file is a success with no data and can be told
  // from a failed read.
  Result<std::vector<std::uint8_t>> read = AtomicFile::Read(folder / "empty", 0);
  ASSERT_TRUE(read) << read.error();
  EXPECT_TRUE(read->empty());
}

}  // namespace
}  // namespace vm
