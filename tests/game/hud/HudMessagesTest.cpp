#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "game/hud/FadeInText.h"
#include "game/hud/HideAfterShowing.h"
#include "game/hud/ScreenFadeIn.h"
#include "tests/game/core/GameFixture.h"

namespace vaultmire {
namespace {

// Quarter-second frames, so every time below falls on a frame.
class HudMessagesTest : public testing::Test, public test::GameFixture {
 protected:
  HudMessagesTest() : GameFixture({.frame = 0.25}) {}
  vm::Scene& scene = engine.scene();
};

// Shown at 0 and again at 1 while still showing: hidden at 2, from the first showing. Shown again
// after that: 2 s from then.
TEST_F(HudMessagesTest, ANoticeHidesTimeSecondsAfterItWasShownAndAReshowWhileShowingKeepsTheFirstTime) {
  vm::SceneObject& notice = scene.CreateObject("AmmoReceived");
  notice.AddComponent<HideAfterShowing>()->time = 2;
  notice.SetActive(false);
  Frames(1);
  notice.SetActive(true);
  Frames(4);
  notice.SetActive(true);
  Frames(3);
  EXPECT_TRUE(notice.activeSelf()) << "1.75 s";
  Frames(1);
  EXPECT_FALSE(notice.activeSelf()) << "2 s";
  notice.SetActive(true);
  Frames(7);
  EXPECT_TRUE(notice.activeSelf());
  Frames(1);
  EXPECT_FALSE(notice.activeSelf());
}

// Its steps of 0.05 s want frames of the headless runner's length.
class FadeInTextTest : public testing::Test, public test::GameFixture {};

TEST_F(FadeInTextTest, FadingTextIsInvisibleForItsDelayAndFullyVisibleOneSecondLater) {
  vm::SceneObject& text = engine.scene().CreateObject("Intro");
  auto* group = text.AddComponent<vm::CanvasGroup>();
  text.AddComponent<FadeInText>()->delay = 2;
  Frames(1);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  Seconds(1.95f);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  Seconds(0.5f);
  EXPECT_GT(group->alpha, 0.3f);
  EXPECT_LT(group->alpha, 0.7f);
  Seconds(0.6f);  // 3.05 s
  EXPECT_FLOAT_EQ(group->alpha, 1);
  Seconds(2);
  EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(HudMessagesTest, TheScreenClearsFromBlackOverItsDurationAndTheFadeIsGoneASecondLater) {
  vm::SceneObject& fade = scene.CreateObject("FadeIn");
  vm::Ref<ScreenFadeIn> screen = fade.AddComponent<ScreenFadeIn>();
  Frames(1);
  EXPECT_FLOAT_EQ(screen->currentColor.a, 1);
  Frames(6);  // 1.5 s in
  EXPECT_NEAR(screen->currentColor.a, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(screen->currentColor.r, 0);
  Frames(6);
  EXPECT_NEAR(screen->currentColor.a, 0, 0.01f);
  ASSERT_TRUE(screen);
  Frames(4);  // 4 s after the start
  EXPECT_FALSE(screen);
}

}  // namespace
}  // namespace vaultmire
