#pragma once
// WindowRunner: the desktop game. An SDL2 window (resizable; F11 or Alt+Enter toggles full screen,
// F3 the frame-time overlay; its size remembered in the settings store) with an OpenGL 3.3 core context and vsync, the engine
// stepped with real elapsed time (the engine keeps its own fixed step), targetFrameRate honoured
// when vsync is off, the sleep-timeout setting applied, and focus loss or minimising delivered as
// the app-pause event. Mouse, keyboard, touch and gamepads go through their mappers.

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

#include <iosfwd>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/GamepadMapper.h"
#include "app/KeyboardMouseMapper.h"
#include "app/TouchMapper.h"
#include "app/VsyncWatch.h"
#include "app/WindowSettings.h"
#include "render/Renderer.h"

namespace vm {
class Engine;
}

namespace vaultmire {

class WindowRunner {
 public:
  // Whether a window can open here; when not, why, in a few words.
  static bool DisplayAvailable(std::string* reason);
  // The window, or (no display) one line saying so and the headless runner. 0 on a clean exit,
  // 2 on a scene that does not load or bad arguments.
  static int RunOrFallBack(const CommandLine& options, std::ostream& out);

  explicit WindowRunner(const CommandLine& options) : options_(options) {}
  ~WindowRunner();
  WindowRunner(const WindowRunner&) = delete;
  WindowRunner& operator=(const WindowRunner&) = delete;

  int Run(std::ostream& out);

  // Draws one frame into the window through the renderer.
  void DrawFrame(vm::Engine& engine, int width, int height);
  // The window's own keys: full screen (F11, Alt+Enter) and the frame-time overlay (F3).
  void OnKey(const SDL_KeyboardEvent& e);
  bool frameStatsShown() const { return frameStatsShown_; }

 private:
  int RunWindow(std::ostream& out);
  bool OpenWindow(std::ostream& out);
  void Prepare(vm::Engine& engine);
  bool PollEvents(vm::Engine& engine);  // false once the window is closed
  void OnWindowEvent(const SDL_WindowEvent& e, vm::Engine& engine);
  void ToggleFullScreen();
  void SetAppPaused(vm::Engine& engine, bool paused);
  void ApplySleepTimeout();
  void ApplyScreenSize();
  void OpenController(int index);

  CommandLine options_;
  WindowSettings settings_;
  VsyncWatch vsyncWatch_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<vm::render::Renderer> renderer_;
  KeyBindings bindings_;
  KeyboardMouseMapper keyboardMouse_;
  TouchMapper touch_;
  GamepadMapper gamepad_;
  bool focused_ = true;
  bool minimised_ = false;
  bool appPaused_ = false;
  bool frameStatsShown_ = false;
  int appliedSleepTimeout_ = 0;
};

}  // namespace vaultmire
