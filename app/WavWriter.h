#pragma once
// WavWriter: a RIFF/WAVE file of 16-bit mono PCM from float samples, for the sounds the tool makes.
// Samples outside -1..1 are clamped rather than wrapped, so an overshoot clips instead of cracking.

#include <cstdint>
#include <span>
#include <vector>

namespace vaultmire {

class WavWriter {
 public:
  static std::vector<std::uint8_t> EncodeMono16(std::span<const float> samples, int sampleRate);
};

}  // namespace vaultmire
