#pragma once
// CapturedImage: one drawn frame read back, 8-bit RGBA rows from the top.

#include <array>
#include <cstdint>
#include <vector>

namespace vm::render {

struct CapturedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // x from the left, y from the top; the caller keeps inside the image.
  std::array<int, 4> At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

}  // namespace vm::render
