#pragma once
// ImageCodec: JPEG and PNG bytes to textures and back. Decoders take bytes from outside (downloads,
// files), so they read the header first and refuse empty, oversized or damaged images with an error
// before any pixels are allocated.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render-model/Texture.h"

namespace vm {

struct ImageLimits {
  int maxWidth = 8192;
  int maxHeight = 8192;
  std::size_t maxPixelBytes = std::size_t{64} << 20;  // width * height * 4
};

enum class ImageFormat { Unknown, Jpeg, Png };

class ImageCodec {
 public:
  // By the first bytes, never by a file name or a server's word.
  static ImageFormat Sniff(std::span<const std::uint8_t> bytes);

  // Decodes JPEG or PNG, whichever the bytes are.
  static Result<Texture> Decode(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});
  static Result<Texture> DecodeJpeg(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});
  static Result<Texture> DecodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});

  // quality 1..100; colour is subsampled 4:2:0, as photos and screenshots tolerate.
  static Result<std::vector<std::uint8_t>> EncodeJpeg(const Texture& texture, int quality = 90);
  static Result<std::vector<std::uint8_t>> EncodePng(const Texture& texture);
};

}  // namespace vm
