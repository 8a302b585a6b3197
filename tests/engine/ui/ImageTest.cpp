/*
 * Covers two parts of Image: the fill amount, which has to end up between 0 and 1 whichever way it
 * is set, and the sprite file, which is turned into a shared sprite when the image is created. The
 * sprite tests write real PNG files into a temporary content folder, build scenes that name them
 * and step a few frames to show that neither a load nor a warning is repeated.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/render-model/TextureLibrary.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/engine/render-model/SceneText.h"
#include "tests/engine/render-model/TextureFiles.h"

namespace {

TEST(ImageTest, FillAmountIsClampedToZeroToOne) {
  // NAN needs care: its comparisons are all false, so a bare std::clamp would return it unchanged
  // instead of 0.
  const std::pair<float, float> cases[] = {
      {0.3f, 0.3f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {NAN, 0.0f}, {INFINITY, 1.0f},
  };
  vm::Engine engine;
  auto* image = engine.scene().CreateObject("Bar").AddComponent<vm::Image>();
  for (auto [set, expected] : cases) {
    image->SetFillAmount(set);
    EXPECT_EQ(image->fillAmount, expected) << set;
  }
}

TEST(ImageTest, AFillAmountFromTheSceneFileIsClampedWhenTheImageIsCreated) {
  vm::Engine engine;
  engine.scene().BeginBuild();
  auto* image = engine.scene().CreateObject("Bar").AddComponent<vm::Image>();
  // Written straight to the field, past SetFillAmount, as a loader would do. The 4 has to be
  // brought down to 1 by the time EndBuild returns.
  image->fillAmount = 4;
  engine.scene().EndBuild();
  EXPECT_EQ(image->fillAmount, 1.0f);
}

class ImageSpriteFile : public testing::Test {
 protected:
  ImageSpriteFile() {
    vm::Log::SetEchoToStderr(false);
    vm::test::WritePng(content.path() / "textures" / "hud" / "fire.png", 6, 4);
  }
  ~ImageSpriteFile() override { vm::Log::SetEchoToStderr(true); }

  vm::Image* ImageOf(const char* name) { return engine.scene().Find(name)->GetComponent<vm::Image>(); }

  // Declared before the engine, which is given this path, and so also destroyed after it.
  vm::io_test::TempFolder content;
  vm::Engine engine{vm::EngineOptions{content.path()}};
};

TEST_F(ImageSpriteFile, ImagesNamingOneFileShareItsWholeTextureReadOnce) {
  // B spells the same path differently and starts inactive, so its image is created later than A's
  // and must still find the sprite already loaded.
  ASSERT_TRUE(vm::test::BuildSceneText(engine, R"({"objects": [
    {"name": "A", "components": [{"type": "Image", "fields": {"spriteFile": "hud/fire.png"}}]},
    {"name": "B", "active": false, "components": [{"type": "Image", "fields": {"spriteFile": "hud/./fire.png"}}]},
    {"name": "Plain", "components": [{"type": "Image"}]}]})"));
  engine.scene().FindPath("B", true)->SetActive(true);  // created at its first activation
  const vm::Image* a = ImageOf("A");
  ASSERT_NE(a->sprite, nullptr);
  ASSERT_NE(a->sprite->texture, nullptr);
  EXPECT_EQ(a->sprite->texture->name, "hud/fire.png");
  EXPECT_EQ(a->sprite->rect.width, 6);
  EXPECT_EQ(a->sprite->rect.height, 4);
  // The sprite itself is compared, not only its texture, so the two images may not each build
  // their own.
  EXPECT_EQ(ImageOf("B")->sprite, a->sprite);
  EXPECT_EQ(ImageOf("Plain")->sprite, nullptr);
  EXPECT_EQ(engine.GetOrCreateModule<vm::TextureLibrary>().cachedCount(), 1u);

  // With the file gone, another read during the steps below could not succeed.
  std::filesystem::remove(content.path() / "textures" / "hud" / "fire.png");
  for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60.0);
  EXPECT_EQ(ImageOf("A")->sprite, a->sprite) << "loaded once, not again each frame";
}

TEST_F(ImageSpriteFile, AFileThatDoesNotLoadWarnsOnceNamingTheObjectAndLeavesThePlainRectangle) {
  vm::io_test::TempFolder::WriteBytes(content.path() / "textures" / "hud" / "broken.png", "\x89PNG no");
  for (const char* file : {"hud/missing.png", "hud/broken.png", "../outside.png"}) {
    SCOPED_TRACE(file);
    // Opened before the image is created and kept through the steps, so a warning repeated in each
    // frame would push the count past 1.
    vm::LogCapture log;
    engine.scene().BeginBuild();
    auto* image = engine.scene().CreateObject("Fire Button").AddComponent<vm::Image>();
    // Has to be set before EndBuild, when the image is created and the file is looked up.
    image->spriteFile = file;
    engine.scene().EndBuild();
    for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60.0);
    EXPECT_EQ(image->sprite, nullptr);
    EXPECT_EQ(log.Count(vm::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("\"Fire Button\"")) << (log.lines().empty() ? "" : log.lines()[0].text);
  }
}

}  // namespace
