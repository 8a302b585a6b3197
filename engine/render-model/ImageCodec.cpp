/*
 * Turns untrusted image bytes into RGBA textures with TurboJPEG and stb_image, and textures back
 * into files. Decode picks a decoder by signature; each decoder then checks the signature itself,
 * reads the size from the header, passes it through CheckDecodeSize and only then makes room for
 * pixels. Both encoders start with CheckEncodable, because the libraries trust the sizes they are
 * given. Library handles and buffers sit in owning pointers, so each early error return releases
 * them, and failures come back as Error values carrying the library's own reason where it offers
 * one.
 */
#include "engine/render-model/ImageCodec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include <stb_image.h>
#include <stb_image_write.h>

namespace vm {
namespace {

// The bytes after "PNG" are part of the signature: a file whose line endings were converted in
// transfer no longer matches.
constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint8_t kJpegSignature[] = {0xff, 0xd8, 0xff};
// TurboJPEG stores sizes in 16 bits.
constexpr int kMaxJpegSide = 65535;

// TurboJPEG closes compressors and decompressors with the same call, so one deleter serves both.
struct TurboDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboHandle = std::unique_ptr<void, TurboDeleter>;

// The encoder's output buffer comes from TurboJPEG's own allocator and has to go back through
// tjFree, not delete or free.
struct TurboBufferDeleter {
  void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

struct StbDeleter {
  void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Shared by both decoders, and called between reading the header and allocating. Past this check
// both sides are positive, so the later casts to std::size_t cannot wrap a negative number into a
// huge one.
Status CheckDecodeSize(int width, int height, const ImageLimits& limits) {
  if (width <= 0 || height <= 0) return Error{"image has no pixels (" + SizeText(width, height) + ")"};
  if (width > limits.maxWidth || height > limits.maxHeight)
    return Error{"image " + SizeText(width, height) + " is over the size limit of " +
                 SizeText(limits.maxWidth, limits.maxHeight)};
  // Widened before multiplying, since the product can pass the range of int. The byte limit is
  // separate from the side limits: with the defaults 4096x4096 needs exactly 67108864 bytes and
  // passes, while 8192x8192 is within both sides but needs 268435456 and is refused.
  const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * 4;
  if (bytes > limits.maxPixelBytes)
    return Error{"image " + SizeText(width, height) + " needs " + std::to_string(bytes) +
                 " bytes of pixels, over the limit of " + std::to_string(limits.maxPixelBytes)};
  return Status::Ok();
}

// Called first by both encoders; what it accepts has a row stride of width * 4 that fits an int.
Status CheckEncodable(const Texture& texture) {
  if (texture.empty()) return Error{"texture '" + texture.name + "' has no pixels"};
  // The encoders take a row stride as an int.
  if (texture.width > INT_MAX / 4) return Error{"texture '" + texture.name + "' is too wide to encode"};
  // The encoders get a bare pointer and read width * height * 4 bytes from it, so a shorter vector
  // would be read past its end.
  const std::uint64_t expected = std::uint64_t(texture.width) * std::uint64_t(texture.height) * 4;
  if (texture.rgba.size() != expected)
    return Error{"texture '" + texture.name + "' holds " + std::to_string(texture.rgba.size()) + " bytes for " +
                 SizeText(texture.width, texture.height) + " RGBA pixels"};
  return Status::Ok();
}

// The size test comes first and guards std::equal, which would otherwise run past the end of input
// shorter than the prefix.
bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

std::string StbReason() {
  const char* reason = stbi_failure_reason();
  return reason ? reason : "unknown error";
}

// The PNG writer's output callback: context is the vector EncodePng passes in. It appends, so
// output arriving in several pieces still joins in order.
void AppendToVector(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

// Input shorter than a signature, including none at all, matches neither and comes out as Unknown.
ImageFormat ImageCodec::Sniff(std::span<const std::uint8_t> bytes) {
  if (StartsWith(bytes, kJpegSignature)) return ImageFormat::Jpeg;
  if (StartsWith(bytes, kPngSignature)) return ImageFormat::Png;
  return ImageFormat::Unknown;
}

Result<Texture> ImageCodec::Decode(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
  switch (Sniff(bytes)) {
    case ImageFormat::Jpeg: return DecodeJpeg(bytes, limits);
    case ImageFormat::Png: return DecodePng(bytes, limits);
    case ImageFormat::Unknown: break;
  }
  return Error{"image data is neither JPEG nor PNG"};
}

// Callable directly as well as through Decode, hence its own signature check.
Result<Texture> ImageCodec::DecodeJpeg(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
  if (!StartsWith(bytes, kJpegSignature)) return Error{"not JPEG data"};
  TurboHandle handle(tjInitDecompress());
  if (!handle) return Error{"cannot start the JPEG decoder"};
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  // Parses only the header. subsampling and colorspace are filled because the call requires them,
  // and are not used afterwards.
  if (tjDecompressHeader3(handle.get(), bytes.data(), bytes.size(), &width, &height, &subsampling, &colorspace) != 0)
    return Error{std::string("damaged JPEG header: ") + tjGetErrorStr2(handle.get())};
  if (Status size = CheckDecodeSize(width, height, limits); !size) return Error{size.error()};

  Texture texture;
  texture.width = width;
  texture.height = height;
  texture.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
  // A warning (truncated or corrupt data) is a damaged image too; the scan limit stops progressive
  // files built to make the decoder loop.
  const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
  // A pitch of 0 means tightly packed rows, width * 4 bytes each, which is how texture.rgba was
  // sized. JPEG has no alpha, so TJPF_RGBA fills that channel with 255. Any non-zero result
  // discards the partly filled texture.
  if (tjDecompress2(handle.get(), bytes.data(), bytes.size(), texture.rgba.data(), width, 0, height, TJPF_RGBA,
                    flags) != 0)
    return Error{std::string("damaged JPEG data: ") + tjGetErrorStr2(handle.get())};
  return texture;
}

Result<Texture> ImageCodec::DecodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
  if (!StartsWith(bytes, kPngSignature)) return Error{"not PNG data"};
  // stb_image takes the length as an int; this has to precede the cast below.
  if (bytes.size() > std::size_t(INT_MAX)) return Error{"PNG data is larger than 2 GiB"};
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels))
    return Error{"damaged PNG header: " + StbReason()};
  if (Status size = CheckDecodeSize(width, height, limits); !size) return Error{size.error()};

  int loadedWidth = 0, loadedHeight = 0;
  // The final 4 asks for RGBA whatever the file stores, so the buffer is width * height * 4 bytes
  // even for grey or RGB images; channels receives the file's own count.
  std::unique_ptr<stbi_uc, StbDeleter> pixels(
      stbi_load_from_memory(bytes.data(), length, &loadedWidth, &loadedHeight, &channels, 4));
  if (!pixels) return Error{"damaged PNG data: " + StbReason()};
  // The copy below is measured with the header's size, the one checked against the limits, so the
  // loaded buffer has to match it.
  if (loadedWidth != width || loadedHeight != height) return Error{"damaged PNG data: size changed while decoding"};

  Texture texture;
  texture.width = width;
  texture.height = height;
  texture.rgba.assign(pixels.get(), pixels.get() + std::size_t(width) * std::size_t(height) * 4);
  return texture;
}

// Alpha is dropped, as JPEG cannot store it.
Result<std::vector<std::uint8_t>> ImageCodec::EncodeJpeg(const Texture& texture, int quality) {
  if (Status valid = CheckEncodable(texture); !valid) return Error{valid.error()};
  if (quality < 1 || quality > 100) return Error{"JPEG quality " + std::to_string(quality) + " is not 1..100"};
  if (texture.width > kMaxJpegSide || texture.height > kMaxJpegSide)
    return Error{"JPEG images are at most 65535 pixels a side, not " + SizeText(texture.width, texture.height)};
  TurboHandle handle(tjInitCompress());
  if (!handle) return Error{"cannot start the JPEG encoder"};
  unsigned char* jpeg = nullptr;
  unsigned long jpegSize = 0;
  // With jpeg null and no TJFLAG_NOREALLOC, TurboJPEG allocates the output itself and sets both
  // pointer and size.
  const int result = tjCompress2(handle.get(), texture.rgba.data(), texture.width, 0, texture.height, TJPF_RGBA,
                                 &jpeg, &jpegSize, TJSAMP_420, quality, 0);
  // Takes ownership before the result is looked at, so a buffer left by a failed call is freed
  // too; tjFree accepts null.
  std::unique_ptr<unsigned char, TurboBufferDeleter> owned(jpeg);
  if (result != 0) return Error{std::string("JPEG encoding failed: ") + tjGetErrorStr2(handle.get())};
  return std::vector<std::uint8_t>(jpeg, jpeg + jpegSize);
}

Result<std::vector<std::uint8_t>> ImageCodec::EncodePng(const Texture& texture) {
  if (Status valid = CheckEncodable(texture); !valid) return Error{valid.error()};
  std::vector<std::uint8_t> out;
  // The writer returns 0 on failure, and whatever reached out by then is dropped with it.
  if (!stbi_write_png_to_func(&AppendToVector, &out, texture.width, texture.height, 4, texture.rgba.data(),
                              texture.width * 4))
    return Error{"PNG encoding of texture '" + texture.name + "' failed"};
  return out;
}

}  // namespace vm
