#pragma once
// WindowSettings: the window's size and mode as the settings store remembers them between runs
// ("window.width", "window.height", "window.fullScreen", "window.vsync").

namespace vaultmire {

struct WindowSettings {
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  static constexpr int kMinSide = 320;  // a remembered size smaller than this is not used

  int width = kDefaultWidth;
  int height = kDefaultHeight;
  bool fullScreen = false;
  bool vsync = true;

  static WindowSettings Load();
  void SaveSize() const;
  void SaveFullScreen() const;
};

}  // namespace vaultmire
