// A JPEG image from a file or a download: decoded within the limits, or refused.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render-model/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vm::ImageLimits limits;
  vm::Result<vm::Texture> image = vm::ImageCodec::DecodeJpeg({data, size}, limits);
  if (!image) return 0;
  if (image->width <= 0 || image->height <= 0 || image->width > limits.maxWidth || image->height > limits.maxHeight ||
      image->rgba.size() != std::size_t(image->width) * std::size_t(image->height) * 4)
    std::abort();
  return 0;
}
