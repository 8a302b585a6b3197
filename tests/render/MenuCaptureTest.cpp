// The menu as a player sees it for a stored progress: open level buttons in their open colour,
// shut ones dark with their lock, the City map's lock drawn until it opens, and the keyboard's focus
// frame round the focused button. With VAULTMIRE_MENU_SHOTS naming a folder, each capture is also
// written there as a PNG to look at.

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstdlib>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/io/DataDir.h"
#include "engine/io/Settings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFocus.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/core/GameEngine.h"
#include "tests/render/OffscreenFixture.h"

namespace {

using vm::render_test::Near;

// Drives the game's menu through taps and keyboard focus at 1280x720 and checks the colours of
// single pixels in the captures. Each test stores its progress in Settings first, then calls Open,
// which loads the scene and steps past the splash. After that, Tap or the focus moves between
// pages, and Ground and Middle sample the buttons of a captured page. Settings live in a temporary
// data folder, so that folder is set before they are opened and released after they are closed.
class MenuCapture : public vm::render_test::OffscreenFixture {
 protected:
  void SetUp() override {
    vm::DataDir::SetRoot(data_.path());
    vm::Settings::OpenDefault();
    StartCapture(1280, 720);
  }
  void TearDown() override {
    vm::Settings::Close();
    vm::DataDir::ResetForTests();
    OffscreenFixture::TearDown();
  }
  void Open() {
    engine_.MakeCurrent();
    ASSERT_TRUE(engine_.scenes().LoadSceneNow("MAIN").ok());
    Step(4.5f);  // past the splash
  }
  // Whole frames only, any remainder dropped: 4.5 seconds is 270 steps, 0.4 seconds is 24.
  void Step(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine_.Step(1.0 / 60);
  }
  vm::Rect Area(const std::string& path) { return vm::RectTransform::ScreenAreaOf(*engine_.scene().FindPath(path, true)); }
  // Both touch phases are queued for the same finger before any frame runs; the 24 frames that
  // follow let the menu take the tap and change page before the next capture.
  void Tap(const std::string& path) {
    const vm::Vector2 at = Area(path).center();
    auto& input = engine_.GetOrCreateModule<vm::InputSystem>();
    input.InjectTouch(3, vm::TouchPhase::Began, at);
    input.InjectTouch(3, vm::TouchPhase::Ended, at);
    Step(0.4f);
  }
  const vm::render::CapturedImage& Capture(const std::string& name) {
    const vm::render::CapturedImage& image = capture_->Capture(engine_);
    if (const char* folder = std::getenv("VAULTMIRE_MENU_SHOTS"))
      stbi_write_png((std::string(folder) + "/" + name + ".png").c_str(), image.width, image.height, 4, image.rgba.data(),
                     image.width * 4);
    return image;
  }
  // Just inside an element's bottom-left corner: its ground, clear of its label and icon.
  std::array<int, 4> Ground(const vm::render::CapturedImage& image, const std::string& path) {
    // Areas count y up from the bottom while image rows count down from the top, hence the flip: a
    // bottom edge at y 100 is sampled at row 720 - 1 - 110 = 609.
    const vm::Rect r = Area(path);
    return image.At(static_cast<int>(r.x + 10), image.height - 1 - static_cast<int>(r.y + 10));
  }
  std::array<int, 4> Middle(const vm::render::CapturedImage& image, const std::string& path) {
    const vm::Vector2 c = Area(path).center();
    return image.At(static_cast<int>(c.x), image.height - 1 - static_cast<int>(c.y));
  }

  // Members are destroyed in reverse order, so the engine goes before the folder does.
  vm::io_test::TempFolder data_;
  vaultmire::test::GameEngine engine_;
};

constexpr std::array<int, 3> kOpen{0x3A, 0x6A, 0x96};
constexpr std::array<int, 3> kShut{0x23, 0x2A, 0x33};

std::string Forest(int n) { return "Canvas/ForestLevels/Grid/Level " + std::to_string(n); }

TEST_F(MenuCapture, TheForestGridShowsThreeWonLevelsOpenAndTheRestLocked) {
  vm::Settings::SetInt("ForestLevelsCompleted", 3);
  Open();
  // A failed ASSERT inside Open returns from Open alone, so the test has to stop itself here.
  if (HasFatalFailure()) return;
  Capture("main");
  Tap("Canvas/Main/Play");
  const vm::render::CapturedImage& map = Capture("map_locked");
  EXPECT_GT(Middle(map, "Canvas/Map/City/Lock")[0], 180) << "the lock is drawn on the City map";
  Tap("Canvas/Map/Forest");
  const vm::render::CapturedImage& grid = Capture("forest_3");
  for (int n = 1; n <= 14; ++n) {
    SCOPED_TRACE(n);
    const auto ground = Ground(grid, Forest(n));
    // Three wins leave levels 1 to 3 in the plain open colour and 5 to 14 shut. Level 4 changes
    // colour with time, so it is only required to differ from the shut colour by more than 10 in
    // some channel.
    if (n <= 3) EXPECT_TRUE(Near(ground, kOpen, 3));
    else if (n == 4) EXPECT_FALSE(Near(ground, kShut, 10)) << "open, and flashing toward its glow";
    else EXPECT_TRUE(Near(ground, kShut, 3));
    const auto middle = Middle(grid, Forest(n));
    // A shut button's bare ground sums to 35 + 42 + 51 = 128, well under 300, so a missing lock
    // fails here.
    EXPECT_GT(middle[0] + middle[1] + middle[2], 3 * 100) << "a number or the lock in the middle";
  }
}

TEST_F(MenuCapture, TenForestWinsOpenTheCityMapAndTheFocusFrameShows) {
  vm::Settings::SetInt("ForestLevelsCompleted", 10);
  vm::Settings::SetInt("CityLevelsCompleted", 2);
  Open();
  if (HasFatalFailure()) return;
  Tap("Canvas/Main/Play");
  auto& focus = engine_.GetOrCreateModule<vm::UiFocus>();
  ASSERT_TRUE(focus.Move(vm::UiFocus::Direction::Down));
  ASSERT_TRUE(focus.Move(vm::UiFocus::Direction::Down));
  ASSERT_TRUE(focus.Move(vm::UiFocus::Direction::Right));
  // Pins the route of the three moves, since Submit below presses whatever holds the focus.
  ASSERT_EQ(focus.focused()->object().name(), "City");
  const vm::render::CapturedImage& map = Capture("map_open_focused");
  const vm::Rect city = Area("Canvas/Map/City");
  // Two pixels below the button's bottom edge, so the sample falls on the frame and not on the
  // button.
  const auto frame = map.At(static_cast<int>(city.center().x), map.height - 1 - static_cast<int>(city.y - 2));
  EXPECT_TRUE(Near(frame, {255, 217, 51}, 8)) << "the focus frame just below the City button";
  EXPECT_FALSE(engine_.scene().FindPath("Canvas/Map/City/Lock", true)->activeSelf());
  focus.Submit();
  Step(0.4f);
  const vm::render::CapturedImage& grid = Capture("city_2");
  for (int n = 1; n <= 12; ++n) {
    SCOPED_TRACE(n);
    const auto ground = Ground(grid, "Canvas/CityLevels/Grid/Level " + std::to_string(n));
    // Level 3 is the next to play and gets no colour check.
    if (n <= 2) {
      EXPECT_TRUE(Near(ground, kOpen, 3));
    } else if (n > 3) {
      EXPECT_TRUE(Near(ground, kShut, 3));
    }
  }
}

}  // namespace
