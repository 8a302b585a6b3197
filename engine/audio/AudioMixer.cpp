/*
 * Keeps a fixed array of voice slots on the game thread and tells the backend when to start,
 * change or stop each one. Play fills a slot, OnInput ages it every frame, and End both silences
 * it and frees it. An id of zero marks a free slot. The values last sent are remembered, so the
 * backend hears only about changes.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/io/Trace.h"
#include "engine/math/Scalar.h"
#include "engine/time/Time.h"

namespace vm {
namespace {

// Only the source's own volume is capped at 1; a scale of 2 on volume 0.8 gives 1.6.
float SourceVolume(const AudioSource& source, float scale) {
  const float volume = std::isnan(source.volume) ? 0.0f : Clamp01(source.volume);
  return volume * (scale > 0 ? scale : 0.0f);  // also turns a NaN scale into silence
}

// The positive minimum keeps every voice moving, so a one-shot always reaches its end; zero and
// negative pitches play at kMinPitch.
float SourcePitch(const AudioSource& source) {
  return std::isnan(source.pitch) ? 1.0f : Clamp(source.pitch, AudioMixer::kMinPitch, AudioMixer::kMaxPitch);
}

}  // namespace

AudioMixer::AudioMixer(Engine& engine)
    : backend_(std::make_unique<SilentAudioBackend>()), library_(engine.contentRoot() / "audio") {
  SyncListener();
}

AudioMixer::~AudioMixer() = default;

void AudioMixer::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return;
  // Voices must end while the old backend is still installed, since End calls it.
  for (Voice& v : voices_)
    if (v.id) End(v);
  backend_ = std::move(backend);
  // No real volume is negative, so this forces SyncListener to send the state to the new backend.
  sentListenerVolume_ = -1;
  SyncListener();
}

void AudioMixer::SyncListener() {
  const float volume = AudioListener::volume();
  const bool paused = AudioListener::paused();
  if (volume == sentListenerVolume_ && paused == sentPaused_) return;
  backend_->SetListener(volume, paused);
  sentListenerVolume_ = volume;
  sentPaused_ = paused;
}

AudioMixer::Voice& AudioMixer::FreeSlot() {
  Voice* oldest = &voices_[0];
  for (Voice& v : voices_) {
    if (!v.id) return v;
    // Ids are handed out in rising order, so the smallest is the oldest voice. Looping voices can
    // be evicted too.
    if (v.id.value < oldest->id.value) oldest = &v;
  }
  End(*oldest);
  return *oldest;
}

VoiceId AudioMixer::Play(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, float volumeScale,
                         bool loop) {
  if (!clip || clip->frameCount() == 0) return {};
  // Brings the backend up to date before the voice starts, and the trace below uses the volume
  // sent here.
  SyncListener();
  Voice& v = FreeSlot();
  v.id = VoiceId{nextId_++};
  v.source = Ref<AudioSource>(source);
  v.elapsed = 0;
  v.length = clip->length();
  v.volumeScale = volumeScale;
  v.loop = loop;
  v.sentVolume = SourceVolume(source, volumeScale);
  v.sentPitch = SourcePitch(source);
  const std::string& objectName = source.object().name();
  backend_->StartVoice({v.id, clip, v.sentVolume, v.sentPitch, loop, objectName, Time::timeAsDouble()});
  Trace::Write("audio", {{"clip", clip->name}, {"object", objectName}, {"volume", v.sentVolume * sentListenerVolume_}});
  return v.id;
}

void AudioMixer::End(Voice& voice) {
  backend_->StopVoice(voice.id);
  voice = Voice{};
}

void AudioMixer::Stop(VoiceId id) {
  // Free slots also hold id zero, so without this test a zero id would match them.
  if (!id) return;
  for (Voice& v : voices_)
    if (v.id == id) End(v);
}

void AudioMixer::StopAll(const AudioSource& source) {
  for (Voice& v : voices_)
    if (v.id && v.source.id() == source.handleId()) End(v);
}

bool AudioMixer::IsPlaying(VoiceId id) const {
  return id && std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
}

bool AudioMixer::IsPlaying(const AudioSource& source) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.id && v.source.id() == source.handleId(); });
}

int AudioMixer::activeVoiceCount() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return bool(v.id); }));
}

void AudioMixer::OnInput() {
  SyncListener();
  // While paused nothing below runs: elapsed holds, and volume changes or vanished sources are
  // handled after resuming.
  if (sentPaused_) return;
  const double dt = Time::unscaledDeltaTime();
  for (Voice& v : voices_) {
    if (!v.id) continue;
    const AudioSource* source = v.source.Get();
    if (!source) {
      End(v);
      continue;
    }
    const float volume = SourceVolume(*source, v.volumeScale);
    const float pitch = SourcePitch(*source);
    if (volume != v.sentVolume || pitch != v.sentPitch) {
      backend_->UpdateVoice(v.id, volume, pitch);
      v.sentVolume = volume;
      v.sentPitch = pitch;
    }
    // Counted in clip seconds: at pitch 2 a 0.02 s frame adds 0.04, so a 1 s clip ends after half
    // a second.
    v.elapsed += dt * pitch;
    if (v.loop) {
      // Keeps the overshoot: 1.52 in a 1.5 s clip becomes 0.02. A zero length would make fmod
      // return NaN.
      if (v.length > 0) v.elapsed = std::fmod(v.elapsed, v.length);
    } else if (v.elapsed >= v.length) {
      End(v);
    }
  }
}

}  // namespace vm
