#include "app/KeyboardMouseMapper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleMover.h"
#include "game/player/StickWalker.h"
#include "tests/app/HudFixture.h"

namespace {

using vaultmire::KeyboardMouseMapper;

class KeyboardMouseMapperTest : public apptest::HudFixture {
 protected:
  void Feed(const SDL_Event& e) { mapper.Handle(e, engine.scene()); }
  // A click in the play area: left of the pad, on no control (window pixels, y down).
  void Capture() {
    Feed(MouseButton(true, SDL_BUTTON_LEFT, 300, 300));
    Feed(MouseButton(false, SDL_BUTTON_LEFT, 300, 300));
    Frame();
  }
  KeyboardMouseMapper mapper;
};

TEST_F(KeyboardMouseMapperTest, CapturedMouseLooksWithAFingerOnThePadAndHoldsFire) {
  Capture();
  ASSERT_TRUE(mapper.captured());
  ASSERT_EQ(vm::Input::touchCount(), 1) << "a finger rests on the look pad";
  EXPECT_GE(vm::Input::GetTouch(0).position.x, 640) << "on the pad's half";

  Feed(MouseMotion(0, 0, 12, 5));  // right and down on the window: right and down on the screen
  Feed(MouseMotion(0, 0, 3, 0));
  Frame();
  EXPECT_EQ(padMoves.total, vm::Vector2(15, -5));

  Feed(MouseButton(true, SDL_BUTTON_LEFT, 0, 0));
  Frame();
  EXPECT_TRUE(buttons["FireRight"]->isPressed());
  Feed(MouseButton(false, SDL_BUTTON_LEFT, 0, 0));
  Frame();
  EXPECT_FALSE(buttons["FireRight"]->isPressed());
  EXPECT_EQ(clicks["FireRight"].count, 1);
}

TEST_F(KeyboardMouseMapperTest, FireFallsBackToTheLeftControlWhenTheRightOneIsHidden) {
  buttons["FireRight"]->object().SetActive(false);
  buttons["FireLeft"]->object().SetActive(true);
  Capture();
  Feed(MouseButton(true, SDL_BUTTON_LEFT, 0, 0));
  Frame();
  EXPECT_TRUE(buttons["FireLeft"]->isPressed());
}

TEST_F(KeyboardMouseMapperTest, ALookFingerAtThePadsEdgeLandsAgainInsideIt) {
  Capture();
  Feed(MouseMotion(0, 0, 5000, 0));  // far past the right edge
  Frame(2);
  ASSERT_EQ(vm::Input::touchCount(), 1);
  EXPECT_LT(vm::Input::GetTouch(0).position.x, 1280);
  EXPECT_GE(vm::Input::GetTouch(0).position.x, 640);
  EXPECT_TRUE(mapper.captured());
}

TEST_F(KeyboardMouseMapperTest, TabReleasesAndEscapeAlsoPauses) {
  struct Case {
    SDL_Keycode key;
    int pauses;
  };
  for (const Case c : {Case{SDLK_TAB, 0}, Case{SDLK_ESCAPE, 1}}) {
    SCOPED_TRACE(c.key);
    clicks["PauseButton"].count = 0;
    Capture();
    Feed(MouseButton(true, SDL_BUTTON_LEFT, 0, 0));  // fire held as the pointer goes
    Frame();
    Feed(Key(true, c.key));
    Feed(Key(false, c.key));
    Frame(3);  // a tap's finger reads Ended on its second frame and is gone on the third
    EXPECT_FALSE(mapper.captured());
    EXPECT_EQ(vm::Input::touchCount(), 0) << "look and fire fingers lifted";
    EXPECT_FALSE(buttons["FireRight"]->isPressed());
    EXPECT_EQ(clicks["PauseButton"].count, c.pauses);
  }
}

TEST_F(KeyboardMouseMapperTest, ReleasedPointerWorksControlsAndDoesNotCapture) {
  // ReloadButton sits at x 1100..1160, y 330..390 from the bottom: window y 720 - 360.
  Feed(MouseButton(true, SDL_BUTTON_LEFT, 1130, 360));
  Frame();
  EXPECT_TRUE(buttons["ReloadButton"]->isPressed());
  Feed(MouseButton(false, SDL_BUTTON_LEFT, 1130, 360));
  Frame();
  EXPECT_EQ(clicks["ReloadButton"].count, 1);
  EXPECT_FALSE(mapper.captured());
}

TEST_F(KeyboardMouseMapperTest, OnAHighDpiWindowThePointerLandsOnDrawablePixels) {
  mapper.pixelsPerPoint = {2, 2};  // the 1280x720 screen drawn by a 640x360-point window
  Feed(MouseButton(true, SDL_BUTTON_LEFT, 565, 180));  // ReloadButton's middle, 1130,360 in pixels
  Frame();
  EXPECT_TRUE(buttons["ReloadButton"]->isPressed());
  Feed(MouseMotion(575, 190, 0, 0));  // 1150,340 in pixels: still on it
  Feed(MouseButton(false, SDL_BUTTON_LEFT, 575, 190));
  Frame();
  EXPECT_EQ(clicks["ReloadButton"].count, 1) << "released on the button";
}

TEST_F(KeyboardMouseMapperTest, RightButtonHoldsTheAimToggle) {
  Capture();
  Feed(MouseButton(true, SDL_BUTTON_RIGHT, 0, 0));
  Frame(2);
  EXPECT_EQ(clicks["AKZoom"].count, 1);
  Feed(MouseButton(false, SDL_BUTTON_RIGHT, 0, 0));
  Frame(2);
  EXPECT_EQ(clicks["AKZoom"].count, 2) << "let go: aimed out again";
  Feed(MouseButton(false, SDL_BUTTON_RIGHT, 0, 0));  // a stray release toggles nothing
  Frame(2);
  EXPECT_EQ(clicks["AKZoom"].count, 2);
}

struct MoveCase {
  std::vector<SDL_Keycode> held;
  float x, y;
};

std::vector<MoveCase> MoveCases() {
  const float d = std::sqrt(0.5f);
  return {{{SDLK_w}, 0, 1},        {{SDLK_s}, 0, -1},         {{SDLK_a}, -1, 0}, {{SDLK_d}, 1, 0},
          {{SDLK_w, SDLK_d}, d, d}, {{SDLK_a, SDLK_d}, 0, 0}, {{}, 0, 0}};
}

TEST_F(KeyboardMouseMapperTest, MovementKeysPushTheStickKnobItsFullRange) {
  for (const MoveCase& c : MoveCases()) {
    SCOPED_TRACE(::testing::PrintToString(c.held));
    for (SDL_Keycode k : c.held) Feed(Key(true, k));
    Frame(2);  // the thumb lands, then drags
    EXPECT_NEAR(Knob().x, c.x * 100, 1e-3f);
    EXPECT_NEAR(Knob().y, c.y * 100, 1e-3f);
    EXPECT_NEAR(Axes().x, c.x, 1e-5f);
    EXPECT_NEAR(Axes().y, c.y, 1e-5f);
    EXPECT_NEAR(vaultmire::MovementStick::deltaVec().x, -c.x, 1e-5f);
    EXPECT_NEAR(vaultmire::MovementStick::deltaVec().y, c.y, 1e-5f);
    for (SDL_Keycode k : c.held) Feed(Key(false, k));
    Frame();
    EXPECT_EQ(Knob(), vm::Vector2(0, 0)) << "recentred";
    EXPECT_EQ(Axes(), vm::Vector2(0, 0));
    Frame(2);  // letting go of A and D one by one lands and lifts once more, like a tap
    EXPECT_EQ(vm::Input::touchCount(), 0);
  }
}

TEST_F(KeyboardMouseMapperTest, WithoutAStickShowingMovementKeysSetTheAxes) {
  stick->object().parentObject()->SetActive(false);
  for (const MoveCase& c : MoveCases()) {
    SCOPED_TRACE(::testing::PrintToString(c.held));
    for (SDL_Keycode k : c.held) Feed(Key(true, k));
    EXPECT_NEAR(Axes().x, c.x, 1e-5f);
    EXPECT_NEAR(Axes().y, c.y, 1e-5f);
    // The walk reads the stick's deflection, leftward in x, so the keys set it too.
    EXPECT_NEAR(vaultmire::MovementStick::deltaVec().x, -c.x, 1e-5f);
    EXPECT_NEAR(vaultmire::MovementStick::deltaVec().y, c.y, 1e-5f);
    for (SDL_Keycode k : c.held) Feed(Key(false, k));
    EXPECT_EQ(Axes(), vm::Vector2(0, 0));
    EXPECT_EQ(vaultmire::MovementStick::deltaVec(), vm::Vector2(0, 0));
  }
  Frame();
  EXPECT_EQ(vm::Input::touchCount(), 0) << "no finger landed";
}

TEST_F(KeyboardMouseMapperTest, AFingerAlreadyOnTheStickKeepsItUntilItLifts) {
  vm::Input::InjectTouchDown(0, {200, 190});
  vm::Input::InjectTouchMove(0, {200, 140});
  Frame(2);
  ASSERT_EQ(Knob(), vm::Vector2(0, -50));
  Feed(Key(true, SDLK_d));
  mapper.Update(engine.scene());
  Frame(2);
  EXPECT_EQ(Knob(), vm::Vector2(0, -50)) << "the keys leave a held stick alone";
  EXPECT_EQ(Axes(), vm::Vector2(0, -0.5f)) << "and its axes";
  EXPECT_EQ(vm::Input::touchCount(), 1);

  vm::Input::InjectTouchUp(0, {200, 140});
  Frame();
  mapper.Update(engine.scene());  // the stick is free: the key's thumb lands
  Frame(2);
  EXPECT_EQ(Knob(), vm::Vector2(100, 0));
  EXPECT_EQ(Axes(), vm::Vector2(1, 0));
}

TEST_F(KeyboardMouseMapperTest, AHeldKeyPushesTheStickAgainWhenItShowsAgain) {
  vm::SceneObject& base = *stick->object().parentObject();
  Feed(Key(true, SDLK_w));
  Frame(2);
  base.SetActive(false);  // a panel over the HUD: the stick recentres itself
  mapper.Update(engine.scene());
  Frame();
  EXPECT_EQ(Axes(), vm::Vector2(0, 1)) << "meanwhile the key sets the axes";
  base.SetActive(true);
  mapper.Update(engine.scene());
  Frame(2);
  EXPECT_EQ(Knob(), vm::Vector2(0, 100));

  base.SetActive(false);
  mapper.Update(engine.scene());
  base.SetActive(true);
  Feed(Key(false, SDLK_w));  // let go as the stick shows, before the thumb is back on it
  EXPECT_EQ(Axes(), vm::Vector2(0, 0)) << "the axes the key set come back to rest";
}

TEST_F(KeyboardMouseMapperTest, ReleaseAllLiftsTheStickThumb) {
  Feed(Key(true, SDLK_a));
  Frame(2);
  ASSERT_EQ(Knob(), vm::Vector2(-100, 0));
  mapper.ReleaseAll();
  Frame(2);
  EXPECT_EQ(Knob(), vm::Vector2(0, 0));
  EXPECT_EQ(Axes(), vm::Vector2(0, 0));
  EXPECT_EQ(vm::Input::touchCount(), 0);
  Feed(Key(false, SDLK_a));  // the key's own release later changes nothing
  Frame(2);
  EXPECT_EQ(Knob(), vm::Vector2(0, 0));
}

TEST_F(KeyboardMouseMapperTest, ActionKeysTapOrHoldTheirControls) {
  Feed(Key(true, SDLK_r));
  Feed(Key(true, SDLK_q));
  Feed(Key(true, SDLK_g));
  Frame(2);
  EXPECT_EQ(clicks["ReloadButton"].count, 1);
  EXPECT_EQ(clicks["NextWep"].count, 1);
  EXPECT_TRUE(buttons["Grenade"]->isPressed()) << "held while the key is";
  Feed(Key(false, SDLK_g));
  Frame();
  EXPECT_FALSE(buttons["Grenade"]->isPressed());
  SDL_Event repeat = Key(true, SDLK_r);
  repeat.key.repeat = 1;
  Feed(repeat);
  Frame(2);
  EXPECT_EQ(clicks["ReloadButton"].count, 1) << "key repeat is not another press";
}

// Space asks the player's walker for a jump; a player without one (the guns walk it) ignores the key.
TEST_F(KeyboardMouseMapperTest, SpaceJumpsWhereThePlayerWalksWithAStickWalker) {
  Feed(Key(true, SDLK_SPACE));  // no player at all: nothing happens
  vm::SceneObject& player = engine.scene().CreateObject("Player");
  player.AddComponent<vm::CapsuleMover>();
  auto* walker = player.AddComponent<vaultmire::StickWalker>();
  Frame();
  Feed(Key(true, SDLK_SPACE));
  EXPECT_TRUE(walker->jump);
  Feed(Key(false, SDLK_SPACE));
  EXPECT_TRUE(walker->jump) << "a tap: the request holds for its tenth of a second";
  Frame(8);
  EXPECT_FALSE(walker->jump);
  walker->SetEnabled(false);
  Feed(Key(true, SDLK_SPACE));
  EXPECT_FALSE(walker->jump);
}

TEST_F(KeyboardMouseMapperTest, WheelStepsTheScopeSliderWithinItsRange) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  Feed(wheel);
  EXPECT_FLOAT_EQ(scope->value, 1.5f);
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Feed(wheel);
  EXPECT_FLOAT_EQ(scope->value, 1.0f);
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  wheel.wheel.y = 40;
  Feed(wheel);
  EXPECT_FLOAT_EQ(scope->value, 4.0f);
}

TEST_F(KeyboardMouseMapperTest, MouseEventsMadeFromTouchesAreIgnored) {
  Feed(MouseButton(true, SDL_BUTTON_LEFT, 300, 300, SDL_TOUCH_MOUSEID));
  Frame();
  EXPECT_FALSE(mapper.captured());
  EXPECT_EQ(vm::Input::touchCount(), 0);
}

TEST_F(KeyboardMouseMapperTest, NoLookPadShowingMeansNoCapture) {
  pad->object().SetActive(false);
  Capture();
  EXPECT_FALSE(mapper.captured());
}

}  // namespace
