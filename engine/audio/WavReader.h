#pragma once
// WavReader: decodes RIFF/WAVE files of 8-bit or 16-bit PCM or 32-bit float samples (also in the
// extensible header form) into an AudioClip. Sound files come from content packs and mods, so
// anything damaged is refused with a message saying what is wrong, never trusted.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Result.h"

namespace vm {

class WavReader {
 public:
  static constexpr std::size_t kMaxFileBytes = 32u << 20;
  static constexpr int kMaxChannels = 8;
  static constexpr int kMinSampleRate = 1000;
  static constexpr int kMaxSampleRate = 384000;

  static Result<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name);
};

}  // namespace vm
