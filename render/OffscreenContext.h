#pragma once
// OffscreenContext: an OpenGL 3.3 core context on EGL's surfaceless platform, so drawing needs no
// display server; it draws only into framebuffer objects.

#include <string>

namespace vm::render {

class OffscreenContext {
 public:
  OffscreenContext() = default;
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Makes the context and makes it current; false with the reason when the platform refuses.
  bool Create(std::string* error);
  bool MakeCurrent();

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace vm::render
