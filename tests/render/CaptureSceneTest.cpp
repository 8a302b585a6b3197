// Captures of real scenes: the demo through the screenshot command, and the test arena with its
// player and HUD in-process: the sky at the top, the health bar where its rectangle is, and an
// enemy's colours at the screen centre once it stands in front of the camera.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataDir.h"
#include "engine/io/Settings.h"
#include "engine/render-model/Camera.h"
#include "engine/render-model/ImageCodec.h"
#include "engine/render-model/MeshRendererBase.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/pools/LevelPool.h"
#include "render/Lighting.h"
#include "tests/app/RunProgram.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/core/GameEngine.h"
#include "tests/render/OffscreenFixture.h"

namespace {

using vm::render_test::Near;

// Runs the built program as its own process, so the command line, the scene load, the drawing and
// the PNG writer are all exercised together. Only the exit status, the printed output and the file
// come back to the test.
TEST(ScreenshotCommand, WritesTheDemoWithSkyAboveAndGroundBelow) {
  vm::io_test::TempFolder folder;
  const std::string png = (folder / "demo.png").string();
  // The temporary folder serves both as the place of the picture and as the program's data
  // directory, so a run neither reads nor leaves data elsewhere.
  const auto run = apptest::Launch(VAULTMIRE_APP, "--screenshot " + png + " --scene demo --at 1 --size 320x180 --data-dir " +
                                                              folder.path().string());
  // Status 3 alone is not enough to skip: without the EGL message the run falls through to the
  // assertion below and fails.
  if (run.status == 3 && run.output.find("no EGL display") != std::string::npos) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(png, std::ios::binary);
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto image = vm::ImageCodec::DecodePng(bytes);
  ASSERT_TRUE(image) << image.error();
  // The size is asserted, not just expected, because the lambda below has the width of 320 built
  // into its index.
  ASSERT_EQ(image->width, 320);
  ASSERT_EQ(image->height, 180);
  const auto pixel = [&](int x, int y) {
    // Four bytes a pixel, rows from the top down: pixel(160, 177) starts at byte (177 * 320 + 160)
    // * 4 = 227200.
    const std::size_t i = (static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)) * 4;
    return std::array<int, 4>{image->rgba[i], image->rgba[i + 1], image->rgba[i + 2], image->rgba[i + 3]};
  };
  // The camera's default background at the top; the lit green ground at the bottom.
  EXPECT_TRUE(Near(pixel(160, 2), {48, 77, 120}, 2));
  // Two rows above the bottom one. Only the order of the channels is checked, since the exact
  // green depends on the lighting.
  const auto ground = pixel(160, 177);
  EXPECT_GT(ground[1], ground[0]);
  EXPECT_GT(ground[1], ground[2]);
}

// The demo's walkers have bodies: its picture shows their dark clothes between the sky and the
// grass (nothing else in the demo is that dark).
TEST(ScreenshotCommand, TheDemoShowsItsWalkers) {
  vm::io_test::TempFolder folder;
  const std::string png = (folder / "demo.png").string();
  // Captured later and larger than in the test above, at 4 instead of 1 and 640x360, which gives
  // the figures more pixels to be counted.
  const auto run = apptest::Launch(VAULTMIRE_APP, "--screenshot " + png + " --scene demo --at 4 --size 640x360 --data-dir " +
                                                              folder.path().string());
  if (run.status == 3 && run.output.find("no EGL display") != std::string::npos) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(png, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto image = vm::ImageCodec::DecodePng(bytes);
  ASSERT_TRUE(image) << image.error();
  int dark = 0;
  // The bound i + 3 keeps the reads of green and blue inside the buffer. A pixel counts as dark
  // only if all three colour channels are below 80; alpha is ignored.
  for (std::size_t i = 0; i + 3 < image->rgba.size(); i += 4)
    dark += image->rgba[i] < 80 && image->rgba[i + 1] < 80 && image->rgba[i + 2] < 80;
  // 300 of the 230400 pixels is little more than a tenth of a percent, so small or distant figures
  // suffice.
  EXPECT_GT(dark, 300) << "no walker to be seen";
}

// Wrong arguments have to end with status 2, and none of the three runs may leave a picture
// behind.
TEST(ScreenshotCommand, RefusesBadSizesAndMissingScenes) {
  vm::io_test::TempFolder folder;
  const std::string png = (folder / "x.png").string();
  EXPECT_EQ(apptest::Launch(VAULTMIRE_APP, "--screenshot " + png + " --size 0x10").status, 2);
  EXPECT_EQ(apptest::Launch(VAULTMIRE_APP, "--screenshot " + png + " --at -1").status, 2);
  const auto missing = apptest::Launch(VAULTMIRE_APP, "--screenshot " + png + " --scene no_such_scene --data-dir " +
                                                                   folder.path().string());
  // Status 3 is also what a machine without a display gives, so it is let through here; any other
  // status must be the 2 of a refused scene.
  if (missing.status != 3) {
    EXPECT_EQ(missing.status, 2) << missing.output;
  }
  // All three runs name the same path, so this one check covers them together.
  EXPECT_FALSE(std::filesystem::exists(png));
}

// Loads the test arena into an engine inside the test process, so that tests can change objects
// directly and capture the result without a step in between.
class ArenaCapture : public vm::render_test::OffscreenFixture {
 protected:
  void SetUp() override {
    // The data root is moved to the temporary folder before the settings are opened; the other way
    // round they would be opened while the previous root still applied.
    vm::DataDir::SetRoot(data_.path().string());
    vm::Settings::OpenDefault();
    StartCapture(640, 360);
    // A skip or fatal failure inside StartCapture only returns from that function, so it has to be
    // asked for here before the scene is loaded. GoogleTest then leaves out the test body as well,
    // which is why the tests of this fixture do not ask again.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(engine_.scenes().LoadSceneNow(VAULTMIRE_TEST_DATA "/game/arena.json").ok());
    // Thirty steps are half a second of game time, in which the scene settles.
    for (int i = 0; i < 30; ++i) engine_.Step(1.0 / 60);  // before the first enemy comes
  }
  // Runs even when SetUp skipped or failed, so the settings and the root are put back in either
  // case. The settings are closed while the root they were opened under still stands.
  void TearDown() override {
    vm::Settings::Close();
    vm::DataDir::ResetForTests();
    OffscreenFixture::TearDown();
  }
  // Offsets are in pixels from the middle of the picture; a positive dy goes down, as image rows
  // do.
  std::array<int, 4> Centre(const vm::render::CapturedImage& image, int dx, int dy) {
    return image.At(image.width / 2 + dx, image.height / 2 + dy);
  }

  // Declared before the engine and so destroyed after it: the folder still exists while the engine
  // shuts down.
  vm::io_test::TempFolder data_;
  vaultmire::test::GameEngine engine_;
};

// A colour lit by anything between the ambient light alone and the full sun, give or take.
bool LitFrom(const std::array<int, 4>& pixel, const vm::Color& c) {
  // A default-constructed Lighting supplies the limits, so the check holds only for scenes drawn
  // with those default values.
  const vm::render::Lighting light;
  const float lo[3] = {c.r * light.ambient.r, c.g * light.ambient.g, c.b * light.ambient.b};
  // Each channel is scaled on its own. With an ambient of 0.4 and a sun of 0.6, say, a channel of
  // 0.5 would be accepted from 51 - 6 = 45 up to 127.5 + 6 = 133.5.
  const float hi[3] = {c.r * (light.ambient.r + light.sun.r), c.g * (light.ambient.g + light.sun.g),
                       c.b * (light.ambient.b + light.sun.b)};
  for (int i = 0; i < 3; ++i)
    if (pixel[i] < lo[i] * 255 - 6 || pixel[i] > hi[i] * 255 + 6) return false;
  return true;
}

TEST_F(ArenaCapture, SkyOnTopAndTheHealthBarWhereItsRectangleSays) {
  vm::Camera* camera = vm::Camera::main();
  ASSERT_NE(camera, nullptr);
  const vm::Color sky = camera->backgroundColor;
  vm::SceneObject* bar = engine_.scene().Find("bar");
  ASSERT_NE(bar, nullptr);
  auto* barImage = bar->GetComponent<vm::Image>();
  // Half full, so that a single picture holds both a filled and an unfilled part of the bar.
  barImage->SetFillAmount(0.5f);
  const vm::render::CapturedImage& image = capture_->Capture(engine_);
  // Adding 0.5 before the cast rounds to the nearest byte instead of cutting off: 0.5 * 255 + 0.5
  // gives 128, not 127.
  EXPECT_TRUE(Near(image.At(image.width / 2 + 40, 1), {int(sky.r * 255 + 0.5f), int(sky.g * 255 + 0.5f), int(sky.b * 255 + 0.5f)}, 3));
  const vm::Rect r = vm::RectTransform::ScreenAreaOf(*bar);
  // Screen areas count y upwards from the bottom, image rows downwards from the top. With 360 rows
  // a centre at y = 300 is read from row 59.
  const int y = image.height - 1 - static_cast<int>(r.center().y);
  // A quarter and three quarters of the width lie well to either side of the fill's end at one
  // half, so small rounding there does not matter.
  const auto filled = image.At(static_cast<int>(r.x + r.width * 0.25f), y);
  const auto empty = image.At(static_cast<int>(r.x + r.width * 0.75f), y);
  EXPECT_GT(filled[0], 150);
  EXPECT_GT(filled[0], filled[2] + 80) << "red where the bar is filled";
  EXPECT_LT(empty[0], 120) << "the sky where it is not";
}

// Compares the same four points without and with the enemy. The first picture is the control: it
// shows that a match in the second one cannot come from the background.
TEST_F(ArenaCapture, AnEnemyInFrontOfTheCameraShowsItsColoursAtTheCentre) {
  vm::Camera* camera = vm::Camera::main();
  ASSERT_NE(camera, nullptr);
  auto* pool = vaultmire::LevelPool::Instance();
  ASSERT_NE(pool, nullptr);
  // Below the crosshair, either side of the scope's hair line: where a torso stands 3 m ahead.
  const int offsets[][2] = {{-12, 20}, {12, 20}, {-12, 40}, {12, 40}};
  const vm::render::CapturedImage& before = capture_->Capture(engine_);
  std::vector<std::array<int, 4>> empty;
  // The colours are copied out now because the picture is held by reference, and the second
  // capture may reuse its storage.
  for (const auto& o : offsets) empty.push_back(Centre(before, o[0], o[1]));

  vm::Vector3 ahead = camera->transform().position() + camera->transform().forward() * 3.0f;
  // The height is set by hand: the point ahead of the camera has the camera's height and tilt in
  // it, while the enemy has to stand just above the floor.
  ahead.y = 0.05f;
  vm::SceneObject* enemy = pool->GiveZombie(ahead, vm::Quaternion(vm::Vector3(0, 3.14159f, 0)), 0);
  ASSERT_NE(enemy, nullptr);
  // No step is run between placing the enemy and this capture, so it has had no time to walk away
  // from the points.
  const vm::render::CapturedImage& after = capture_->Capture(engine_);
  const auto renderers = enemy->GetComponentsInChildren<vm::MeshRendererBase>();
  ASSERT_FALSE(renderers.empty());
  int matched = 0;
  for (std::size_t i = 0; i < std::size(offsets); ++i) {
    const auto pixel = Centre(after, offsets[i][0], offsets[i][1]);
    bool enemyColour = false;
    // The point may show whichever part happens to cover it, so a match with the colour of a
    // single part is enough.
    for (const vm::MeshRendererBase* part : renderers) enemyColour |= LitFrom(pixel, part->color);
    bool emptyColour = false;
    for (const vm::MeshRendererBase* part : renderers) emptyColour |= LitFrom(empty[i], part->color);
    EXPECT_FALSE(emptyColour) << "without the enemy nothing of its colours is there";
    matched += enemyColour;
  }
  // One of the four points may miss, for example where it falls in a gap between parts.
  EXPECT_GE(matched, 3) << "the enemy's parts cover the centre";
}

}  // namespace
