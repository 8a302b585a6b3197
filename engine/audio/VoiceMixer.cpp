/*
 * Mixes a fixed table of voices into interleaved stereo, where a slot with a null id is free.
 * Start, Stop and Update edit slots under the mutex, and Mix holds the same mutex while it
 * advances each voice and frees those that have played out.
 */
#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace vm {

VoiceMixer::VoiceMixer(int outputRate) : outputRate_(std::max(1, outputRate)) {}

VoiceMixer::Voice* VoiceMixer::FindLocked(VoiceId id) {
  // A null id would otherwise match a free slot.
  if (!id) return nullptr;
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void VoiceMixer::Start(const VoiceStart& start) {
  // MixVoiceLocked relies on this: it dereferences the clip, reads frame 0 and wraps by the
  // length.
  if (!start.id || !start.clip || start.clip->frameCount() == 0) return;
  std::lock_guard lock(mutex_);
  Voice* slot = nullptr;
  for (Voice& v : voices_) {
    // A free slot ends the search; only a full table gets its oldest voice overwritten.
    if (!v.id) {
      slot = &v;
      break;
    }
    // Ids only grow, so the smallest is the oldest.
    if (!slot || v.id.value < slot->id.value) slot = &v;
  }
  *slot = Voice{start.id, start.clip, 0.0, start.volume, start.pitch, start.loop};
}

void VoiceMixer::Stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  if (Voice* v = FindLocked(id)) *v = Voice{};
}

void VoiceMixer::Update(VoiceId id, float volume, float pitch) {
  std::lock_guard lock(mutex_);
  if (Voice* v = FindLocked(id)) {
    v->volume = volume;
    v->pitch = pitch;
  }
}

void VoiceMixer::SetListener(float volume, bool paused) {
  std::lock_guard lock(mutex_);
  listenerVolume_ = volume;
  paused_ = paused;
}

int VoiceMixer::activeVoiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return bool(v.id); }));
}

void VoiceMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
  std::lock_guard lock(mutex_);
  // The buffer is already silent, and positions stand still, so voices resume where they paused.
  if (paused_) return;
  for (Voice& v : voices_)
    if (v.id && !MixVoiceLocked(v, out, frames)) v = Voice{};
}

bool VoiceMixer::MixVoiceLocked(Voice& voice, float* out, int frames) const {
  const AudioClip& clip = *voice.clip;
  const auto length = static_cast<double>(clip.frameCount());
  const auto channels = static_cast<std::size_t>(clip.channels);
  // Clip frames per output frame: a 24000 Hz clip at 48000 Hz output steps 0.5 at pitch 1, and 1.0
  // at pitch 2.
  const double step = static_cast<double>(clip.sampleRate) / outputRate_ * voice.pitch;
  const float gain = voice.volume * listenerVolume_;
  const float* s = clip.samples.data();
  for (int f = 0; f < frames; ++f) {
    if (voice.position >= length) {
      if (!voice.loop) return false;
      // Keeping the overshoot keeps the loop in time: 100.5 in a 100-frame clip goes on at 0.5.
      voice.position = std::fmod(voice.position, length);
    }
    // Linear interpolation between neighbouring frames; the last frame holds at the end.
    const auto i0 = static_cast<std::size_t>(voice.position);
    const std::size_t i1 = i0 + 1 < clip.frameCount() ? i0 + 1 : (voice.loop ? 0 : i0);
    const auto t = static_cast<float>(voice.position - static_cast<double>(i0));
    const float left = s[i0 * channels] + (s[i1 * channels] - s[i0 * channels]) * t;
    const float right = channels > 1 ? s[i0 * channels + 1] + (s[i1 * channels + 1] - s[i0 * channels + 1]) * t : left;
    out[2 * f] += left * gain;
    out[2 * f + 1] += right * gain;
    voice.position += step;
  }
  // A voice that ends exactly with this buffer frees its slot now, not at the next Mix.
  return voice.loop || voice.position < length;
}

}  // namespace vm
