// A gamepad playing the real window loop: SDL's virtual game controller, seen by the window as any
// plugged-in pad, is worked from a second thread on a timetable while the window runs the range on
// SDL's offscreen driver. The trace and the closing summary show each mapped input's effect.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "app/CommandLine.h"
#include "app/WindowRunner.h"
#include "tests/app/VirtualPad.h"
#include "tests/engine/io/TempFolder.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using namespace std::chrono_literals;

// The window writes the scene's load to the trace just before its loop starts; a slow machine
// may take seconds to get there.
void WaitForTheScene(const std::string& tracePath) {
  for (int i = 0; i < 400; ++i) {
    std::ifstream in(tracePath);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find("\"event\":\"scene\"") != std::string::npos) return;
    std::this_thread::sleep_for(50ms);
  }
}

// Walks onto the shotgun, looks right, fires, reloads, switches, throws a grenade, aims, pauses.
// Presses last a few frames: the pad is read once a frame, so a shorter one could fall between.
void Play(VirtualPad& pad, const std::string& tracePath) {
  WaitForTheScene(tracePath);
  std::this_thread::sleep_for(500ms);
  pad.Pull(SDL_CONTROLLER_AXIS_LEFTY, -32767, 1600ms);
  pad.Pull(SDL_CONTROLLER_AXIS_RIGHTX, 24000, 1000ms);
  std::this_thread::sleep_for(300ms);
  pad.Pull(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, 300ms);
  std::this_thread::sleep_for(400ms);
  pad.Hold(SDL_CONTROLLER_BUTTON_X, 200ms);
  std::this_thread::sleep_for(2500ms);
  pad.Hold(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 200ms);
  std::this_thread::sleep_for(1200ms);
  pad.Hold(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1000ms);
  std::this_thread::sleep_for(400ms);
  pad.Pull(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, 600ms);
  std::this_thread::sleep_for(300ms);
  pad.Hold(SDL_CONTROLLER_BUTTON_START, 200ms);
}

int RunWindow(const vaultmire::CommandLine& options, std::ostringstream& out) {
#if defined(__SANITIZE_ADDRESS__)
  // Mesa's driver, loaded through SDL's OpenGL window, keeps allocations to the end and is
  // unloaded before the leak check, so they cannot be told apart by name.
  __lsan::ScopedDisabler driverLeaks;
#endif
  return vaultmire::WindowRunner(options).Run(out);
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(GamepadWindow, EveryMappedPadInputAnswersInTheWindow) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // The offscreen driver's window never takes the focus, and SDL holds back pads from windows
  // without it.
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  vm::io_test::TempFolder folder;
  vaultmire::CommandLine options;
  options.scene = VAULTMIRE_TEST_DATA "/app/desktop_range.json";
  options.seconds = 14;
  options.secondsGiven = true;
  options.dataDir = folder.path().string();
  options.tracePath = (folder / "trace.jsonl").string();
  std::ostringstream out;
  std::thread player([&pad, &options] { Play(pad, options.tracePath); });
  const int status = RunWindow(options, out);
  player.join();
  if (out.str().find("no OpenGL 3.3 window") != std::string::npos) GTEST_SKIP() << out.str();
  ASSERT_EQ(status, 0) << out.str();

  std::ifstream in(options.tracePath);
  const std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(Count(trace, "\"event\":\"pickupTaken\",\"kind\":2"), 1) << "the left stick walks onto the shotgun";
  EXPECT_EQ(Count(trace, "\"event\":\"shot\""), 1) << "the right trigger fires";
  EXPECT_EQ(Count(trace, "\"clip\":\"reload"), 1) << "X reloads";
  EXPECT_GE(Count(trace, "\"param\":\"hide\""), 2) << "the reload and the right shoulder's switch";
  EXPECT_EQ(Count(trace, "\"event\":\"grenade\""), 1) << "the left shoulder held throws";
  EXPECT_EQ(Count(trace, "\"event\":\"aim\",\"on\":true"), 1) << "the left trigger aims";
  EXPECT_EQ(Count(trace, "\"event\":\"aim\",\"on\":false"), 1) << "and lets go";
  EXPECT_EQ(Count(trace, "\"event\":\"pause\""), 1) << "Start pauses";
  const std::string summary = out.str();
  const std::size_t yaw = summary.find(", yaw ");
  ASSERT_NE(yaw, std::string::npos) << summary;
  EXPECT_GT(std::atof(summary.c_str() + yaw + 6), 10.0) << "the right stick turns the view right: " << summary;
}

}  // namespace
