// What the screen's size chooses before the player has saved anything: the look sensitivity on
// the pause menu's slider and the strength of the scoped view's sway; a saved sensitivity wins.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/Application.h"
#include "engine/io/Settings.h"
#include "engine/ui/Slider.h"
#include "game/player/ScopeSway.h"
#include "tests/game/player/WeaponsRange.h"

namespace vaultmire::test {
namespace {

// A 1920 x 1200 screen whose density makes its diagonal `inches` long.
class ScreenOf {
 public:
  explicit ScreenOf(float inches)
      : saved_{vm::Application::screenWidth(), vm::Application::screenHeight(), vm::Application::screenDpi()} {
    vm::Application::SetScreen(1920, 1200, std::sqrt(1920.0f * 1920.0f + 1200.0f * 1200.0f) / inches);
  }
  ~ScreenOf() { vm::Application::SetScreen(saved_.width, saved_.height, saved_.dpi); }

 private:
  vm::ScreenSize saved_;
};

TEST(ScreenDefaults, TabletsAndPhonesStartAtTheirSensitivityAndSway) {
  struct Case {
    float inches;
    float slider;  // 0: the scene's own value stays
    float sway;
  };
  for (Case c : {Case{10, 7, 3.5f}, Case{7, 6, 5.25f}, Case{5, 0, 7}}) {
    SCOPED_TRACE(c.inches);
    ScreenOf screen(c.inches);
    WeaponsRange range;
    const float sceneValue = range.zoom._sensSlider ? range.zoom._sensSlider->value : -1;
    range.Start({GunType::pistol});
    ASSERT_TRUE(range.zoom._sensSlider);
    EXPECT_FLOAT_EQ(range.zoom._sensSlider->value, c.slider ? c.slider : sceneValue);
    auto* sway = range.level.Find("Player/RecoilLayer/Main Camera")->GetComponent<ScopeSway>();
    ASSERT_NE(sway, nullptr);
    EXPECT_FLOAT_EQ(sway->swayStrength, c.sway);
  }
}

TEST(ScreenDefaults, ASavedSensitivityWinsOverTheScreensDefault) {
  ScreenOf screen(10);
  WeaponsRange range;
  vm::Settings::SetFloat("sensitivity", 3.5f);
  range.Start({GunType::pistol});
  EXPECT_FLOAT_EQ(range.zoom._sensSlider->value, 3.5f);
}

}  // namespace
}  // namespace vaultmire::test
