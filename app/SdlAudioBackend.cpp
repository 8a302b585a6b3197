/*
 * Opens an SDL output device whose callback pulls audio from the voice mixer. Open starts the
 * audio subsystem, settles the rate and unpauses the device last; the destructor closes the device
 * and releases the subsystem. The device holds a raw pointer to the backend, so it must be closed
 * before the backend goes away.
 */
#include "app/SdlAudioBackend.h"

#include <SDL2/SDL.h>

namespace vaultmire {

namespace {

SDL_AudioDeviceID OpenDevice(int rate, void* userdata, SDL_AudioCallback callback, int allowed, SDL_AudioSpec& got) {
  SDL_AudioSpec wanted{};
  wanted.freq = rate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = SdlAudioBackend::kBufferFrames;
  wanted.callback = callback;
  wanted.userdata = userdata;
  return SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, allowed);
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(kRate));
  SDL_AudioSpec got{};
  backend->device_ = OpenDevice(kRate, backend.get(), &Callback, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE, got);
  if (backend->device_ != 0 && got.freq != kRate) {
    // The mixer resamples clips to one output rate, so it is rebuilt at the device's before the
    // (still paused) device ever calls back.
    SDL_CloseAudioDevice(backend->device_);
    // With the id cleared, the old backend's destructor neither closes the device again nor shuts
    // down the subsystem the second open needs.
    backend->device_ = 0;
    backend.reset(new SdlAudioBackend(got.freq));
    backend->device_ = OpenDevice(got.freq, backend.get(), &Callback, 0, got);
  }
  if (backend->device_ == 0) {
    if (error) *error = std::string("no audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(backend->device_, 0);
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  // Without a device there is nothing to release: Open's failure path quits the subsystem itself.
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a callback in progress
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, Uint8* stream, int bytes) {
  auto* backend = static_cast<SdlAudioBackend*>(self);
  // A stereo float frame is 8 bytes, so 8192 bytes make 1024 frames.
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  backend->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
  SDL_AtomicAdd(&backend->framesMixed_, frames);
}

long long SdlAudioBackend::framesMixed() const {
  return SDL_AtomicGet(const_cast<SDL_atomic_t*>(&framesMixed_));
}

}  // namespace vaultmire
