#pragma once
// Screen: the size the game draws at, in pixels, and its density. Read from Application, which the
// platform layer (or --screen in headless runs) sets.

namespace vm {

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
};

}  // namespace vm
