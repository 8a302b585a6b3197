#pragma once
// Builds WAV files byte by byte for the audio tests, with hooks to damage any part of them.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace vm::test {

using Bytes = std::vector<std::uint8_t>;

struct WavParts {
  std::uint16_t tag = 1;  // 1 PCM, 3 float
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  Bytes data;
  bool extensible = false;    // the long header form, with `tag` as its sub-format
  std::string unknownChunk;   // if set, a "LIST" chunk with this body goes before the data

  // Damage: what to write in place of the right value.
  std::optional<std::uint32_t> riffSize, dataSize, byteRate;
  std::optional<std::uint16_t> blockAlign;
  std::optional<std::size_t> fmtSize;  // also cuts or pads the fmt body to this size
  bool withFormat = true, withData = true, twoFormats = false;
};

inline WavParts Wav(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, Bytes data) {
  WavParts w;
  w.tag = tag;
  w.channels = channels;
  w.rate = rate;
  w.bits = bits;
  w.data = std::move(data);
  return w;
}

inline WavParts Extensible(WavParts w) {
  w.extensible = true;
  return w;
}

inline void Put16(Bytes& b, std::uint16_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
inline void Put32(Bytes& b, std::uint32_t v) {
  b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
}
inline void PutId(Bytes& b, const char* id) { b.insert(b.end(), id, id + 4); }

inline void PutChunk(Bytes& b, const char* id, const Bytes& body, std::optional<std::uint32_t> claimedSize = {}) {
  PutId(b, id);
  Put32(b, claimedSize.value_or(static_cast<std::uint32_t>(body.size())));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
}

inline Bytes FormatBody(const WavParts& w) {
  Bytes f;
  const std::uint16_t align = w.blockAlign.value_or(static_cast<std::uint16_t>(w.channels * w.bits / 8));
  Put16(f, w.extensible ? 0xFFFE : w.tag);
  Put16(f, w.channels);
  Put32(f, w.rate);
  Put32(f, w.byteRate.value_or(w.rate * align));
  Put16(f, align);
  Put16(f, w.bits);
  if (w.extensible) {
    Put16(f, 22);
    Put16(f, w.bits);  // valid bits
    Put32(f, 0);       // channel mask
    Put16(f, w.tag);   // the sub-format identifier begins with the format tag
    const std::uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    f.insert(f.end(), rest, rest + 14);
  }
  if (w.fmtSize) f.resize(*w.fmtSize, 0);
  return f;
}

inline Bytes BuildWav(const WavParts& w) {
  Bytes body;
  PutId(body, "WAVE");
  if (w.withFormat) PutChunk(body, "fmt ", FormatBody(w));
  if (w.twoFormats) PutChunk(body, "fmt ", FormatBody(w));
  if (!w.unknownChunk.empty()) PutChunk(body, "LIST", Bytes(w.unknownChunk.begin(), w.unknownChunk.end()));
  if (w.withData) PutChunk(body, "data", w.data, w.dataSize);
  Bytes file;
  PutId(file, "RIFF");
  Put32(file, w.riffSize.value_or(static_cast<std::uint32_t>(body.size())));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

inline Bytes Pcm8(std::initializer_list<float> values) {
  Bytes b;
  for (float v : values) b.push_back(static_cast<std::uint8_t>(std::lround(std::fmin(v * 128 + 128, 255))));
  return b;
}

inline Bytes Pcm16(std::initializer_list<float> values) {
  Bytes b;
  for (float v : values) Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::fmin(v * 32768, 32767)))));
  return b;
}

inline Bytes Float32(std::initializer_list<float> values) {
  Bytes b;
  for (float v : values) {
    std::uint32_t raw;
    std::memcpy(&raw, &v, sizeof raw);
    Put32(b, raw);
  }
  return b;
}

}  // namespace vm::test
