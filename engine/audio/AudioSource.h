#pragma once
// AudioSource: plays sounds from its object. Its own clip (from the "clip" path, loaded on first
// use, or set by code) plays with Play; any number of one-shots play over it. isPlaying is true
// while any of them still sounds. A disabled or deactivated source stops everything it plays and
// refuses to start more. Volume and pitch may change while playing and apply to all its sounds.

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace vm {

class AudioMixer;

class AudioSource : public Component {
 public:
  std::string clip;  // a path under the content's audio folder, e.g. "weapons/reload.wav"
  bool playOnAwake = false;  // play the clip whenever the source becomes enabled
  bool loop = false;         // the clip (not one-shots) repeats until stopped
  float volume = 1;          // 0..1
  float pitch = 1;           // speed and pitch together, used clamped to 0.05..4

  // Starts the clip from its beginning, replacing the clip's previous play (one-shots carry on).
  void Play();
  // Ends the clip and every one-shot.
  void Stop();
  bool isPlaying() const;
  void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1);
  // By path, through the library; a path that does not load is a logged warning.
  void PlayOneShot(std::string_view clipPath, float volumeScale = 1);

  // A clip made or loaded by code, used instead of the path; nullptr goes back to the path.
  void SetClip(std::shared_ptr<const AudioClip> clipToUse);
  // The clip Play uses, loading the path if it changed; nullptr (with one warning per path) when
  // it does not load.
  const std::shared_ptr<const AudioClip>& loadedClip();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  AudioMixer& Mixer();
  bool CheckLive() const;

  std::shared_ptr<const AudioClip> clip_;
  std::string loadedPath_;  // the path clip_ came from, when pathLoaded_
  bool pathLoaded_ = false;
  bool clipFromCode_ = false;
  VoiceId main_;
  AudioMixer* mixer_ = nullptr;  // the engine's, from the first play on
};

}  // namespace vm
