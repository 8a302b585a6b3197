/*
 * Builds a whole sound file in memory: a 44-byte header, then the samples. The Put helpers append
 * to one buffer, low byte first, so the order of calls in EncodeMono16 is the file's layout.
 */
#include "app/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vaultmire {
namespace {

void Put(std::vector<std::uint8_t>& out, std::string_view id) { out.insert(out.end(), id.begin(), id.end()); }

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::int16_t ToPcm16(float sample) {
  // Clamping lets NaN through, and rounding NaN gives no defined number, so it becomes silence.
  const float s = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
  // 1 gives 32767, -1 gives -32767 and 0.5 gives 16384.
  return static_cast<std::int16_t>(std::lround(s * 32767.0f));
}

}  // namespace

std::vector<std::uint8_t> WavWriter::EncodeMono16(std::span<const float> samples, int sampleRate) {
  constexpr std::uint16_t kChannels = 1;
  constexpr std::uint16_t kBytesPerSample = 2;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
  const auto rate = static_cast<std::uint32_t>(sampleRate);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  Put(out, "RIFF");
  // The bytes after this field: 100 samples make 200 data bytes, so 236.
  Put32(out, 36 + dataBytes);
  Put(out, "WAVE");
  Put(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, kChannels);
  Put32(out, rate);
  // Bytes per second: a rate of 44100 gives 88200.
  Put32(out, rate * kChannels * kBytesPerSample);
  Put16(out, kChannels * kBytesPerSample);
  Put16(out, 8 * kBytesPerSample);
  Put(out, "data");
  Put32(out, dataBytes);
  for (float s : samples) Put16(out, static_cast<std::uint16_t>(ToPcm16(s)));
  return out;
}

}  // namespace vaultmire
