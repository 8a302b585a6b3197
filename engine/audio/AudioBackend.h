#pragma once
// AudioBackend: where voices become sound. The AudioMixer decides on the game thread what plays
// and for how long; a backend only renders. A device backend calls Mix from its own audio thread,
// so every backend guards what that thread shares with the game thread.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace vm {

struct VoiceId {
  std::uint32_t value = 0;  // 0: no voice
  explicit operator bool() const { return value != 0; }
  bool operator==(const VoiceId&) const = default;
};

struct VoiceStart {
  VoiceId id;
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;  // before the listener's volume, which the backend applies
  float pitch = 1;
  bool loop = false;
  std::string_view objectName;  // for records and logs only
  double time = 0;              // game time it started
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // ---- game thread ----
  virtual void StartVoice(const VoiceStart& start) = 0;
  virtual void StopVoice(VoiceId id) = 0;  // a voice already finished is ignored
  virtual void UpdateVoice(VoiceId id, float volume, float pitch) = 0;
  virtual void SetListener(float volume, bool paused) = 0;

  // ---- device thread (or a test) ----
  // Writes `frames` interleaved stereo frames at outputRate(), replacing what `out` held.
  virtual void Mix(float* out, int frames) = 0;
  virtual int outputRate() const = 0;
};

}  // namespace vm
