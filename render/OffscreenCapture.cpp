/*
 * Renders the engine's frames into a framebuffer of its own and hands back the pixels.
 */
#include "render/OffscreenCapture.h"

#include "render/Gl.h"

namespace vm::render {

bool OffscreenCapture::Init(int width, int height, std::string* error) {
  // The context comes first, as the framebuffer and renderer are set up in it.
  if (!context_.Create(error)) return false;
  if (!framebuffer_.Resize(width, height)) {
    if (error) *error = "the offscreen framebuffer is incomplete";
    return false;
  }
  return renderer_.Init(error);
}

void OffscreenCapture::Draw(Engine& engine) {
  framebuffer_.Bind();
  renderer_.DrawFrame(engine, framebuffer_.width(), framebuffer_.height());
}

const CapturedImage& OffscreenCapture::Capture(Engine& engine) {
  Draw(engine);
  image_.width = framebuffer_.width();
  image_.height = framebuffer_.height();
  framebuffer_.ReadRgba(image_.rgba);
  // The image is reused, so the next Capture overwrites it.
  return image_;
}

// Waits until all issued OpenGL commands have completed.
void OffscreenCapture::Finish() { glFinish(); }

}  // namespace vm::render
