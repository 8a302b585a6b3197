#pragma once
// VoiceMixer: the software mix that backends share: a fixed table of voices resampled to the
// output rate and summed into stereo. The game thread starts and stops voices while a device
// thread mixes, so all of it sits behind one mutex, held briefly; nothing allocates after set-up.
//
// Mono clips play on both sides; clips of more channels play their first two.

#include <array>
#include <mutex>

#include "engine/audio/AudioBackend.h"

namespace vm {

class VoiceMixer {
 public:
  static constexpr int kMaxVoices = 64;

  explicit VoiceMixer(int outputRate = 48000);

  void Start(const VoiceStart& start);  // when full, the oldest voice makes room
  void Stop(VoiceId id);
  void Update(VoiceId id, float volume, float pitch);
  void SetListener(float volume, bool paused);
  void Mix(float* out, int frames);
  int outputRate() const { return outputRate_; }
  int activeVoiceCount() const;

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // in clip frames
    float volume = 1;
    float pitch = 1;
    bool loop = false;
  };

  Voice* FindLocked(VoiceId id);
  // Adds this voice's share of `frames` frames into out; false once it has played out.
  bool MixVoiceLocked(Voice& voice, float* out, int frames) const;

  mutable std::mutex mutex_;
  std::array<Voice, kMaxVoices> voices_;
  int outputRate_;
  float listenerVolume_ = 1;
  bool paused_ = false;
};

}  // namespace vm
