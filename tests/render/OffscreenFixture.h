#pragma once
// A renderer on a surfaceless context for in-process captures; the test skips only where no EGL
// display exists at all.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/io/Application.h"
#include "render/OffscreenCapture.h"
#include <stb/stb_image_write.h>

namespace vm::render_test {

inline bool NoDisplay(const std::string& error) {
  return error.rfind("no EGL display", 0) == 0 || error.rfind("EGL display refused", 0) == 0;
}

class OffscreenFixture : public ::testing::Test {
 protected:
  // The UI lays out for Application's screen, so the capture and the screen agree.
  void StartCapture(int width, int height) {
    vm::Application::SetScreen(width, height, 160);
    capture_.reset();  // one context at a time
    capture_ = std::make_unique<vm::render::OffscreenCapture>();
    std::string error;
    if (!capture_->Init(width, height, &error)) {
      if (NoDisplay(error)) GTEST_SKIP() << "no EGL display here: " << error;
      FAIL() << error;
    }
  }
  void TearDown() override { vm::Application::SetScreen(1280, 720, 267); }

  std::unique_ptr<vm::render::OffscreenCapture> capture_;
};

// Writes the capture as NAME.png into the folder VAULTMIRE_CAPTURE_DIR names, when it is set, so
// a person can look at what a test saw.
inline void KeepForViewing(const vm::render::CapturedImage& image, const std::string& name) {
  const char* dir = std::getenv("VAULTMIRE_CAPTURE_DIR");
  if (!dir || !*dir) return;
  const std::string path = std::string(dir) + "/" + name + ".png";
  stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4);
}

inline bool Near(const std::array<int, 4>& pixel, std::array<int, 3> rgb, int tolerance) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(pixel[i] - rgb[i]) > tolerance) return false;
  return true;
}

}  // namespace vm::render_test
