/*
 * Checks how a library rooted at one folder turns relative paths into shared, decoded clips. The
 * fixture gives each test a fresh temporary folder with one small WAV in it; the tests then write,
 * remove or resize files there and judge Load by pointer identity, error text and the cached
 * count. Between them they pin down that successes are kept and failures are not.
 */
#include "engine/audio/AudioLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/WavReader.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/engine/io/TempFolder.h"

namespace vm {
namespace {

class AudioLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder / "weapons");
    Write("weapons/shot.wav", test::BuildWav(test::Wav(1, 1, 8000, 16, test::Pcm16({0.5f, -0.5f}))));
  }
  void Write(const std::string& name, const test::Bytes& bytes) {
    io_test::TempFolder::WriteBytes(folder / name, std::string(bytes.begin(), bytes.end()));
  }

  io_test::TempFolder folder;
  // Built from the folder's path, so it must stay declared after folder: members are initialized
  // in declaration order.
  AudioLibrary library{folder.path()};
};

TEST_F(AudioLibraryTest, LoadsOnceAndSharesTheClipUnderEverySpellingOfItsPath) {
  Result<std::shared_ptr<const AudioClip>> first = library.Load("weapons/shot.wav");
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ((*first)->name, "shot");
  EXPECT_EQ((*first)->frameCount(), 2u);
  std::filesystem::remove(folder / "weapons/shot.wav");  // served from the cache from now on
  for (const char* spelling : {"weapons/shot.wav", "./weapons/shot.wav", "weapons//./shot.wav"}) {
    Result<std::shared_ptr<const AudioClip>> again = library.Load(spelling);
    ASSERT_TRUE(again) << spelling;
    // Compares the shared pointers themselves, so a second clip with equal samples would not pass.
    EXPECT_EQ(*again, *first) << spelling;
  }
  EXPECT_EQ(library.cachedCount(), 1u);
}

TEST_F(AudioLibraryTest, RefusesPathsOutsideTheFolderAndFilesThatAreNotSounds) {
  Write("broken.wav", test::Bytes{'R', 'I', 'F', 'F'});
  Write("huge.wav", {});
  std::filesystem::resize_file(folder / "huge.wav", WavReader::kMaxFileBytes + 1);  // sparse: nothing written
  struct Case {
    const char* path;
    const char* reason;
  };
  for (Case c : {Case{"", "empty"}, Case{"/etc/shot.wav", "absolute"}, Case{"../shot.wav", "leaves the audio folder"},
                 Case{"weapons/../../shot.wav", "leaves the audio folder"}, Case{"weapons/", "names no file"},
                 Case{"missing.wav", "not found"}, Case{"weapons", "not found"}, Case{"broken.wav", "too short"},
                 Case{"huge.wav", "over the 32 MiB limit"}}) {
    Result<std::shared_ptr<const AudioClip>> clip = library.Load(c.path);
    ASSERT_FALSE(clip) << c.path;
    EXPECT_NE(clip.error().find(c.reason), std::string::npos) << c.path << ": " << clip.error();
  }
  // None of the nine refusals may leave an entry behind.
  EXPECT_EQ(library.cachedCount(), 0u);
}

TEST_F(AudioLibraryTest, AFailedLoadIsTriedAgain) {
  Write("late.wav", test::Bytes{});
  ASSERT_FALSE(library.Load("late.wav"));
  // One 8-bit sample is enough for a valid clip; the load below passes only if the earlier failure
  // was not remembered.
  Write("late.wav", test::BuildWav(test::Wav(1, 1, 8000, 8, test::Pcm8({0.0f}))));
  EXPECT_TRUE(library.Load("late.wav"));
}

}  // namespace
}  // namespace vm
