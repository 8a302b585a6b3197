/*
 * Injects touches, mouse and acceleration through the static Input calls and checks what a game
 * would read after each engine step. Injected events wait in the engine until the next Step, which
 * turns them into one state per frame. Events that would hide a phase if merged are spread over
 * later frames. The touch tests are written as tables of frames, each compared as text.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Log.h"

namespace {

using vm::Input;
using vm::TouchPhase;

// The enum value is the index into the names, so their order must match TouchPhase; a new phase
// needs a name here, or the read goes past the array.
std::string Describe(const vm::Touch& t) {
  static const char* const kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  std::ostringstream out;
  out << t.fingerId << " " << kPhases[static_cast<int>(t.phase)] << " at " << t.position.x << "," << t.position.y
      << " moved " << t.deltaPosition.x << "," << t.deltaPosition.y;
  return out.str();
}

std::vector<std::string> Touches() {
  std::vector<std::string> out;
  for (int i = 0; i < Input::touchCount(); ++i) out.push_back(Describe(Input::GetTouch(i)));
  return out;
}

// Each frame: what is injected before it, then the touches it reads.
struct FrameCase {
  // May be empty, for a frame that gets no new input but still moves the phases on.
  std::function<void()> inject;
  std::vector<std::string> touches;
};

// The engine must exist before the first injection, since the static Input calls work on the
// current one. A new engine for each table means no finger is carried over from another test.
void ExpectFrames(const std::vector<FrameCase>& frames) {
  vm::Engine engine;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].inject) frames[i].inject();
    engine.Step(1.0 / 60);
    EXPECT_EQ(Touches(), frames[i].touches) << "frame " << i + 1;
  }
}

// A landed finger is listed until the frame that reports Ended, and is gone in the next. A move to
// the position it already has, as with the second (25,14), counts as Stationary.
TEST(InputTest, AFingerGoesThroughItsPhasesFrameByFrame) {
  ExpectFrames({
      {[] { Input::InjectTouchDown(0, {10, 10}); }, {"0 Began at 10,10 moved 0,0"}},
      {nullptr, {"0 Stationary at 10,10 moved 0,0"}},
      {[] { Input::InjectTouchMove(0, {15, 12}); }, {"0 Moved at 15,12 moved 5,2"}},
      {[] {
         // Moves within one frame are merged: the last position wins and the delta spans both,
         // from (15,12) to (25,14), which is 10,2.
         Input::InjectTouchMove(0, {20, 12});
         Input::InjectTouchMove(0, {25, 14});
       },
       {"0 Moved at 25,14 moved 10,2"}},
      {[] { Input::InjectTouchMove(0, {25, 14}); }, {"0 Stationary at 25,14 moved 0,0"}},
      {[] { Input::InjectTouchUp(0, {27, 14}); }, {"0 Ended at 27,14 moved 2,0"}},
      {nullptr, {}},
  });
}

TEST(InputTest, TwoFingersAtOnceKeepTheirOwnPhases) {
  ExpectFrames({
      {[] {
         // The ids are neither zero-based nor adjacent, so a touch's index in the list can't be
         // taken for its finger id.
         Input::InjectTouchDown(4, {100, 100});
         Input::InjectTouchDown(7, {900, 300});
       },
       {"4 Began at 100,100 moved 0,0", "7 Began at 900,300 moved 0,0"}},
      {[] { Input::InjectTouchMove(7, {880, 310}); },
       {"4 Stationary at 100,100 moved 0,0", "7 Moved at 880,310 moved -20,10"}},
      {[] {
         Input::InjectTouchUp(4, {100, 100});
         Input::InjectTouchMove(7, {870, 310});
       },
       {"4 Ended at 100,100 moved 0,0", "7 Moved at 870,310 moved -10,0"}},
      {[] { Input::InjectTouch(7, TouchPhase::Canceled, {870, 310}); }, {"7 Canceled at 870,310 moved 0,0"}},
      {nullptr, {}},
  });
}

TEST(InputTest, EventsInjectedTogetherStillShowEveryPhase) {
  ExpectFrames({
      {[] {
         // Four events become three phases over three frames. The landing fills the first alone,
         // the move and the release merge into one Ended with a delta of 10, and the second
         // landing waits until that has been seen.
         Input::InjectTouchDown(1, {50, 50});
         Input::InjectTouchMove(1, {60, 50});
         Input::InjectTouchUp(1, {60, 50});
         Input::InjectTouchDown(1, {200, 200});  // a second tap of the same finger
       },
       {"1 Began at 50,50 moved 0,0"}},
      {nullptr, {"1 Ended at 60,50 moved 10,0"}},
      {nullptr, {"1 Began at 200,200 moved 0,0"}},
      {nullptr, {"1 Stationary at 200,200 moved 0,0"}},
  });
}

TEST(InputTest, OddInjectionsAreIgnoredWithoutHarm) {
  vm::Log::SetEchoToStderr(false);
  vm::LogCapture log;
  vm::Engine engine;
  Input::InjectTouchMove(5, {1, 1});  // never landed
  Input::InjectTouchUp(6, {1, 1});
  Input::InjectTouchDown(-2, {1, 1});  // the UI keeps negative ids for the mouse
  // One finger more than fits. Ids 0 up to kMaxTouches - 1 are taken and the last is refused with
  // a warning. The move and the release of fingers that never landed add no warning, so the count
  // stays at two.
  for (int finger = 0; finger < vm::InputSystem::kMaxTouches + 1; ++finger) Input::InjectTouchDown(finger, {1, 1});
  engine.Step(1.0 / 60);
  vm::Log::SetEchoToStderr(true);
  EXPECT_EQ(Input::touchCount(), vm::InputSystem::kMaxTouches);
  EXPECT_EQ(log.Count(vm::LogLevel::Warning), 2) << "the negative id and the eleventh finger";
  // An index outside the list, below or above, gives a touch with finger id -1 instead of failing.
  EXPECT_EQ(Input::GetTouch(-1).fingerId, -1);
  EXPECT_EQ(Input::GetTouch(vm::InputSystem::kMaxTouches).fingerId, -1);
}

TEST(InputTest, AccelerationAndTheMouseChangeAtTheNextFrame) {
  vm::Engine engine;
  Input::InjectAcceleration({0.1f, -0.9f, 0.2f});
  Input::InjectMousePosition({300, 200});
  Input::InjectMouseButton(0, true);
  EXPECT_EQ(Input::acceleration(), vm::Vector3(0, 0, 0)) << "not before the frame";
  EXPECT_FALSE(Input::GetMouseButton(0));
  engine.Step(1.0 / 60);
  EXPECT_EQ(Input::acceleration(), vm::Vector3(0.1f, -0.9f, 0.2f));
  EXPECT_EQ(Input::mousePosition(), vm::Vector2(300, 200));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  Input::InjectMousePosition({310, 190});
  Input::InjectMouseButton(0, false);
  // Press and release can't both show in one frame, so this frame reports the release and the step
  // after it the new press. That later step gets no mouse movement, so its delta is zero.
  Input::InjectMouseButton(0, true);  // a quick second click waits a frame
  engine.Step(1.0 / 60);
  EXPECT_EQ(Input::mouseDelta(), vm::Vector2(10, -10));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  engine.Step(1.0 / 60);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mouseDelta(), vm::Vector2(0, 0));
}

}  // namespace
