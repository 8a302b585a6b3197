// Audio: the device-side mix of many voices (what a sound card's thread runs every few
// milliseconds), and a game frame in which sources start one-shots, with its heap allocations.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"

namespace {

// Fills a clip with a ramp from -0.5 up to 0.495 that restarts every 200 samples. The ramp runs
// over interleaved samples, so a stereo clip repeats every 100 frames and a mono one every 200.
std::shared_ptr<const vm::AudioClip> Tone(int channels, double seconds) {
  auto clip = std::make_shared<vm::AudioClip>();
  clip->name = "tone";
  clip->sampleRate = 44100;
  clip->channels = channels;
  clip->samples.resize(static_cast<std::size_t>(seconds * 44100) * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = static_cast<float>(i % 200) / 200.0f - 0.5f;
  return clip;
}

void BM_MixVoices(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  constexpr int kFrames = 512;
  vm::VoiceMixer mixer(48000);
  const auto mono = Tone(1, 2.0), stereo = Tone(2, 2.0);
  // Ids start at 1, and odd indices take the stereo clip, so 32 voices are half mono and half
  // stereo.
  for (int i = 0; i < voices; ++i)
    mixer.Start({vm::VoiceId{static_cast<std::uint32_t>(i + 1)}, i % 2 ? stereo : mono, 0.5f, 1.0f + 0.01f * i, true, "o", 0});
  // Two floats per frame, allocated before the count is read so that the buffer stays out of the
  // figure.
  std::vector<float> out(2 * kFrames);
  const long long before = vmbench::gAllocations.load();
  for (auto _ : state) {
    mixer.Mix(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  // Inverted, the rate becomes time per voice per frame: 32 voices make 16384 voice frames a mix,
  // so a mix of 163.84 microseconds shows as 10 ns.
  state.counters["ns_per_voice_frame"] = benchmark::Counter(static_cast<double>(voices) * kFrames,
                                                            benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
  state.counters["allocations_per_mix"] =
      static_cast<double>(vmbench::gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MixVoices)->Arg(32)->Unit(benchmark::kMicrosecond);

// Sources take turns firing, so a few one-shots start every frame and older ones play out.
class Gunner : public vm::Component {
 public:
  std::shared_ptr<const vm::AudioClip> shot;
  vm::AudioSource* source = nullptr;
  int phase = 0;

 protected:
  void OnFrame() override {
    // Fires on every tenth frame, counted from the starting phase: 9 fires on the first frame, 0
    // on the tenth.
    if (++phase % 10 == 0) source->PlayOneShot(shot, 0.8f);
  }
};

void BM_OneShotFrame(benchmark::State& state) {
  vm::Log::SetEchoToStderr(false);
  const int sources = static_cast<int>(state.range(0));
  vm::Engine engine;
  // At 0.3 s a shot spans 18 frames, longer than the 10 between a source's shots, so they overlap.
  const auto shot = Tone(1, 0.3);
  for (int i = 0; i < sources; ++i) {
    vm::SceneObject& o = engine.scene().CreateObject("gun");
    auto* gunner = o.AddComponent<Gunner>();
    gunner->shot = shot;
    gunner->source = o.AddComponent<vm::AudioSource>();
    // Consecutive phases spread the firing evenly: with 40 sources, 4 fire in each frame.
    gunner->phase = i;
  }
  // Two seconds of frames, well past one shot's length, let starts and endings both get going
  // before allocations are counted.
  for (int i = 0; i < 120; ++i) engine.Step(1.0 / 60);
  const long long before = vmbench::gAllocations.load();
  for (auto _ : state) engine.Step(1.0 / 60);
  state.counters["allocations_per_frame"] =
      static_cast<double>(vmbench::gAllocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["voices"] = engine.GetOrCreateModule<vm::AudioMixer>().activeVoiceCount();
}
BENCHMARK(BM_OneShotFrame)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
