/*
 * A voice reaches the mixer before the record limit is tested, so a full list ends the recording
 * but not the sound; a record keeps the listener volume of its start.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace vm {

SilentAudioBackend::SilentAudioBackend(int outputRate) : mixer_(outputRate) { played_.reserve(256); }

void SilentAudioBackend::StartVoice(const VoiceStart& start) {
  mixer_.Start(start);
  if (played_.size() >= kMaxRecords || !start.clip) return;
  played_.push_back({start.clip->name, std::string(start.objectName), start.time, start.volume * listenerVolume_});
}

void SilentAudioBackend::SetListener(float volume, bool paused) {
  listenerVolume_ = volume;
  mixer_.SetListener(volume, paused);
}

}  // namespace vm
