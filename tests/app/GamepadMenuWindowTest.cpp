// A gamepad working the menu in the real window loop, with SDL's virtual game controller on SDL's
// offscreen driver: the stick and the d-pad move the focus, A clicks, Start pauses in the practice
// arena, and the pause panel's Menu and the menu's Exit close the round.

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
#include "tests/engine/io/TempFolder.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using namespace std::chrono_literals;

class VirtualPad {
 public:
  VirtualPad() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index >= 0) joystick_ = SDL_JoystickOpen(index);
  }
  ~VirtualPad() {
    if (joystick_) {
      SDL_JoystickClose(joystick_);
      SDL_JoystickDetachVirtual(0);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_Quit();
  }
  bool ok() const { return joystick_ != nullptr; }
  void Axis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }
  void Button(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(joystick_, button, down); }
  void Hold(SDL_GameControllerButton button, std::chrono::milliseconds time) {
    Button(button, true);
    std::this_thread::sleep_for(time);
    Button(button, false);
  }
  void Pull(SDL_GameControllerAxis axis, Sint16 value, std::chrono::milliseconds time) {
    Axis(axis, value);
    std::this_thread::sleep_for(time);
    Axis(axis, 0);
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

// Waits until the trace holds `count` lines with `needle`; a loaded machine may lag far behind.
void WaitFor(const std::string& tracePath, const std::string& needle, int count) {
  for (int i = 0; i < 600; ++i) {
    std::ifstream in(tracePath);
    int seen = 0;
    for (std::string line; std::getline(in, line);) seen += line.find(needle) != std::string::npos;
    if (seen >= count) return;
    std::this_thread::sleep_for(50ms);
  }
}

// Down twice (Play, then Practice), A; Start; the d-pad down to Menu, A; down four times to Exit, A.
void Play(VirtualPad& pad, const std::string& tracePath) {
  WaitFor(tracePath, "\"event\":\"splash\"", 1);
  std::this_thread::sleep_for(300ms);
  for (int i = 0; i < 2; ++i) {
    pad.Pull(SDL_CONTROLLER_AXIS_LEFTY, 32767, 200ms);
    std::this_thread::sleep_for(200ms);
  }
  pad.Hold(SDL_CONTROLLER_BUTTON_A, 200ms);
  WaitFor(tracePath, "\"name\":\"practice\"", 1);
  std::this_thread::sleep_for(1000ms);
  pad.Hold(SDL_CONTROLLER_BUTTON_START, 200ms);
  WaitFor(tracePath, "\"event\":\"pause\"", 1);
  pad.Hold(SDL_CONTROLLER_BUTTON_DPAD_DOWN, 200ms);
  std::this_thread::sleep_for(200ms);
  pad.Hold(SDL_CONTROLLER_BUTTON_A, 200ms);
  WaitFor(tracePath, "mainButtonsShown", 2);
  std::this_thread::sleep_for(300ms);
  for (int i = 0; i < 4; ++i) {
    pad.Hold(SDL_CONTROLLER_BUTTON_DPAD_DOWN, 150ms);
    std::this_thread::sleep_for(150ms);
  }
  pad.Hold(SDL_CONTROLLER_BUTTON_A, 200ms);
}

int RunWindow(const vaultmire::CommandLine& options, std::ostringstream& out) {
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler driverLeaks;  // Mesa's driver, as in the other window tests
#endif
  return vaultmire::WindowRunner(options).Run(out);
}

TEST(GamepadMenuWindow, ThePadLeadsFromTheMenuToThePracticeArenaAndBack) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  vm::io_test::TempFolder folder;
  vaultmire::CommandLine options;
  options.scene = vaultmire::CommandLine::kWindowScene;
  options.seconds = 40;  // Exit should close it well before
  options.secondsGiven = true;
  options.dataDir = folder.path().string();
  options.tracePath = (folder / "trace.jsonl").string();
  std::ostringstream out;
  std::thread player([&pad, &options] { Play(pad, options.tracePath); });
  const auto started = std::chrono::steady_clock::now();
  const int status = RunWindow(options, out);
  const double ran = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  player.join();
  if (out.str().find("no OpenGL 3.3 window") != std::string::npos) GTEST_SKIP() << out.str();
  ASSERT_EQ(status, 0) << out.str();

  std::ifstream in(options.tracePath);
  std::string scenes;
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find("\"event\":\"scene\",\"name\":\"");
    if (at != std::string::npos) scenes += line.substr(at + 24, line.find('"', at + 24) - at - 24) + " ";
  }
  EXPECT_EQ(scenes, "MAIN practice MAIN ");
  EXPECT_LT(ran, 35) << "Exit closed the window";
}

}  // namespace
