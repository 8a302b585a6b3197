// The placeholder sounds the tool makes: each decodes as the game reads it, at its kind's length,
// audible and shaped. That they are the very files the content ships: ContentWriterTest.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/SoundMaker.h"
#include "engine/audio/WavReader.h"

namespace {

using vaultmire::MadeFile;
using vaultmire::SoundMaker;

// Root mean square of the samples from `from` up to but not including `to`, which must not pass
// the end. An empty range gives 0 instead of dividing by zero. For 0.3 and -0.4 the squares add to
// 0.25, their mean is 0.125 and the result about 0.35.
float Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? static_cast<float>(std::sqrt(sum / double(to - from))) : 0.0f;
}

TEST(SoundMaker, EachClipDecodesAtItsKindsLengthAudibleAndDying) {
  struct Kind {
    std::string prefix;
    int count;
    double minSeconds, maxSeconds;
  };
  // A count of 5 stands for the numbered variants 0 to 4, so enemies/hit0.wav to enemies/hit4.wav;
  // a count of 0 for one clip with no number.
  const Kind kinds[] = {{"enemies/hit", 5, 0.15, 0.3},          {"enemies/growl", 4, 0.6, 1.2},
                        {"weapons/pistol", 0, 0.15, 0.4},        {"weapons/shotgun", 0, 0.3, 0.8},
                        {"weapons/sniper", 0, 0.3, 0.8},         {"weapons/ak47", 0, 0.1, 0.3},
                        {"weapons/empty", 0, 0.03, 0.15},        {"weapons/reload_shotgun", 0, 1.2, 2.0},
                        {"weapons/reload", 0, 0.8, 1.2},         {"weapons/get_ammo", 0, 0.2, 0.5},
                        {"weapons/footsteps", 0, 0.5, 1.0},      {"enemies/ak47", 0, 0.1, 0.3},
                        {"enemies/m60", 0, 0.1, 0.3},            {"enemies/rocket", 0, 0.6, 1.2},
                        {"weapons/magazine_out", 0, 0.1, 0.3},   {"weapons/magazine_in", 0, 0.08, 0.2},
                        {"weapons/cock", 0, 0.1, 0.3}};
  std::set<std::string> expected;
  for (const Kind& k : kinds) {
    if (k.count == 0) expected.insert(k.prefix + ".wav");  // a single clip of its own name
    for (int i = 0; i < k.count; ++i) expected.insert(k.prefix + std::to_string(i) + ".wav");
  }

  const std::vector<MadeFile> sounds = SoundMaker::MakeAll();
  std::set<std::string> paths;
  // Equal byte strings fall together here, so two variants with the same content leave this set
  // smaller than the list of sounds.
  std::set<std::vector<std::uint8_t>> distinct;
  for (const MadeFile& sound : sounds) {
    paths.insert(sound.path);
    distinct.insert(sound.bytes);
    const Kind* kind = nullptr;
    // The longest matching prefix wins. weapons/reload_shotgun.wav also starts with
    // weapons/reload, and judged by that kind it would have to last 0.8 to 1.2 seconds instead of
    // 1.2 to 2.0.
    for (const Kind& k : kinds)
      if (sound.path.starts_with(k.prefix) && (!kind || k.prefix.size() > kind->prefix.size())) kind = &k;
    ASSERT_NE(kind, nullptr) << sound.path;
    auto clip = vm::WavReader::Decode(sound.bytes, sound.path);
    ASSERT_TRUE(clip) << sound.path << ": " << clip.error();
    EXPECT_EQ(clip->sampleRate, SoundMaker::kSampleRate) << sound.path;
    EXPECT_EQ(clip->channels, 1) << sound.path;
    EXPECT_GE(clip->length(), kind->minSeconds) << sound.path;
    EXPECT_LE(clip->length(), kind->maxSeconds) << sound.path;
    const std::size_t n = clip->samples.size();
    EXPECT_GT(Rms(clip->samples, 0, n), 0.1f) << sound.path << " is all but silent";
    // Faded out: the last tenth is well below the loudness of the whole.
    EXPECT_LT(Rms(clip->samples, n - n / 10, n), 0.5f * Rms(clip->samples, 0, n)) << sound.path;
  }
  // Comparing whole sets catches a clip that is missing as well as one whose name merely begins
  // like a known kind.
  EXPECT_EQ(paths, expected);
  EXPECT_EQ(distinct.size(), sounds.size()) << "every variant differs from the others";
}

}  // namespace
