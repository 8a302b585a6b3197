#pragma once
// Renderer: draws what the engine holds (cameras, meshes, particles) and the UI over it into
// whatever framebuffer is bound. The window and the offscreen capture share it.

#include <memory>
#include <string>

namespace vm {
class Engine;
}

namespace vm::render {

class Renderer {
 public:
  Renderer();  ~Renderer();
  // Needs a current OpenGL 3.3 core (or ES 3.0) context; false with a message when shaders fail.
  bool Init(std::string* error);
  // Draws the engine's current scene (cameras, meshes, particles, tracers) and its UI
  // (canvases, the immediate-mode overlay) into the bound framebuffer of that size.
  // Also records its own time as the engine's draw time, shown by the frame-time overlay.
  void DrawFrame(vm::Engine& engine, int width, int height);
  void SetFrameStatsShown(bool shown);
  bool frameStatsShown() const;

 private:
  void DrawScene(vm::Engine& engine, int width, int height);

  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace vm::render
