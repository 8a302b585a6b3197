/*
 * Runs the game in an SDL window, from testing for a display to the summary after the last frame.
 * RunOrFallBack picks window or headless, Run puts stores, settings and trace around the play, and
 * RunWindow sets up window, engine, input and scene, in that order, before its loop. Each turn
 * takes the events, updates the input mappers, steps the engine, draws, swaps, and sleeps if the
 * swap does not pace the frames. Window events change a few flags that together decide whether the
 * engine is paused.
 */
#include "app/WindowRunner.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <thread>

#include "app/FramePacer.h"
#include "app/HeadlessRunner.h"
#include "app/RunStart.h"
#include "app/RunSummary.h"
#include "app/ScreenPoint.h"
#include "app/SdlAudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Application.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/io/Trace.h"
#include "engine/render-model/Camera.h"
#include "engine/time/Time.h"
#include "game/core/GameLayers.h"
#include "render/Gl.h"
#include "render/Renderer.h"
#include "tests/kit/TestKit.h"

namespace vaultmire {
namespace {

// A variable that is set but empty counts as not set.
bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

// The environment is tested first, then SDL's video is really started, since a variable can name a
// display that does not answer. The offscreen driver needs no display, so it skips the first test.
// `reason` may be null.
bool WindowRunner::DisplayAvailable(std::string* reason) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool offscreen = driver && std::string(driver) == "offscreen";
  if (!offscreen && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
    if (reason) *reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (reason) *reason = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  // Undoes the trial start above; OpenWindow starts video again for itself.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

int WindowRunner::RunOrFallBack(const CommandLine& options, std::ostream& out) {
  std::string reason;
  if (!DisplayAvailable(&reason)) {
    // Said plainly: a headless run of the default length ends in a blink, and looks like nothing ran.
    out << "vaultmire: no display (" << reason << "), so no window: run it from a desktop session, or in a virtual one "
        << "with `xvfb-run -a tools/play`\n"
        << "vaultmire: running headless instead: " << options.seconds << " s of play stepped as fast as it goes "
        << "(--seconds N to change), then a summary\n";
    return HeadlessRunner::Run(options, out);
  }
  int status = 0;
  {
    // The inner block ends the runner's life before SDL_Quit, because its destructor still calls
    // SDL to take down the context and window.
    WindowRunner runner(options);
    status = runner.Run(out);
  }
  SDL_Quit();  // what SDL opened beside the subsystems (its D-Bus connection) goes too
  return status;
}

// Also cleans up after an OpenWindow that stopped half-way, hence the null tests. The screen saver
// is allowed again because ApplySleepTimeout may have turned it off.
WindowRunner::~WindowRunner() {
  renderer_.reset();  // its GL objects go while the context still exists
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_EnableScreenSaver();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

bool WindowRunner::OpenWindow(std::ostream& out) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    out << "vaultmire: " << SDL_GetError() << "\n";
    return false;
  }
  // SDL reads these when it creates the window and context, so they have to be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings_.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Vaultmire", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings_.width,
                             settings_.height, flags);
  // The context is created only if the window exists. It also becomes the current one, which the
  // renderer's Init below depends on.
  if (!window_ || !(context_ = SDL_GL_CreateContext(window_))) {
    out << "vaultmire: no OpenGL 3.3 window: " << SDL_GetError() << "\n";
    return false;
  }
  // A driver that refuses the interval turns vsync off here, so the frame pacer takes over. One
  // that accepts but never waits is found out later, in the loop.
  if (SDL_GL_SetSwapInterval(settings_.vsync ? 1 : 0) != 0) settings_.vsync = false;
  renderer_ = std::make_unique<vm::render::Renderer>();
  if (std::string error; !renderer_->Init(&error)) {
    out << "vaultmire: the renderer cannot start: " << error << "\n";
    return false;
  }
  return true;
}

// Needs the window open, since ApplyScreenSize measures it, and runs before the scene loads, so
// the screen size is already set by then. Failing to open audio is only a warning.
void WindowRunner::Prepare(vm::Engine& engine) {
  std::string error;
  if (auto audio = SdlAudioBackend::Open(&error)) engine.GetOrCreateModule<vm::AudioMixer>().SetBackend(std::move(audio));
  else vm::Log::Warning(error + "; the game plays silent");
  for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
  bindings_ = KeyBindings::Load();
  // This replaces the whole mapper, so lookScale and pixelsPerPoint must be set after it or they
  // would be overwritten.
  keyboardMouse_ = KeyboardMouseMapper(bindings_);
  keyboardMouse_.lookScale = vm::Settings::GetFloat("input.mouseLookScale", 1.0f);
  ApplyScreenSize();
}

int WindowRunner::Run(std::ostream& out) {
  options_.OpenStores();
  settings_ = WindowSettings::Load();
  if (!options_.tracePath.empty()) {
    if (vm::Status opened = vm::Trace::Open(options_.tracePath); !opened) {
      out << "vaultmire: " << opened.error() << "\n";
      return 2;
    }
  }
  // RunWindow has several ways out; closing the trace here covers all of its returns.
  const int status = RunWindow(out);
  vm::Trace::Close();
  return status;
}

int WindowRunner::RunWindow(std::ostream& out) {
  if (!OpenWindow(out)) return 2;
  vm::EngineOptions engineOptions;
  engineOptions.contentRoot = options_.contentDir;
  // Local to this function, so the engine is gone before the destructor takes down the renderer,
  // context and window.
  vm::Engine engine(engineOptions);
  GameLayers::Register(engine);
  Prepare(engine);
  TestKit::RegisterForScene(engine.scenes(), options_.scene);
  if (vm::Status loaded = engine.scenes().LoadSceneNow(options_.scene); !loaded) {
    out << "vaultmire: " << loaded.error() << "\n";
    return 2;
  }
  RunStart::Apply(engine, options_);
  using Clock = std::chrono::steady_clock;
  // The clocks start after the load, so loading time counts neither as the first step nor toward
  // --seconds.
  auto last = Clock::now();
  const auto start = last;
  while (PollEvents(engine) && !engine.quitRequested()) {
    const auto now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - last).count();
    last = now;
    // Without --seconds the window stays until it is closed or the game quits; the default length
    // is not applied here.
    if (options_.secondsGiven && std::chrono::duration<double>(now - start).count() >= options_.seconds) break;
    keyboardMouse_.Update(engine.scene());
    // Released, the system pointer shows again (a panel's buttons want it).
    SDL_SetRelativeMouseMode(keyboardMouse_.captured() ? SDL_TRUE : SDL_FALSE);
    gamepad_.Update(engine.scene(), static_cast<float>(elapsed));
    engine.Step(elapsed);
    ApplySleepTimeout();
    DrawFrame(engine, vm::Application::screenWidth(), vm::Application::screenHeight());
    SDL_GL_SwapWindow(window_);
    // Counts the swap but not the sleep below. When vsync waits, the swap stretches this to about
    // the display's refresh, some 16.7 ms at 60 Hz; 60 frames in a row under 2 ms mean it does not
    // wait.
    const double work = std::chrono::duration<double>(Clock::now() - now).count();
    if (settings_.vsync && !vsyncWatch_.Observe(work)) {
      settings_.vsync = false;  // for this run only: the stored choice stays
      vm::Log::Info("vsync does not wait for the display here; frames are paced by the target frame rate");
    }
    // Reads the vsync flag after the check above, so the very frame that gives vsync up is already
    // paced.
    const double wait = FramePacer::WaitSeconds(vm::Time::targetFrameRate(), settings_.vsync, work);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  keyboardMouse_.ReleaseAll();
  RunSummary::Print(out, "Vaultmire window run", engine, std::chrono::duration<double>(Clock::now() - start).count());
  return 0;
}

// Framebuffer 0 is the window's back buffer; the picture shows only once the caller swaps.
void WindowRunner::DrawFrame(vm::Engine& engine, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  renderer_->SetFrameStatsShown(frameStatsShown_);
  renderer_->DrawFrame(engine, width, height);
}

// Empties the queue before the frame is stepped. The switch handles the window's own concerns and
// does not use an event up: a key press goes to OnKey and then on to the mappers. SDL_QUIT returns
// at once and leaves the rest unread.
bool WindowRunner::PollEvents(vm::Engine& engine) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT: return false;
      case SDL_WINDOWEVENT: OnWindowEvent(event.window, engine); break;
      case SDL_CONTROLLERDEVICEADDED: OpenController(event.cdevice.which); break;
      case SDL_KEYDOWN: OnKey(event.key); break;
      default: break;
    }
    // Finger events end here, so the other two mappers do not see them.
    if (touch_.Handle(event)) continue;
    keyboardMouse_.Handle(event, engine.scene());
    gamepad_.Handle(event, engine.scene());
  }
  return true;
}

void WindowRunner::OnWindowEvent(const SDL_WindowEvent& e, vm::Engine& engine) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      ApplyScreenSize();
      // Only a windowed size is stored; the full-screen size would otherwise replace the one to go
      // back to.
      if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)) {
        SDL_GetWindowSize(window_, &settings_.width, &settings_.height);
        settings_.SaveSize();
      }
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: ApplyScreenSize(); break;  // another display's pixel density
    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
    default: return;
  }
  // Both flags are needed. Switching away may send focus lost, then minimised; on return, restored
  // clears one flag, but the game stays paused until focus is gained too.
  SetAppPaused(engine, !focused_ || minimised_);
}

// Lost or regained foreground is heard once, whichever of focus and minimising caused it.
void WindowRunner::SetAppPaused(vm::Engine& engine, bool paused) {
  if (paused == appPaused_) return;
  appPaused_ = paused;
  if (paused) {
    // Held controls would otherwise stay down while the player is away.
    keyboardMouse_.ReleaseAll();
    touch_.CancelAll();
    gamepad_.ReleaseAll();
  }
  // Told after the controls are let go, so the releases come before the pause.
  engine.SetAppPaused(paused);
}

void WindowRunner::OnKey(const SDL_KeyboardEvent& e) {
  // Holding the key down sends repeats, which would flip the mode back and forth.
  if (e.repeat) return;
  const bool altEnter = (e.keysym.sym == SDLK_RETURN || e.keysym.sym == SDLK_KP_ENTER) && (e.keysym.mod & KMOD_ALT);
  // One condition for both ways, so a press that matches both still toggles once.
  if (altEnter || e.keysym.sym == bindings_.KeyOf(KeyAction::FullScreen)) ToggleFullScreen();
  if (e.keysym.sym == bindings_.KeyOf(KeyAction::FrameStats)) frameStatsShown_ = !frameStatsShown_;
}

void WindowRunner::ToggleFullScreen() {
  settings_.fullScreen = !settings_.fullScreen;
  // The desktop kind of full screen covers the display at its present resolution. A size that
  // changes comes back as a window event, which updates the engine's screen.
  SDL_SetWindowFullscreen(window_, settings_.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  settings_.SaveFullScreen();
}

// -1 keeps the screen awake while the game runs; anything else leaves it to the system.
void WindowRunner::ApplySleepTimeout() {
  const int wanted = vm::Time::sleepTimeout();
  // Asked each frame, but SDL is called only when the value has changed.
  if (wanted == appliedSleepTimeout_) return;
  appliedSleepTimeout_ = wanted;
  if (wanted == vm::Time::kNeverSleep) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

// The engine's screen and the GL viewport are the drawable's pixels, which a high-DPI window has
// more of than points; the mouse arrives in points.
void WindowRunner::ApplyScreenSize() {
  int width = 0, height = 0, pointsWide = 0, pointsHigh = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
  // A window of 1280 by 720 points at double density sets a screen of 2560 by 1440. An empty
  // drawable is passed over, so the last usable size stays.
  if (width > 0 && height > 0) vm::Application::SetScreen(width, height, vm::Application::screenDpi());
  keyboardMouse_.pixelsPerPoint = PixelsPerPoint(pointsWide, pointsHigh, width, height);
}

// `index` is SDL's device index, which both the start-up loop and the device-added event supply.
// Joysticks SDL has no controller mapping for are skipped.
void WindowRunner::OpenController(int index) {
  if (SDL_IsGameController(index)) SDL_GameControllerOpen(index);
}

}  // namespace vaultmire
