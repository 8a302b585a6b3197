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
#include "tests/app/VirtualPad.h"
#include "tests/engine/io/TempFolder.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using namespace std::chrono_literals;

// A frame may last longer than a quick press, and the pad is read once a frame: every input is held
// until the trace shows what it did, then let go.
class PadPlayer {
 public:
  PadPlayer(VirtualPad& pad, std::string tracePath) : pad_(pad), trace_(std::move(tracePath)) {}

  void Button(SDL_GameControllerButton button, const std::string& needle) {
    const int before = Count(needle);
    pad_.Button(button, true);
    WaitFor(needle, before + 1);
    pad_.Button(button, false);
    std::this_thread::sleep_for(150ms);
  }
  void StickDown() {
    const int before = Count(kFocus);
    pad_.Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    WaitFor(kFocus, before + 1);
    pad_.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    std::this_thread::sleep_for(150ms);
  }
  int Count(const std::string& needle) const {
    std::ifstream in(trace_);
    int seen = 0;
    for (std::string line; std::getline(in, line);) seen += line.find(needle) != std::string::npos;
    return seen;
  }
  // A loaded machine may lag far behind.
  void WaitFor(const std::string& needle, int count) const {
    for (int i = 0; i < 600 && Count(needle) < count; ++i) std::this_thread::sleep_for(50ms);
  }

  static constexpr const char* kFocus = "\"event\":\"focus\"";

 private:
  VirtualPad& pad_;
  std::string trace_;
};

// The stick shows the focus on Play, the d-pad moves it to Practice, A; Start; the d-pad to Menu,
// A; the d-pad down to Exit, A.
void Play(VirtualPad& pad, const std::string& tracePath) {
  PadPlayer player(pad, tracePath);
  player.WaitFor("\"event\":\"splash\"", 1);
  player.StickDown();
  player.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadPlayer::kFocus);
  player.Button(SDL_CONTROLLER_BUTTON_A, "\"name\":\"practice\"");
  std::this_thread::sleep_for(500ms);
  player.Button(SDL_CONTROLLER_BUTTON_START, "\"event\":\"pause\"");
  player.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadPlayer::kFocus);
  player.Button(SDL_CONTROLLER_BUTTON_A, "\"name\":\"MAIN\"");
  player.WaitFor("mainButtonsShown", 2);
  player.StickDown();
  for (int i = 0; i < 3; ++i) player.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadPlayer::kFocus);
  player.WaitFor("\"button\":\"Exit\"", 1);
  // Exit: held down, it is seen whenever the next frame reads the pad, and the window closes.
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  std::this_thread::sleep_for(5000ms);
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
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
  options.seconds = 120;  // Exit should close it well before, even on a loaded machine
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
  std::string scenes, steps;  // steps: what the pad did, to tell which one went astray
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"event\":\"focus\"") != std::string::npos || line.find("\"event\":\"scene\"") != std::string::npos ||
        line.find("\"event\":\"pause\"") != std::string::npos)
      steps += line + "\n";
    const std::size_t at = line.find("\"event\":\"scene\",\"name\":\"");
    if (at != std::string::npos) scenes += line.substr(at + 24, line.find('"', at + 24) - at - 24) + " ";
  }
  EXPECT_EQ(scenes, "MAIN practice MAIN ") << steps;
  EXPECT_LT(ran, 110) << "Exit closed the window\n" << steps;
}

}  // namespace
