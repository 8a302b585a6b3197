/*
 * Builds an engine with a canvas of touch controls for tests to drive. The constructor creates the
 * controls, ties their events to counters and steps one frame, so a test body starts with a HUD
 * that has already run. Tests then make SDL events with the static helpers, advance time with
 * Frame, and read the counters, the knob's offset or the virtual axes.
 */
#pragma once
// A 1280x720 HUD built in code with the level interface's control names: the look pad over the
// right half, the fire, aim, reload, switch, grenade and pause buttons, the scope slider, and the
// movement stick (a real knob, its rest centre at 200,190, reaching 100 reference pixels) with its
// two axes. Counts clicks and look-pad movement.

#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchPad.h"
#include "game/player/MovementStick.h"
#include "tests/engine/ui/UiScene.h"

namespace apptest {

struct Clicks {
  int count = 0;
  void On() { ++count; }
};

struct PadMoves {
  vm::Vector2 total{0, 0};
  void On(vm::Vector2 d) { total += d; }
};

class HudFixture : public ::testing::Test {
 protected:
  HudFixture() {
    vm::SceneObject& canvas = vmtest::AddCanvas(engine, "Canvas");
    canvasComponent = canvas.GetComponent<vm::Canvas>();
    // The anchors run from half to full width and over the full height, so with no added size the
    // pad covers x from 640 to 1280.
    pad = vmtest::AddRect(canvas, "Touchpad0", {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}).AddComponent<vm::TouchPad>();
    pad->ignoreControls = true;
    pad->moved.Subscribe(vm::Event<vm::Vector2>::Handler::Bind<&PadMoves::On>(padMoves));
    AddButton(canvas, "FireRight", 1100, 100);
    // Starts inactive, so a test that wants the left fire button must switch it on first.
    AddButton(canvas, "FireLeft", 100, 400).object().SetActive(false);
    float y = 150;
    // y grows before each use, so the four buttons sit at 240, 330, 420 and 510.
    for (const char* name : {"AKZoom", "ReloadButton", "NextWep", "Grenade"}) AddButton(canvas, name, 1100, y += 90);
    AddButton(canvas, "PauseButton", 600, 650);
    scope = vmtest::AddRect(canvas, "Zoom_Slider", vmtest::At(1200, 300, 40, 300)).AddComponent<vm::Slider>();
    scope->minValue = 1;
    scope->maxValue = 4;
    // The range is set first, so 1 is already a valid value, and no change event is sent during
    // setup.
    scope->SetValueWithoutNotify(1);
    AddStick(canvas);
    vm::VirtualInput::RegisterAxis("Horizontal");
    vm::VirtualInput::RegisterAxis("Vertical");
    Frame();
  }

  void AddStick(vm::SceneObject& canvas) {
    // A 260-unit square at 70,60 has its centre at 70 + 130 = 200 and 60 + 130 = 190, where the
    // knob rests.
    vm::SceneObject& base = vmtest::AddRect(canvas, "MovementStick", vmtest::At(70, 60, 260, 260));
    vm::SceneObject& knob = vmtest::AddRect(base, "Knob", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 150}, {0, 0}});
    knob.AddComponent<vm::Image>();
    stick = knob.AddComponent<vaultmire::MovementStick>();
  }
  // The knob's anchored position: its offset from rest, in reference pixels.
  vm::Vector2 Knob() const { return stick->object().GetComponent<vm::RectTransform>()->anchoredPosition; }
  vm::Vector2 Axes() const { return {vm::VirtualInput::GetAxis("Horizontal"), vm::VirtualInput::GetAxis("Vertical")}; }

  vm::Button& AddButton(vm::SceneObject& canvas, const char* name, float x, float y) {
    vm::Button* b = vmtest::AddRect(canvas, name, vmtest::At(x, y, 60, 60)).AddComponent<vm::Button>();
    // Indexing creates the counter at zero, and the handler keeps pointing to it. This relies on
    // std::map, whose elements stay put when later buttons are added; a container that moves its
    // elements would leave handlers dangling.
    b->clicked.Subscribe(vm::Event<>::Handler::Bind<&Clicks::On>(clicks[name]));
    buttons[name] = b;
    return *b;
  }

  void Frame(int n = 1) {
    // Steps are fixed at 1/60 s, so Frame(60) is one second of engine time whatever the machine's
    // speed.
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
  }

  // SDL marks mouse events it makes from touches with SDL_TOUCH_MOUSEID in which; pass that to
  // imitate one. The default 0 stands for an ordinary mouse.
  static SDL_Event MouseButton(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;  // window pixels, y down
    e.button.which = which;
    return e;
  }
  // Position and relative movement are independent here: neither is worked out from the other, so
  // the caller must keep them consistent.
  static SDL_Event MouseMotion(int x, int y, int xrel, int yrel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    return e;
  }
  // Only the key code is filled in. The scancode, modifiers and repeat count stay zero.
  static SDL_Event Key(bool down, SDL_Keycode key) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
  }

  // Declared before the engine on purpose: members are built in order and destroyed in reverse, so
  // the screen size is in place before the engine exists and until after it is gone.
  vmtest::ScopedScreen screen{1280, 720};
  vm::Engine engine;
  vm::Canvas* canvasComponent = nullptr;
  vm::TouchPad* pad = nullptr;
  vaultmire::MovementStick* stick = nullptr;
  vm::Slider* scope = nullptr;
  std::map<std::string, vm::Button*> buttons;
  std::map<std::string, Clicks> clicks;
  PadMoves padMoves;
};

}  // namespace apptest
