#pragma once
// Texture: an image in memory, 8-bit RGBA rows from the top, as decoders produce and renderers upload.

#include <cstdint>
#include <string>
#include <vector>

namespace vm {

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace vm
