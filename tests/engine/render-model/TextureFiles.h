#pragma once
// Small image files for tests that load textures from a content folder of their own.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render-model/ImageCodec.h"
#include "tests/engine/io/TempFolder.h"

namespace vm::test {

// A width x height PNG of one colour at `file`, its folders made as needed.
inline void WritePng(const std::filesystem::path& file, int width, int height, std::uint8_t red = 200) {
  Texture t;
  t.width = width;
  t.height = height;
  t.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < t.rgba.size(); i += 4) {
    t.rgba[i] = red;
    t.rgba[i + 3] = 255;
  }
  const std::vector<std::uint8_t> png = ImageCodec::EncodePng(t).value();
  std::filesystem::create_directories(file.parent_path());
  io_test::TempFolder::WriteBytes(file, std::string(png.begin(), png.end()));
}

}  // namespace vm::test
