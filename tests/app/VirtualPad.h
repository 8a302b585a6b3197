// SDL's virtual game controller, seen by the window as any plugged-in pad, for tests that play
// the real window loop with a gamepad.
#pragma once

#include <SDL2/SDL.h>

#include <chrono>
#include <thread>

// Test ok() after construction: joystick_ stays null if SDL's controller subsystem, the attach or
// the open fails. The destructor ends in SDL_Quit, so nothing else may still be using SDL when the
// pad goes.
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
  // Sleeps on the calling thread between press and release, so the loop under test must poll SDL
  // on another thread, and the time must span at least one of its polls or the press goes unseen.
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
