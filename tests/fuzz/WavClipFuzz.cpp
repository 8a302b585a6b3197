// A WAV clip as a content pack or mod would ship it: decoded, or refused; a decoded clip holds what
// its header promised.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/audio/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vm::Result<vm::AudioClip> clip = vm::WavReader::Decode({data, size}, "fuzzed.wav");
  if (!clip) return 0;
  if (clip->channels < 1 || clip->channels > vm::WavReader::kMaxChannels) std::abort();
  if (clip->sampleRate < vm::WavReader::kMinSampleRate || clip->sampleRate > vm::WavReader::kMaxSampleRate) std::abort();
  if (clip->samples.size() % static_cast<std::size_t>(clip->channels) != 0) std::abort();
  for (float s : clip->samples)
    if (!(std::abs(s) <= 1.0f)) std::abort();  // NaN fails too
  return 0;
}
