#pragma once
// Framebuffer: a colour and depth target of a fixed size to draw into without a window, and the
// read-back of what was drawn.

#include <cstdint>
#include <vector>

#include "render/GlObject.h"

namespace vm::render {

class Framebuffer {
 public:
  Framebuffer() = default;
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;

  // Needs a current context; remakes the targets when the size changes. False when incomplete.
  bool Resize(int width, int height);
  void Bind() const;
  // 8-bit RGBA rows from the top, as image files store them.
  void ReadRgba(std::vector<std::uint8_t>& out) const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void Release();

  GlFramebuffer framebuffer_;
  GlRenderbuffer colour_;
  GlRenderbuffer depth_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace vm::render
