#include "app/SoundMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/ContentWriter.h"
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

// A sharp noise crack over a low body thump; bigger guns ring longer and lower.
std::vector<float> SoundMaker::Shot(ShotKind kind) {
  struct Shape {
    float seconds, crack, body, bodyHz, cutoff;
    std::uint64_t seed;
  };
  static constexpr Shape kShapes[] = {{0.25f, 0.03f, 0.05f, 150, 3200, 0x9151},
                                      {0.55f, 0.06f, 0.12f, 70, 1800, 0x5407},
                                      {0.6f, 0.04f, 0.15f, 90, 2600, 0x5419},
                                      {0.2f, 0.025f, 0.045f, 120, 2800, 0xA47},
                                      {0.18f, 0.02f, 0.04f, 100, 2200, 0x3660},
                                      {0.22f, 0.03f, 0.05f, 110, 2400, 0xE447},
                                      {0.9f, 0.25f, 0.2f, 45, 700, 0x80C7}};
  const Shape& shape = kShapes[static_cast<int>(kind)];
  std::vector<float> s(static_cast<std::size_t>(Frames(shape.seconds)));
  Noise noise(shape.seed);
  const float crackFall = DecayStep(shape.crack), bodyFall = DecayStep(shape.body);
  const float tone = LowPass(shape.cutoff);
  float crack = 1, body = 1, phase = 0, filtered = 0;
  for (float& out : s) {
    phase += shape.bodyHz / kRate;
    filtered += tone * (noise.Next() - filtered);
    out = 1.5f * crack * filtered + 0.9f * body * Wave(phase);
    crack *= crackFall;
    body *= bodyFall;
  }
  Finish(s, 0.001f, 0.03f);
  return s;
}

// A dry metallic tick: a short burst of high noise and a fast-dying ring.
std::vector<float> SoundMaker::EmptyClick() {
  std::vector<float> s(static_cast<std::size_t>(Frames(0.08f)));
  Noise noise(0xC11C);
  const float fall = DecayStep(0.006f), ringFall = DecayStep(0.015f);
  float burst = 1, ring = 1, phase = 0;
  for (float& out : s) {
    phase += 2400 / kRate;
    out = burst * noise.Next() + 0.5f * ring * Wave(phase);
    burst *= fall;
    ring *= ringFall;
  }
  Finish(s, 0.0005f, 0.01f);
  return s;
}

// Clicks of a magazine out, in and the slide (or shells pushed in, one after another, for the shotgun).
std::vector<float> SoundMaker::Reload(bool shotgun) {
  const float seconds = shotgun ? 1.6f : 1.0f;
  const int clicks = shotgun ? 5 : 3;
  std::vector<float> s(static_cast<std::size_t>(Frames(seconds)));
  Noise noise(shotgun ? 0x5E11 : 0x4E10);
  const int gap = static_cast<int>(s.size()) / (clicks + 1);
  const float fall = DecayStep(0.08f), tone = LowPass(shotgun ? 1500.0f : 2200.0f);
  float level = 0, filtered = 0;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    if (i % gap == gap / 3 && i / gap < clicks) level = 1;
    filtered += tone * (noise.Next() - filtered);
    s[static_cast<std::size_t>(i)] = level * filtered;
    level *= fall;
  }
  Finish(s, 0.001f, 0.05f);
  return s;
}

// A magazine sliding out (dull, low), snapping in (sharp) or the slide racked (two quick clicks).
std::vector<float> SoundMaker::ReloadClick(ReloadStep step) {
  struct Shape {
    float seconds, cutoff, decay;
    int clicks;
    std::uint32_t seed;
  };
  static constexpr Shape kShapes[] = {{0.18f, 900, 0.05f, 1, 0x0A17}, {0.12f, 2600, 0.025f, 1, 0x1A17}, {0.2f, 3200, 0.02f, 2, 0xC0C4}};
  const Shape& shape = kShapes[static_cast<int>(step)];
  std::vector<float> s(static_cast<std::size_t>(Frames(shape.seconds)));
  Noise noise(shape.seed);
  const int gap = static_cast<int>(s.size()) / (shape.clicks + 1);
  const float fall = DecayStep(shape.decay), tone = LowPass(shape.cutoff);
  float level = 0, filtered = 0;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    if (i % gap == 0 && i / gap < shape.clicks) level = 1;
    filtered += tone * (noise.Next() - filtered);
    s[static_cast<std::size_t>(i)] = level * filtered;
    level *= fall;
  }
  Finish(s, 0.001f, 0.02f);
  return s;
}

// Two rising tones: something good was picked up.
std::vector<float> SoundMaker::Pickup() {
  std::vector<float> s(static_cast<std::size_t>(Frames(0.35f)));
  const float fall = DecayStep(0.12f);
  float level = 1, phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    phase += (i < s.size() / 3 ? 660.0f : 990.0f) / kRate;
    s[i] = level * Wave(phase);
    level *= fall;
  }
  Finish(s, 0.003f, 0.04f);
  return s;
}

// Two muffled steps in one loop, the second softer, quiet at the end so the loop joins cleanly.
std::vector<float> SoundMaker::Footsteps() {
  std::vector<float> s(static_cast<std::size_t>(Frames(0.8f)));
  Noise noise(0xF007);
  const float fall = DecayStep(0.12f), muffle = LowPass(400);
  const std::size_t second = s.size() / 2;
  float level = 1, filtered = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i == second) level = 0.7f;
    filtered += muffle * (noise.Next() - filtered);
    s[i] = level * filtered;
    level *= fall;
  }
  Finish(s, 0.002f, 0.02f);
  return s;
}

std::vector<MadeFile> SoundMaker::MakeAll() {
  std::vector<MadeFile> sounds;
  for (int i = 0; i < kHitCount; ++i)
    sounds.push_back({"enemies/hit" + std::to_string(i) + ".wav", WavWriter::EncodeMono16(Hit(i), kSampleRate)});
  for (int i = 0; i < kGrowlCount; ++i)
    sounds.push_back({"enemies/growl" + std::to_string(i) + ".wav", WavWriter::EncodeMono16(Growl(i), kSampleRate)});
  auto add = [&](const char* path, const std::vector<float>& samples) {
    sounds.push_back({path, WavWriter::EncodeMono16(samples, kSampleRate)});
  };
  add("weapons/pistol.wav", Shot(ShotKind::Pistol));
  add("weapons/shotgun.wav", Shot(ShotKind::Shotgun));
  add("weapons/sniper.wav", Shot(ShotKind::Sniper));
  add("weapons/ak47.wav", Shot(ShotKind::Rifle));
  add("weapons/empty.wav", EmptyClick());
  add("weapons/reload.wav", Reload(false));
  add("weapons/reload_shotgun.wav", Reload(true));
  add("weapons/get_ammo.wav", Pickup());
  add("weapons/footsteps.wav", Footsteps());
  add("weapons/magazine_out.wav", ReloadClick(ReloadStep::MagazineOut));
  add("weapons/magazine_in.wav", ReloadClick(ReloadStep::MagazineIn));
  add("weapons/cock.wav", ReloadClick(ReloadStep::Cock));
  add("enemies/ak47.wav", Shot(ShotKind::EnemyRifle));
  add("enemies/m60.wav", Shot(ShotKind::MachineGun));
  add("enemies/rocket.wav", Shot(ShotKind::RocketLaunch));
  return sounds;
}

}  // namespace vaultmire
