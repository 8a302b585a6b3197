/*
 * Static access to one volume and one pause flag; setting them calls no backend, as AudioMixer
 * polls both values.
 */
#include "engine/audio/AudioListener.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/math/Scalar.h"

namespace vm {
namespace {

struct ListenerState {
  float volume = 1;
  bool paused = false;
};

// The running engine's; the process's own while no engine runs.
ListenerState& State() {
  if (Engine* engine = Engine::CurrentOrNull()) return engine->GetOrCreateState<ListenerState>();
  // Separate from any engine's state, so values set here do not carry over when an engine starts.
  static ListenerState none;
  return none;
}

}  // namespace

// NaN is tested first because it fails every ordered comparison a clamp could make.
void AudioListener::SetVolume(float volume) { State().volume = std::isnan(volume) ? 0.0f : Clamp01(volume); }

float AudioListener::volume() { return State().volume; }

void AudioListener::SetPaused(bool paused) { State().paused = paused; }

bool AudioListener::paused() { return State().paused; }

}  // namespace vm

using vm::AudioListener;

VM_REGISTER_COMPONENT(AudioListener) {}
