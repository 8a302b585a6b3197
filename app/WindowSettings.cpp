/*
 * Reads the window's size and mode from the settings store in one call, and writes size and full
 * screen back separately, so saving one leaves the other's stored value alone.
 */
#include "app/WindowSettings.h"

#include "engine/io/Settings.h"

namespace vaultmire {

WindowSettings WindowSettings::Load() {
  WindowSettings s;
  const int width = vm::Settings::GetInt("window.width", kDefaultWidth);
  const int height = vm::Settings::GetInt("window.height", kDefaultHeight);
  // Both sides must pass or neither is used: a stored 1920 by 200 gives 1280 by 720.
  if (width >= kMinSide && height >= kMinSide) {
    s.width = width;
    s.height = height;
  }
  s.fullScreen = vm::Settings::GetInt("window.fullScreen", 0) != 0;
  s.vsync = vm::Settings::GetInt("window.vsync", 1) != 0;
  return s;
}

void WindowSettings::SaveSize() const {
  vm::Settings::SetInt("window.width", width);
  vm::Settings::SetInt("window.height", height);
}

void WindowSettings::SaveFullScreen() const { vm::Settings::SetInt("window.fullScreen", fullScreen ? 1 : 0); }

}  // namespace vaultmire
