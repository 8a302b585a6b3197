/*
 * Feeds hand-made SDL events to the touch and gamepad mappers and reads what comes out at the
 * other end: the touches in vm::Input, the knob and axes of the stick, and the presses and clicks
 * of the HUD's controls. Where the result passes through a finger on the screen, frames have to
 * run between the event and the check. The gamepad mapper also needs Update for what takes time or
 * depends on another finger, such as the look swipe and waiting for the stick.
 */
#include <gtest/gtest.h>

#include "app/GamepadMapper.h"
#include "app/KeyboardMouseMapper.h"
#include "app/TouchMapper.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleMover.h"
#include "game/player/StickWalker.h"
#include "tests/app/HudFixture.h"

namespace {

using vaultmire::GamepadMapper;
using vaultmire::TouchMapper;

// SDL gives finger positions as shares of the window, 0 to 1, with y downward from the top. Fields
// not set here stay zero.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class TouchMapperTest : public apptest::HudFixture {
 protected:
  TouchMapper mapper;
};

TEST_F(TouchMapperTest, FingersGetTheLowestFreeIdsAndScreenPixelsYUp) {
  mapper.Handle(Finger(SDL_FINGERDOWN, 900001, 0.25f, 0.25f));
  mapper.Handle(Finger(SDL_FINGERDOWN, 5, 0.75f, 0.5f));
  Frame();
  ASSERT_EQ(vm::Input::touchCount(), 2);
  EXPECT_EQ(vm::Input::GetTouch(0).fingerId, 0);
  // On the 1280x720 screen 0.25 across is 320, and 0.25 down is 180 from the top, so 540 from the
  // bottom.
  EXPECT_EQ(vm::Input::GetTouch(0).position, vm::Vector2(320, 540));
  EXPECT_EQ(vm::Input::GetTouch(1).fingerId, 1);

  mapper.Handle(Finger(SDL_FINGERUP, 900001, 0.25f, 0.25f));
  // Frames run between the lift and the next landing, so that id 0 is free again when the new
  // finger asks for one.
  Frame(2);
  mapper.Handle(Finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f));  // takes the freed id
  mapper.Handle(Finger(SDL_FINGERMOTION, 5, 0.8f, 0.5f));
  Frame();
  ASSERT_EQ(vm::Input::touchCount(), 2);
  // A touch's index is not its finger id: the older finger, id 1, now comes first, and the
  // newcomer with the freed id 0 follows it.
  EXPECT_EQ(vm::Input::GetTouch(0).fingerId, 1);
  // From 0.75 to 0.8 of 1280 pixels is 64, with no change in height.
  EXPECT_EQ(vm::Input::GetTouch(0).deltaPosition, vm::Vector2(64, 0));
  EXPECT_EQ(vm::Input::GetTouch(1).fingerId, 0);
}

TEST_F(TouchMapperTest, ATouchOnAControlPressesItAndUnknownLiftsAreIgnored) {
  EXPECT_TRUE(mapper.Handle(Finger(SDL_FINGERUP, 3, 0.5f, 0.5f)));  // went down before the game listened
  // The point is 1130, 360 in HUD pixels; taking the height from 1 turns it into SDL's downward
  // share.
  mapper.Handle(Finger(SDL_FINGERDOWN, 3, 1130.0f / 1280, 1 - 360.0f / 720));
  Frame();
  EXPECT_TRUE(buttons["ReloadButton"]->isPressed());
  mapper.CancelAll();
  Frame();
  EXPECT_FALSE(buttons["ReloadButton"]->isPressed());
  EXPECT_EQ(clicks["ReloadButton"].count, 0) << "a canceled touch is no tap";
  EXPECT_EQ(mapper.fingersDown(), 0);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  // The result tells whether the event was a finger's at all: true above even for a finger the
  // mapper never saw land, false for a key.
  EXPECT_FALSE(mapper.Handle(key));
}

// Events go to the mapper together with the scene, since it works the controls it finds there.
class GamepadMapperTest : public apptest::HudFixture {
 protected:
  void Axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    mapper.Handle(e, engine.scene());
  }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    mapper.Handle(e, engine.scene());
  }
  GamepadMapper mapper;
};

// The raw values count y downward as SDL does, the expected ones upward, so a y of -32767 gives 1.
// An x of -32768, one step further than the positive side can go, still gives exactly -1.
struct LeftStickCase {
  Sint16 x, y;
  float horizontal, vertical;
};
// 19661 is just past 0.6 of full tilt: half a deflection once the dead zone is cut out.
constexpr LeftStickCase kLeftStickCases[] = {
    {3000, -3000, 0, 0}, {32767, 0, 1, 0}, {0, -32767, 0, 1}, {-32768, 0, -1, 0}, {0, 19661, 0, -0.5f}};

// On a canvas scaled 2x, so a reach left in reference pixels would push the knob half as far.
TEST_F(GamepadMapperTest, LeftStickPushesTheKnobAsFarAsItIsPushedPastItsDeadZone) {
  canvasComponent->referenceResolution = {640, 360};
  for (const LeftStickCase& c : kLeftStickCases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
    Frame(2);
    // Full tilt moves the knob 100, so the half deflection expects -50.
    EXPECT_NEAR(Knob().x, c.horizontal * 100, 1e-3f);
    EXPECT_NEAR(Knob().y, c.vertical * 100, 1e-3f);
    EXPECT_NEAR(Axes().x, c.horizontal, 1e-3f);
    EXPECT_NEAR(Axes().y, c.vertical, 1e-3f);
    // Centring between cases lifts the thumb, so the next case starts with a new touch and not
    // from the last one's knob.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frame(2);
    EXPECT_EQ(Knob(), vm::Vector2(0, 0)) << "centred: the thumb lifts";
    EXPECT_EQ(vm::Input::touchCount(), 0);
  }
}

TEST_F(GamepadMapperTest, WithoutAStickShowingTheLeftStickSetsTheAxes) {
  // Hides the stick through its parent, leaving no knob to push. The axes are then read straight
  // after the events, with no frame in between.
  stick->object().parentObject()->SetActive(false);
  for (const LeftStickCase& c : kLeftStickCases) {
    Axis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
    EXPECT_NEAR(Axes().x, c.horizontal, 1e-3f) << c.x << "," << c.y;
    EXPECT_NEAR(Axes().y, c.vertical, 1e-3f) << c.x << "," << c.y;
  }
}

// Keys and the gamepad each have a thumb; the stick takes only its first finger, and the other
// thumb gets off the knob and waits for it.
TEST_F(GamepadMapperTest, KeysAndGamepadTogetherDoNotFightOverTheStick) {
  vaultmire::KeyboardMouseMapper keys;
  SDL_Event w{};
  w.type = SDL_KEYDOWN;
  w.key.keysym.sym = SDLK_w;
  keys.Handle(w, engine.scene());
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);  // in the same frame: both land
  Frame(2);
  EXPECT_EQ(Knob(), vm::Vector2(0, 100)) << "the first finger down drives it";
  // Update is where the gamepad's thumb gives way; until then both thumbs are down and only the
  // first moves the knob.
  mapper.Update(engine.scene(), 1.0f / 60);
  Frame(2);
  EXPECT_EQ(vm::Input::touchCount(), 1) << "the other thumb lifted";
  EXPECT_EQ(Knob(), vm::Vector2(0, 100));
  EXPECT_EQ(Axes(), vm::Vector2(0, 1));

  w.type = SDL_KEYUP;
  keys.Handle(w, engine.scene());
  Frame();
  // No new axis event is sent: the mapper remembers the tilt from before and lands its thumb again
  // once the knob is free.
  mapper.Update(engine.scene(), 1.0f / 60);
  Frame(2);
  EXPECT_EQ(Knob(), vm::Vector2(100, 0)) << "the free stick is the gamepad's";
  // Lets go although the last tilt it was told of is still full.
  mapper.ReleaseAll();
  Frame(2);
  EXPECT_EQ(Knob(), vm::Vector2(0, 0));
  EXPECT_EQ(Axes(), vm::Vector2(0, 0));
}

TEST_F(GamepadMapperTest, RightStickSwipesTheLookPadAtItsSpeed) {
  Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  Axis(SDL_CONTROLLER_AXIS_RIGHTY, 32767);  // pushed down: looks down
  mapper.Update(engine.scene(), 0.1f);  // lands
  Frame();
  // The first Update only puts the finger down, so this one alone makes the swipe: 90 pixels in
  // 0.1 seconds, or 900 a second at full tilt.
  mapper.Update(engine.scene(), 0.1f);
  Frame();
  EXPECT_NEAR(padMoves.total.x, 90, 1e-3f);
  EXPECT_NEAR(padMoves.total.y, -90, 1e-3f);
  Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  Axis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
  mapper.Update(engine.scene(), 0.1f);
  Frame(2);
  EXPECT_EQ(vm::Input::touchCount(), 0) << "a centred stick lifts the finger";
}

// Fire and grenade are held for as long as their input is, while the others are tapped: X, Start
// and the right shoulder click once though their release is never sent.
TEST_F(GamepadMapperTest, TriggersFireAndAimAndButtonsWorkTheirControls) {
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000);
  Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 20000);
  Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 25000);  // pulled further: still one aim
  Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  Button(SDL_CONTROLLER_BUTTON_X, true);
  Button(SDL_CONTROLLER_BUTTON_START, true);
  Frame(2);
  EXPECT_TRUE(buttons["FireRight"]->isPressed());
  EXPECT_TRUE(buttons["Grenade"]->isPressed());
  EXPECT_EQ(clicks["AKZoom"].count, 1);
  EXPECT_EQ(clicks["NextWep"].count, 1);
  EXPECT_EQ(clicks["ReloadButton"].count, 1);
  EXPECT_EQ(clicks["PauseButton"].count, 1);
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1000);
  Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
  Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
  Frame(2);
  EXPECT_FALSE(buttons["FireRight"]->isPressed());
  EXPECT_FALSE(buttons["Grenade"]->isPressed());
  // Letting go of the left trigger clicks the zoom a second time, so aiming lasts as long as the
  // pull.
  EXPECT_EQ(clicks["AKZoom"].count, 2);
}

TEST_F(GamepadMapperTest, ButtonAJumpsWhereThePlayerWalksWithAStickWalker) {
  vm::SceneObject& player = engine.scene().CreateObject("Player");
  player.AddComponent<vm::CapsuleMover>();
  auto* walker = player.AddComponent<vaultmire::StickWalker>();
  Frame();
  Button(SDL_CONTROLLER_BUTTON_A, true);
  // The jump is set while the press is being handled, before any frame runs.
  EXPECT_TRUE(walker->jump);
  Button(SDL_CONTROLLER_BUTTON_A, false);
  Frame(8);
  EXPECT_FALSE(walker->jump);
}

}  // namespace
