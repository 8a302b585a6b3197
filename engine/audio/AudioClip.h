#pragma once
// AudioClip: a decoded sound held in memory, interleaved float samples in -1..1.

#include <cstddef>
#include <string>
#include <vector>

namespace vm {

struct AudioClip {
  std::string name;
  int sampleRate = 0;     // frames a second
  int channels = 0;
  std::vector<float> samples;  // frameCount() * channels values, channel by channel within a frame

  std::size_t frameCount() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  // Seconds at pitch 1.
  double length() const { return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0; }
};

}  // namespace vm
