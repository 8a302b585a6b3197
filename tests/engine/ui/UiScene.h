/*
 * Helpers that build small UI scenes in code. A test sets the screen with ScopedScreen, makes a
 * canvas, then hangs rectangles under it, with At giving plain corner-and-size placement. RectNear
 * and PrintTo serve the checks, comparing rectangles with a tolerance and printing them readably.
 */
#pragma once
// Small UI scenes built in code for the tests: a screen of a chosen size (restored afterwards),
// canvases and rectangles placed by their RectTransform fields.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace vmtest {

// Must outlive whatever relies on the chosen size, so declare it before the engine. It is not
// copyable, because a copy would restore the screen a second time.
class ScopedScreen {
 public:
  ScopedScreen(int width, int height)
      : saved_{vm::Application::screenWidth(), vm::Application::screenHeight(), vm::Application::screenDpi()} {
    vm::Application::SetScreen(width, height, saved_.dpi);
  }
  ~ScopedScreen() { vm::Application::SetScreen(saved_.width, saved_.height, saved_.dpi); }
  ScopedScreen(const ScopedScreen&) = delete;
  ScopedScreen& operator=(const ScopedScreen&) = delete;

 private:
  vm::ScreenSize saved_;
};

// The defaults give a 100 by 100 rectangle centred in its parent.
struct Placement {
  vm::Vector2 anchorMin{0.5f, 0.5f};
  vm::Vector2 anchorMax{0.5f, 0.5f};
  vm::Vector2 pivot{0.5f, 0.5f};
  vm::Vector2 sizeDelta{100, 100};
  vm::Vector2 anchoredPosition{0, 0};
};

inline vm::SceneObject& AddCanvas(vm::Engine& engine, const char* name, int sortingOrder = 0) {
  vm::SceneObject& o = engine.scene().CreateObject(name);
  o.AddComponent<vm::Canvas>()->sortingOrder = sortingOrder;
  return o;
}

inline vm::SceneObject& AddRect(vm::SceneObject& parent, const char* name, const Placement& p) {
  vm::SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
  auto* rt = o.AddComponent<vm::RectTransform>();
  rt->anchorMin = p.anchorMin;
  rt->anchorMax = p.anchorMax;
  rt->pivot = p.pivot;
  rt->sizeDelta = p.sizeDelta;
  rt->anchoredPosition = p.anchoredPosition;
  return o;
}

// A rectangle of the given size whose bottom-left corner sits at (x, y) of a parent's area.
inline Placement At(float x, float y, float width, float height) {
  // With both anchors on one point sizeDelta is the size itself: At(440, 300, 400, 40) spans x
  // 440..840 and y 300..340.
  return Placement{{0, 0}, {0, 0}, {0, 0}, {width, height}, {x, y}};
}

inline ::testing::AssertionResult RectNear(const vm::Rect& actual, const vm::Rect& expected) {
  // Scaling and anchoring work in floats, so exact equality would be too strict.
  const float tolerance = 1e-3f;
  if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
      std::fabs(actual.width - expected.width) <= tolerance && std::fabs(actual.height - expected.height) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not "
                                       << ::testing::PrintToString(expected);
}

}  // namespace vmtest

namespace vm {
// GoogleTest finds PrintTo through the argument's namespace, so it has to live in vm beside Rect.
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{x " << r.x << ", y " << r.y << ", w " << r.width << ", h " << r.height << "}";
}
}  // namespace vm
