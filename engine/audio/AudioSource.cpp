/*
 * Lets an object play sounds through the engine's AudioMixer. The main clip comes from the `clip`
 * path or from SetClip and has one voice at a time, tracked in main_; one-shots start extra voices
 * beside it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"

namespace vm {

// Created on first need; Stop and isPlaying test mixer_ directly, so they never create it.
AudioMixer& AudioSource::Mixer() {
  if (!mixer_) mixer_ = &object().scene().engine().GetOrCreateModule<AudioMixer>();
  return *mixer_;
}

bool AudioSource::CheckLive() const {
  if (isActiveAndEnabled()) return true;
  Log::Warning("object \"" + object().name() + "\": cannot play a disabled audio source");
  return false;
}

const std::shared_ptr<const AudioClip>& AudioSource::loadedClip() {
  // A failed load is remembered as well, so a bad path warns once and is not retried until `clip`
  // changes or SetClip is called.
  if (clipFromCode_ || (pathLoaded_ && clip == loadedPath_)) return clip_;
  loadedPath_ = clip;
  pathLoaded_ = true;
  clip_.reset();
  if (clip.empty()) return clip_;
  Result<std::shared_ptr<const AudioClip>> loaded = Mixer().library().Load(clip);
  if (loaded) {
    clip_ = std::move(*loaded);
  } else {
    Log::Warning("object \"" + object().name() + "\": " + loaded.error());
  }
  return clip_;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clipToUse) {
  // Must be read before the move empties clipToUse. Passing null hands control back to the `clip`
  // path, which is then loaded afresh.
  clipFromCode_ = clipToUse != nullptr;
  clip_ = std::move(clipToUse);
  pathLoaded_ = false;
}

void AudioSource::Play() {
  if (!CheckLive()) return;
  const std::shared_ptr<const AudioClip>& toPlay = loadedClip();
  if (!toPlay) return;
  // Restarts the main sound only; one-shots keep playing. An id whose voice has already ended
  // matches nothing.
  Mixer().Stop(main_);
  main_ = Mixer().Play(*this, toPlay, 1.0f, loop);
}

// Unlike Play, this ends the one-shots too.
void AudioSource::Stop() {
  main_ = {};
  if (mixer_) mixer_->StopAll(*this);
}

bool AudioSource::isPlaying() const { return mixer_ && mixer_->IsPlaying(*this); }

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
  if (!CheckLive()) return;
  if (!oneShot) {
    Log::Warning("object \"" + object().name() + "\": one-shot without a clip");
    return;
  }
  Mixer().Play(*this, oneShot, volumeScale, false);
}

void AudioSource::PlayOneShot(std::string_view clipPath, float volumeScale) {
  if (!CheckLive()) return;
  Result<std::shared_ptr<const AudioClip>> loaded = Mixer().library().Load(clipPath);
  if (!loaded) {
    Log::Warning("object \"" + object().name() + "\": " + loaded.error());
    return;
  }
  Mixer().Play(*this, *loaded, volumeScale, false);
}

// Runs on every enable, so switching the source off and on starts the sound again.
void AudioSource::OnEnabled() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisabled() { Stop(); }

}  // namespace vm

using vm::AudioSource;

// The mixer rereads volume and pitch each frame, but a change to clip or loop waits for the next
// Play.
VM_REGISTER_COMPONENT(AudioSource) {
  c.Field<&AudioSource::clip>("clip");
  c.Field<&AudioSource::playOnAwake>("playOnAwake");
  c.Field<&AudioSource::loop>("loop");
  c.Field<&AudioSource::volume>("volume");
  c.Field<&AudioSource::pitch>("pitch");
  c.Method<&AudioSource::Play>("Play");
  c.Method<&AudioSource::Stop>("Stop");
}
