/*
 * Owns a colour and a depth renderbuffer attached to one framebuffer object, and reads the colour
 * back as top-down rows. Resize must have made the targets before Bind or ReadRgba is of use.
 */
#include "render/Framebuffer.h"

#include <algorithm>
#include <cstring>

#include "render/Gl.h"

namespace vm::render {

void Framebuffer::Release() {
  framebuffer_.Reset();
  colour_.Reset();
  depth_.Reset();
}

bool Framebuffer::Resize(int width, int height) {
  if (framebuffer_ && width == width_ && height == height_) return true;
  Release();
  // A renderbuffer with a zero side would leave the framebuffer incomplete, so each side is at
  // least 1.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  framebuffer_ = GlFramebuffer::Make();
  colour_ = GlRenderbuffer::Make();
  depth_ = GlRenderbuffer::Make();
  glBindRenderbuffer(GL_RENDERBUFFER, colour_.get());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_.get());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_.get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void Framebuffer::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  // The viewport belongs to the context, not to the framebuffer, so it is set with each bind.
  glViewport(0, 0, width_, height_);
}

void Framebuffer::ReadRgba(std::vector<std::uint8_t>& out) const {
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  out.resize(row * static_cast<std::size_t>(height_));
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  // No padding between rows, whatever alignment was set before; the buffer is sized for exactly
  // width times 4 bytes a row.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  // OpenGL reads from the bottom row up.
  std::vector<std::uint8_t> swap(row);
  // Swaps rows in pairs from the outside in; with 5 rows, 0 goes with 4, 1 with 3, and row 2
  // stays.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* top = out.data() + row * static_cast<std::size_t>(y);
    std::uint8_t* bottom = out.data() + row * static_cast<std::size_t>(height_ - 1 - y);
    std::memcpy(swap.data(), top, row);
    std::memcpy(top, bottom, row);
    std::memcpy(bottom, swap.data(), row);
  }
}

}  // namespace vm::render
