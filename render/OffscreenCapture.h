#pragma once
// OffscreenCapture: the renderer drawing into a framebuffer of its own on a surfaceless context,
// for screenshots, tests and benchmarks without a display.

#include <string>

#include "render/CapturedImage.h"
#include "render/Framebuffer.h"
#include "render/OffscreenContext.h"
#include "render/Renderer.h"

namespace vm::render {

class OffscreenCapture {
 public:
  // False with the reason when no context can be made or the renderer will not start.
  bool Init(int width, int height, std::string* error);
  // Draws the engine's frame as it stands, without reading it back.
  void Draw(Engine& engine);
  // Draws and reads back.
  const CapturedImage& Capture(Engine& engine);
  // Waits for the drawing to finish, so timings cover it.
  static void Finish();
  Renderer& renderer() { return renderer_; }

 private:
  OffscreenContext context_;
  Framebuffer framebuffer_;
  Renderer renderer_;
  CapturedImage image_;
};

}  // namespace vm::render
