#pragma once
// SdlAudioBackend: the engine's voices through an SDL2 audio device. The shared VoiceMixer renders
// in SDL's callback on SDL's audio thread; the game thread only starts, stops and adjusts voices.

#include <SDL2/SDL_audio.h>

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceMixer.h"

namespace vaultmire {

class SdlAudioBackend final : public vm::AudioBackend {
 public:
  static constexpr int kRate = 48000;
  static constexpr int kBufferFrames = 1024;  // about 21 ms: short enough for gunshots

  // Opens the default device and starts it; nullptr and a reason when there is none.
  static std::unique_ptr<SdlAudioBackend> Open(std::string* error);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void StartVoice(const vm::VoiceStart& start) override { mixer_.Start(start); }
  void StopVoice(vm::VoiceId id) override { mixer_.Stop(id); }
  void UpdateVoice(vm::VoiceId id, float volume, float pitch) override { mixer_.Update(id, volume, pitch); }
  void SetListener(float volume, bool paused) override { mixer_.SetListener(volume, paused); }
  void Mix(float* out, int frames) override { mixer_.Mix(out, frames); }
  int outputRate() const override { return mixer_.outputRate(); }

  const vm::VoiceMixer& mixer() const { return mixer_; }
  SDL_AudioDeviceID device() const { return device_; }
  // Frames SDL has pulled through the callback so far.
  long long framesMixed() const;

 private:
  explicit SdlAudioBackend(int rate) : mixer_(rate) {}
  static void Callback(void* self, Uint8* stream, int bytes);

  vm::VoiceMixer mixer_;
  SDL_AudioDeviceID device_ = 0;
  SDL_atomic_t framesMixed_{};
};

}  // namespace vaultmire
