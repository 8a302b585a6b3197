/*
 * Runs a TextureLibrary against a temporary content folder to check its path rules and its cache.
 * Tests write files below "textures", load them by relative path, then change or remove the files
 * to tell a cached answer from a fresh read. A successful load is kept under one normalised name,
 * while a failure is not kept.
 */
#include "engine/render-model/TextureLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/engine/render-model/TextureFiles.h"

namespace vm {
namespace {

class TextureLibraryTest : public testing::Test {
 protected:
  std::filesystem::path Textures() const { return content.path() / "textures"; }

  // Declared before the engine, which takes its path when constructed. Members are destroyed in
  // reverse, so the folder also outlives the engine.
  io_test::TempFolder content;
  Engine engine{EngineOptions{content.path()}};
  TextureLibrary& library = engine.GetOrCreateModule<TextureLibrary>();
};

TEST_F(TextureLibraryTest, LoadsFromTheContentTextureFolderOnceAndSharesItUnderEverySpelling) {
  test::WritePng(Textures() / "gore" / "splatter.png", 4, 3);
  Result<std::shared_ptr<const Texture>> first = library.Load("gore/splatter.png");
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ((*first)->name, "gore/splatter.png");
  EXPECT_EQ((*first)->width, 4);
  EXPECT_EQ((*first)->height, 3);
  EXPECT_EQ((*first)->rgba[0], 200);
  std::filesystem::remove(Textures() / "gore" / "splatter.png");  // served from the cache from now on
  for (const char* spelling : {"gore/splatter.png", "./gore/splatter.png", "gore//./splatter.png"}) {
    Result<std::shared_ptr<const Texture>> again = library.Load(spelling);
    ASSERT_TRUE(again) << spelling;
    // Compares pointers: each spelling must give the very same texture, not an equal one.
    EXPECT_EQ(*again, *first) << spelling;
  }
  EXPECT_EQ(library.cachedCount(), 1u);
}

TEST_F(TextureLibraryTest, RefusesPathsOutsideTheFolderAndFilesThatAreNotImagesAndRetriesFailures) {
  // A valid image, so refusing "../outside.png" below has to come from the path and not from a
  // failed decode.
  test::WritePng(content.path() / "outside.png", 2, 2);
  std::filesystem::create_directories(Textures());
  io_test::TempFolder::WriteBytes(Textures() / "broken.png", "\x89PNG not really");
  io_test::TempFolder::WriteBytes(Textures() / "huge.png", "");
  // One byte over the limit, the smallest size that must be refused.
  std::filesystem::resize_file(Textures() / "huge.png", TextureLibrary::kMaxFileBytes + 1);  // sparse
  struct Case {
    const char* path;
    const char* reason;
  };
  for (Case c : {Case{"", "empty texture path"}, Case{"/tmp/outside.png", "absolute"},
                 Case{"../outside.png", "leaves the texture folder"}, Case{"missing.png", "not found"},
                 Case{"broken.png", "broken.png"}, Case{"huge.png", "over the 32 MiB limit"}}) {
    Result<std::shared_ptr<const Texture>> texture = library.Load(c.path);
    ASSERT_FALSE(texture) << c.path;
    // Looks for a fragment of the message, which shows that the load failed for the expected
    // reason and not for some other one.
    EXPECT_NE(texture.error().find(c.reason), std::string::npos) << c.path << ": " << texture.error();
  }
  // Had a failure been cached, the mended file below would still be refused.
  EXPECT_EQ(library.cachedCount(), 0u);
  test::WritePng(Textures() / "broken.png", 1, 1);  // mended: the next try loads it
  EXPECT_TRUE(library.Load("broken.png"));
}

}  // namespace
}  // namespace vm
