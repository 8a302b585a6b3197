#pragma once
// SilentAudioBackend: no device, for headless runs and tests. It mixes when asked (a test may call
// Mix) and keeps a list of every voice started: which clip, on which object, when, and how loud
// once the listener's volume is applied.

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceMixer.h"

namespace vm {

struct PlayedSound {
  std::string clip;
  std::string object;
  double time = 0;    // game time
  float volume = 0;   // the voice's volume times the listener's
};

class SilentAudioBackend : public AudioBackend {
 public:
  // A long headless run stops recording here rather than growing without end.
  static constexpr std::size_t kMaxRecords = 100000;

  explicit SilentAudioBackend(int outputRate = 48000);

  void StartVoice(const VoiceStart& start) override;
  void StopVoice(VoiceId id) override { mixer_.Stop(id); }
  void UpdateVoice(VoiceId id, float volume, float pitch) override { mixer_.Update(id, volume, pitch); }
  void SetListener(float volume, bool paused) override;
  void Mix(float* out, int frames) override { mixer_.Mix(out, frames); }
  int outputRate() const override { return mixer_.outputRate(); }

  // Game thread only, like StartVoice.
  const std::vector<PlayedSound>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }
  const VoiceMixer& mixer() const { return mixer_; }

 private:
  VoiceMixer mixer_;
  std::vector<PlayedSound> played_;
  float listenerVolume_ = 1;
};

}  // namespace vm
