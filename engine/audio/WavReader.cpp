/*
 * Turns the bytes of a RIFF/WAVE file into float samples within -1..1, or into an error. Decode
 * has FindChunks walk the chunk list, which parses the fmt chunk and notes where the data lies;
 * samples are converted only after both have passed. The byte readers check no bounds themselves,
 * so a range must be proved to lie inside the file before it is read, and DecodeSample likewise
 * relies on ParseFormat having accepted the format.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace vm {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Little-endian whatever the host: bytes 0x44 0xAC give 0xAC44, which is 44100. The caller must
// know that at + 1 is inside b.
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Compares exactly four bytes, so id must have four characters, as in "fmt " with its trailing
// space.
bool IdIs(std::span<const std::uint8_t> b, std::size_t at, std::string_view id) {
  return std::memcmp(b.data() + at, id.data(), 4) == 0;
}

// Chunk ids go into messages; a damaged one may hold any bytes.
std::string PrintableId(std::span<const std::uint8_t> b, std::size_t at) {
  std::string id;
  for (std::size_t i = 0; i < 4; ++i) {
    const char c = static_cast<char>(b[at + i]);
    id += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return id;
}

struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
  int blockAlign = 0;
};

// The caller has already checked that size bytes from at lie inside b; this checks that they are
// enough for the fields read.
Result<Format> ParseFormat(std::span<const std::uint8_t> b, std::size_t at, std::size_t size) {
  if (size < 16) return Error{"fmt chunk of " + std::to_string(size) + " bytes, expected at least 16"};
  Format f;
  f.tag = U16(b, at);
  f.channels = U16(b, at + 2);
  const std::uint32_t rate = U32(b, at + 4);
  const std::uint32_t byteRate = U32(b, at + 8);
  f.blockAlign = U16(b, at + 12);
  f.bits = U16(b, at + 14);
  if (f.tag == kFormatExtensible) {
    // The real format is the first two bytes of the sub-format identifier.
    if (size < 40) return Error{"extensible fmt chunk of " + std::to_string(size) + " bytes, expected at least 40"};
    // Replacing the tag here lets the checks below and the decoder treat both header forms alike.
    f.tag = U16(b, at + 24);
  }
  const bool supported = (f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16)) || (f.tag == kFormatFloat && f.bits == 32);
  if (!supported)
    return Error{"unsupported sample format " + std::to_string(f.tag) + " with " + std::to_string(f.bits) +
                 " bits (8-bit or 16-bit PCM, or 32-bit float)"};
  if (f.channels < 1 || f.channels > WavReader::kMaxChannels)
    return Error{std::to_string(f.channels) + " channels, expected 1.." + std::to_string(WavReader::kMaxChannels)};
  if (rate < WavReader::kMinSampleRate || rate > WavReader::kMaxSampleRate)
    return Error{"sample rate " + std::to_string(rate) + " out of range " + std::to_string(WavReader::kMinSampleRate) +
                 ".." + std::to_string(WavReader::kMaxSampleRate)};
  f.sampleRate = static_cast<int>(rate);
  // 16-bit stereo needs 2 * 16 / 8 = 4. With at least one channel of 8 bits the result is never 0,
  // so Decode can divide by it.
  if (f.blockAlign != f.channels * f.bits / 8)
    return Error{"block align " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
                 " channels of " + std::to_string(f.bits) + " bits"};
  // The product fits 32 bits: at most 384000 * 32, for eight channels of float.
  if (byteRate != rate * static_cast<std::uint32_t>(f.blockAlign))
    return Error{"byte rate " + std::to_string(byteRate) + " does not match the sample rate and block align"};
  return f;
}

float DecodeSample(std::span<const std::uint8_t> b, std::size_t at, const Format& f) {
  // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives about
  // 0.992.
  if (f.bits == 8) return (static_cast<float>(b[at]) - 128.0f) / 128.0f;
  // 16-bit samples are signed, so the cast comes before the division: 0x8000 is -32768 and gives
  // -1.
  if (f.bits == 16) return static_cast<float>(static_cast<std::int16_t>(U16(b, at))) / 32768.0f;
  const std::uint32_t raw = U32(b, at);
  float value;
  std::memcpy(&value, &raw, sizeof value);
  // NaN and infinities would poison the whole mix; out-of-range values would clip it.
  return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

struct Chunks {
  Format format;
  std::size_t dataAt = 0;
  std::size_t dataSize = 0;
};

Result<Chunks> FindChunks(std::span<const std::uint8_t> b) {
  if (b.size() < 12) return Error{"too short for a RIFF header (" + std::to_string(b.size()) + " bytes)"};
  if (!IdIs(b, 0, "RIFF") || !IdIs(b, 8, "WAVE")) return Error{"not a RIFF/WAVE file"};
  // Held in 64 bits so that adding 8 below cannot wrap, even for a size of 0xFFFFFFFF.
  const std::uint64_t riffSize = U32(b, 4);
  if (riffSize < 4) return Error{"RIFF size " + std::to_string(riffSize) + " is too small"};
  if (riffSize + 8 > b.size())
    return Error{"truncated: the RIFF header gives " + std::to_string(riffSize + 8) + " bytes, the file has " +
                 std::to_string(b.size())};
  // The size field leaves out the first 8 bytes. The walk stops at this end, so bytes after it are
  // ignored.
  const std::size_t end = static_cast<std::size_t>(riffSize) + 8;
  Chunks chunks;
  bool haveFormat = false, haveData = false;
  std::size_t at = 12;
  while (at < end) {
    if (end - at < 8) return Error{"truncated chunk header at byte " + std::to_string(at)};
    const std::uint64_t size = U32(b, at + 4);
    const std::size_t body = at + 8;
    // Compared with the room left instead of adding to an offset; the header check above keeps end
    // - body from going below zero.
    if (size > end - body)
      return Error{"chunk \"" + PrintableId(b, at) + "\" of " + std::to_string(size) + " bytes runs past the end of the file"};
    if (IdIs(b, at, "fmt ")) {
      if (haveFormat) return Error{"more than one fmt chunk"};
      Result<Format> format = ParseFormat(b, body, static_cast<std::size_t>(size));
      if (!format) return Error{format.error()};
      chunks.format = *format;
      haveFormat = true;
    } else if (IdIs(b, at, "data")) {
      if (haveData) return Error{"more than one data chunk"};
      chunks.dataAt = body;
      chunks.dataSize = static_cast<std::size_t>(size);
      haveData = true;
    }
    // Odd-sized chunks are followed by a pad byte; some writers drop it at the very end.
    at = body + static_cast<std::size_t>(size) + (size & 1);
  }
  // Tested after the walk because the two chunks may come in either order, with unknown ones
  // skipped between them. A dropped final pad byte leaves at one past end, which ends the loop
  // too.
  if (!haveFormat) return Error{"no fmt chunk"};
  if (!haveData) return Error{"no data chunk"};
  return chunks;
}

}  // namespace

Result<AudioClip> WavReader::Decode(std::span<const std::uint8_t> bytes, std::string name) {
  if (bytes.size() > kMaxFileBytes)
    return Error{"file of " + std::to_string(bytes.size()) + " bytes is over the 32 MiB limit"};
  Result<Chunks> chunks = FindChunks(bytes);
  if (!chunks) return Error{chunks.error()};
  const Format& f = chunks->format;
  if (chunks->dataSize % static_cast<std::size_t>(f.blockAlign) != 0)
    return Error{"data chunk of " + std::to_string(chunks->dataSize) + " bytes is not a whole number of " +
                 std::to_string(f.blockAlign) + "-byte frames"};
  // An empty data chunk passes the whole-frames test, since 0 divides evenly, so it needs its own
  // refusal.
  if (chunks->dataSize == 0) return Error{"no samples"};

  AudioClip clip;
  clip.name = std::move(name);
  clip.sampleRate = f.sampleRate;
  clip.channels = f.channels;
  const std::size_t bytesPerSample = static_cast<std::size_t>(f.bits / 8);
  // Counts single samples, not frames: 8 bytes of 16-bit stereo are 4 samples in 2 frames, kept
  // interleaved as in the file.
  const std::size_t count = chunks->dataSize / bytesPerSample;
  clip.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) clip.samples[i] = DecodeSample(bytes, chunks->dataAt + i * bytesPerSample, f);
  return clip;
}

}  // namespace vm
