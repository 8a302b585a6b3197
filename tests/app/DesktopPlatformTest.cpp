// The desktop pieces that need no display: the audio device through SDL's dummy driver, the frame
// cap, the key bindings in the settings store, and the fallback to the headless runner.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/FramePacer.h"
#include "app/VsyncWatch.h"
#include "app/KeyBindings.h"
#include "app/SdlAudioBackend.h"
#include "app/WindowRunner.h"
#include "app/WindowSettings.h"
#include "engine/io/Settings.h"
#include "tests/app/RunProgram.h"
#include "tests/engine/io/TempFolder.h"

namespace {

using vaultmire::KeyAction;
using vaultmire::KeyBindings;

TEST(SdlAudioBackend, MixesItsVoicesInTheDeviceCallback) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  std::unique_ptr<vaultmire::SdlAudioBackend> backend = vaultmire::SdlAudioBackend::Open(&error);
  ASSERT_TRUE(backend) << error;
  auto clip = std::make_shared<vm::AudioClip>();
  clip->name = "tone";
  clip->sampleRate = backend->outputRate();
  clip->channels = 1;
  clip->samples.assign(static_cast<std::size_t>(backend->outputRate()) / 20, 0.5f);  // 50 ms
  vm::VoiceStart start;
  start.id = vm::VoiceId{1};
  start.clip = clip;
  backend->StartVoice(start);
  EXPECT_EQ(backend->mixer().activeVoiceCount(), 1);
  // The dummy device pulls buffers at the real rate: the voice plays out by itself.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (backend->mixer().activeVoiceCount() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(backend->mixer().activeVoiceCount(), 0);
  EXPECT_GE(backend->framesMixed(), static_cast<long long>(clip->frameCount()));
}

TEST(SdlAudioBackend, NoDeviceGivesAReasonInsteadOfABackend) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string error;
  EXPECT_FALSE(vaultmire::SdlAudioBackend::Open(&error));
  EXPECT_FALSE(error.empty());
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(FramePacer, CapsOnlyWithoutVsyncAndAPositiveTarget) {
  struct Case {
    int target;
    bool vsync;
    double work, wait;
  };
  for (const Case c : {Case{30, true, 0.001, 0}, Case{-1, false, 0.001, 0}, Case{0, false, 0.001, 0},
                       Case{50, false, 0.005, 0.015}, Case{50, false, 0.03, 0}}) {
    EXPECT_NEAR(vaultmire::FramePacer::WaitSeconds(c.target, c.vsync, c.work), c.wait, 1e-9)
        << c.target << " fps, vsync " << c.vsync << ", work " << c.work;
  }
}

TEST(VsyncWatch, ASwapThatNeverWaitsIsFoundOutButHitchesAndRealRefreshesAreNot) {
  vaultmire::VsyncWatch spinning;
  for (int i = 1; i < vaultmire::VsyncWatch::kFramesToDecide; ++i) EXPECT_TRUE(spinning.Observe(0.0007));
  EXPECT_FALSE(spinning.Observe(0.0007)) << "sixty frames at 1400 fps";
  EXPECT_FALSE(spinning.Observe(0.016)) << "and it stays decided";

  vaultmire::VsyncWatch fast;  // a 360 Hz display really waiting, with a slow frame among fast ones
  for (int i = 0; i < 500; ++i) EXPECT_TRUE(fast.Observe(i % 50 == 49 ? 0.0009 : 1.0 / 360));
  vaultmire::VsyncWatch interrupted;
  for (int i = 0; i < 500; ++i) EXPECT_TRUE(interrupted.Observe(i % 40 == 39 ? 0.02 : 0.0007));
}

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() { vm::Settings::Open(data / "settings.json"); }
  ~StoreTest() override { vm::Settings::Close(); }
  vm::io_test::TempFolder data;
};

TEST_F(StoreTest, KeyBindingsComeFromTheStoreAndBadNamesFallBackToTheDefaults) {
  vm::Settings::SetString("input.key.reload", "F");
  vm::Settings::SetString("input.key.grenade", "NoSuchKey");
  const KeyBindings bindings = KeyBindings::Load();
  EXPECT_EQ(bindings.ActionOf(SDLK_f), KeyAction::Reload);
  EXPECT_FALSE(bindings.ActionOf(SDLK_r)) << "the old key no longer reloads";
  EXPECT_EQ(bindings.KeyOf(KeyAction::Grenade), SDLK_g);
  EXPECT_EQ(vm::Settings::GetString("input.key.grenade"), "G") << "the default written back";
  EXPECT_EQ(vm::Settings::GetString("input.key.moveForward"), "W");
}

TEST_F(StoreTest, TheWindowRemembersItsSizeButNotATinyOne) {
  vaultmire::WindowSettings s = vaultmire::WindowSettings::Load();
  EXPECT_EQ(s.width, vaultmire::WindowSettings::kDefaultWidth);
  s.width = 1600;
  s.height = 900;
  s.SaveSize();
  EXPECT_EQ(vaultmire::WindowSettings::Load().width, 1600);
  EXPECT_EQ(vaultmire::WindowSettings::Load().height, 900);
  vm::Settings::SetInt("window.height", 10);
  EXPECT_EQ(vaultmire::WindowSettings::Load().height, vaultmire::WindowSettings::kDefaultHeight);
}

TEST(WindowRunner, WithoutADisplayItSaysSoOnceAndRunsHeadless) {
  vm::io_test::TempFolder data;
  const apptest::RunResult run = apptest::Launch(
      "env -u DISPLAY -u WAYLAND_DISPLAY " VAULTMIRE_APP,
      "--scene demo --seconds 1 --data-dir " + data.path().string());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.rfind("vaultmire: no display (", 0), 0u) << run.output;
  EXPECT_NE(run.output.find("xvfb-run -a tools/play"), std::string::npos) << "how to get a window: " << run.output;
  EXPECT_NE(run.output.find("running headless instead: 1 s"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("frames:     60"), std::string::npos) << run.output;
  const apptest::RunResult bad = apptest::Launch("env -u DISPLAY -u WAYLAND_DISPLAY " VAULTMIRE_APP,
                                                 "--scene no-such-scene --data-dir " + data.path().string());
  EXPECT_EQ(bad.status, 2) << bad.output;
}

// Mesa's driver, loaded through SDL's OpenGL window, keeps allocations to the end and is unloaded
// before the leak check, so a sanitized window run checks everything but leaks.
#if defined(__SANITIZE_ADDRESS__)
#define VM_WINDOW_LEAK_OPTIONS "ASAN_OPTIONS=detect_leaks=0 "
#else
#define VM_WINDOW_LEAK_OPTIONS ""
#endif

// The real window loop, input, audio and renderer on SDL's offscreen video driver: it plays the
// practice arena for a second of real time and closes cleanly, having written its key bindings.
TEST(WindowRunner, ThePracticeArenaPlaysInAWindowOnTheOffscreenDriver) {
  vm::io_test::TempFolder data;
  const apptest::RunResult run = apptest::Launch(
      "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " VM_WINDOW_LEAK_OPTIONS VAULTMIRE_APP,
      "--scene practice --seconds 1 --data-dir " + data.path().string());
  // Like the capture tests: only a machine that can make no OpenGL context at all is excused.
  if (run.output.find("no OpenGL 3.3 window") != std::string::npos) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("no display"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("renderer cannot start"), std::string::npos) << run.output;
  vm::Settings::Open(data / "settings.json");
  EXPECT_TRUE(vm::Settings::HasKey("input.key.reload")) << "the bindings a player can change";
  vm::Settings::Close();
}

// --autopilot plays in the window as it does headless: watching it is the quickest look at the game.
TEST(WindowRunner, TheAutopilotPlaysInTheWindowToo) {
  vm::io_test::TempFolder data;
  const std::string trace = (data / "trace.jsonl").string();
  const apptest::RunResult run = apptest::Launch(
      "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " VM_WINDOW_LEAK_OPTIONS VAULTMIRE_APP,
      "--scene practice --seconds 2 --autopilot --trace " + trace + " --data-dir " + data.path().string());
  if (run.output.find("no OpenGL 3.3 window") != std::string::npos) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(trace);
  const std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(lines.find("\"event\":\"autopilot\""), std::string::npos) << "the bot found the player";
  EXPECT_NE(lines.find("\"event\":\"autopilotState\""), std::string::npos) << "and played";
}

TEST(WindowRunner, F3TogglesTheFrameTimeOverlayOncePerPress) {
  vaultmire::WindowRunner runner{vaultmire::CommandLine{}};
  SDL_KeyboardEvent key{};
  key.type = SDL_KEYDOWN;
  key.keysym.sym = SDLK_F3;
  runner.OnKey(key);
  EXPECT_TRUE(runner.frameStatsShown());
  key.repeat = 1;  // held down: no flicker
  runner.OnKey(key);
  EXPECT_TRUE(runner.frameStatsShown());
  key.repeat = 0;
  runner.OnKey(key);
  EXPECT_FALSE(runner.frameStatsShown());
  key.keysym.sym = SDLK_F4;
  runner.OnKey(key);
  EXPECT_FALSE(runner.frameStatsShown());
}

}  // namespace
