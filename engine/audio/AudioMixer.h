#pragma once
// AudioMixer: the engine's audio service (engine.GetOrCreateModule<AudioMixer>()). It owns the
// backend and the clip library, and keeps the game thread's view of every voice: which source
// plays it and how far it has got. Voices advance at the start of each frame in unscaled time
// (times their pitch), so a sound plays out at the same pace when the game is slowed or paused;
// only the listener's pause holds them. That view, not the device, decides isPlaying, so runs
// with and without a sound card behave alike.
//
// Each start is written to the trace: event "audio" with "clip", "object" and "volume" (the
// voice's volume times the listener's).

#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"

namespace vm {

class AudioSource;
class Engine;

class AudioMixer : public EngineModule {
 public:
  static constexpr int kMaxVoices = VoiceMixer::kMaxVoices;
  static constexpr float kMinPitch = 0.05f;
  static constexpr float kMaxPitch = 4.0f;

  // Starts with a SilentAudioBackend and a library rooted at the content's audio folder.
  explicit AudioMixer(Engine& engine);
  ~AudioMixer() override;

  // The desktop build installs its device backend here; whatever was playing stops.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  AudioLibrary& library() { return library_; }

  // What AudioSource calls. Volume and pitch are read from the source every frame; when every
  // voice is busy the oldest one makes room.
  VoiceId Play(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, float volumeScale, bool loop);
  void Stop(VoiceId id);
  void StopAll(const AudioSource& source);
  bool IsPlaying(VoiceId id) const;
  bool IsPlaying(const AudioSource& source) const;
  int activeVoiceCount() const;

  void OnInput() override;

 private:
  struct Voice {
    VoiceId id;
    Ref<AudioSource> source;
    double elapsed = 0;  // clip seconds played
    double length = 0;
    float volumeScale = 1;
    bool loop = false;
    float sentVolume = 0;
    float sentPitch = 1;
  };

  Voice& FreeSlot();
  void End(Voice& voice);
  void SyncListener();

  std::unique_ptr<AudioBackend> backend_;
  AudioLibrary library_;
  std::array<Voice, kMaxVoices> voices_;
  std::uint32_t nextId_ = 1;
  float sentListenerVolume_ = -1;
  bool sentPaused_ = false;
};

}  // namespace vm
