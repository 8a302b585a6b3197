#include "app/SoundMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "app/WavWriter.h"

namespace vaultmire {
namespace {

constexpr float kRate = static_cast<float>(SoundMaker::kSampleRate);
constexpr float kTwoPi = 6.28318530718f;
constexpr float kPeak = 0.9f;

// White noise in -1..1 from a 64-bit linear congruential step: tiny, and the same everywhere.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  float Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>(static_cast<std::int32_t>(state_ >> 32)) / 2147483648.0f;
  }

 private:
  std::uint64_t state_;
};

// A sine near enough for thumps and wobbles, from the phase in turns (0..1), in parabolas.
float Wave(float turns) {
  const float p = turns - static_cast<float>(static_cast<int>(turns));
  return p < 0.5f ? 16 * p * (0.5f - p) : -16 * (p - 0.5f) * (1 - p);
}

// The per-sample factor of a decay that falls to about a third every `seconds`.
float DecayStep(float seconds) { return 1 - 1 / (seconds * kRate); }

// One-pole low-pass coefficient for a cutoff in Hz.
float LowPass(float hz) { return kTwoPi * hz / (kRate + kTwoPi * hz); }

int Frames(float seconds) { return static_cast<int>(seconds * kRate); }

// Short fades at both ends keep the clip from clicking, then the loudest sample is set to kPeak.
void Finish(std::vector<float>& s, float fadeIn, float fadeOut) {
  const int in = std::max(1, Frames(fadeIn));
  const int out = std::max(1, Frames(fadeOut));
  const int n = static_cast<int>(s.size());
  for (int i = 0; i < n; ++i) {
    float g = 1;
    if (i < in) g = static_cast<float>(i) / static_cast<float>(in);
    if (n - 1 - i < out) g = std::min(g, static_cast<float>(n - 1 - i) / static_cast<float>(out));
    s[static_cast<std::size_t>(i)] *= g;
  }
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::abs(v));
  if (peak > 0)
    for (float& v : s) v *= kPeak / peak;
}

}  // namespace

// A falling sine thump under a muffled noise burst, both dying away fast.
std::vector<float> SoundMaker::Hit(int variant) {
  const float v = static_cast<float>(variant);
  std::vector<float> s(static_cast<std::size_t>(Frames(0.16f + 0.03f * v)));
  Noise noise(0x51ED + static_cast<std::uint64_t>(variant));
  const float thumpFall = DecayStep(0.06f + 0.01f * v);
  const float burstFall = DecayStep(0.02f + 0.006f * v);
  const float pitchFall = DecayStep(0.08f);
  const float muffle = LowPass(700 + 260 * v);
  const float startHz = 95 + 14 * v, endHz = 0.5f * startHz;
  float thump = 1, burst = 1, glide = 1, phase = 0, filtered = 0;
  for (float& out : s) {
    phase += (endHz + (startHz - endHz) * glide) / kRate;
    filtered += muffle * (noise.Next() - filtered);
    out = 0.8f * thump * Wave(phase) + 1.6f * burst * filtered;
    thump *= thumpFall;
    burst *= burstFall;
    glide *= pitchFall;
  }
  Finish(s, 0.002f, 0.012f);
  return s;
}

// Two detuned saws and rough noise, pitch sliding down, with a slow wobble in pitch and loudness.
std::vector<float> SoundMaker::Growl(int variant) {
  const float v = static_cast<float>(variant);
  const int n = Frames(0.7f + 0.15f * v);
  std::vector<float> s(static_cast<std::size_t>(n));
  Noise noise(0x6A0 + static_cast<std::uint64_t>(variant));
  const float baseHz = 72 + 9 * v, detune = 0.012f + 0.004f * v;
  const float wobbleHz = 4 + 0.7f * v, tremoloHz = 2.3f + 0.5f * v;
  const float soften = LowPass(900 + 150 * v), rough = LowPass(350);
  float sawA = 0, sawB = 0.37f, wobble = 0, tremolo = 0.25f * v, toned = 0, noisy = 0;
  for (int i = 0; i < n; ++i) {
    const float along = static_cast<float>(i) / static_cast<float>(n);
    const float hz = baseHz * (1 - 0.15f * along) * (1 + 0.04f * Wave(wobble));
    sawA += hz * (1 - detune) / kRate;
    sawB += hz * (1 + detune) / kRate;
    sawA -= static_cast<float>(static_cast<int>(sawA));
    sawB -= static_cast<float>(static_cast<int>(sawB));
    wobble += wobbleHz / kRate;
    tremolo += tremoloHz / kRate;
    toned += soften * ((2 * sawA - 1) + (2 * sawB - 1) - toned);
    noisy += rough * (noise.Next() - noisy);
    s[static_cast<std::size_t>(i)] = (0.7f + 0.3f * Wave(tremolo)) * (toned + 1.2f * noisy);
  }
  Finish(s, 0.08f, 0.25f);
  return s;
}

std::vector<MadeSound> SoundMaker::MakeAll() {
  std::vector<MadeSound> sounds;
  for (int i = 0; i < kHitCount; ++i)
    sounds.push_back({"enemies/hit" + std::to_string(i) + ".wav", WavWriter::EncodeMono16(Hit(i), kSampleRate)});
  for (int i = 0; i < kGrowlCount; ++i)
    sounds.push_back({"enemies/growl" + std::to_string(i) + ".wav", WavWriter::EncodeMono16(Growl(i), kSampleRate)});
  return sounds;
}

vm::Status SoundMaker::WriteAll(const std::vector<MadeSound>& sounds, const std::filesystem::path& audioDir) {
  for (const MadeSound& sound : sounds) {
    const std::filesystem::path file = audioDir / sound.path;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return vm::Error{"cannot make the folder " + file.parent_path().string() + ": " + error.message()};
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(sound.wav.data()), static_cast<std::streamsize>(sound.wav.size()));
    if (!out.flush()) return vm::Error{"cannot write " + file.string()};
  }
  return vm::Status::Ok();
}

}  // namespace vaultmire
