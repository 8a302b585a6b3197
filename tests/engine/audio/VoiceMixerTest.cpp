/*
 * Feeds constant or very short clips to a mixer running at 1000 frames a second and compares the
 * stereo buffer it fills with values worked out by hand. Voices are started with a volume, pitch
 * and loop flag, then each Mix call advances them by the number of frames asked for. No audio
 * device or engine is involved.
 */
#include "engine/audio/VoiceMixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace vm {
namespace {

// Repeats one frame's values for the whole clip; frameValues needs one entry per channel, or the
// samples would not divide into the stated frames.
std::shared_ptr<const AudioClip> Constant(int channels, int frames, std::vector<float> frameValues, int rate = 1000) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "tone";
  clip->sampleRate = rate;
  clip->channels = channels;
  for (int f = 0; f < frames; ++f) clip->samples.insert(clip->samples.end(), frameValues.begin(), frameValues.end());
  return clip;
}

TEST(VoiceMixerTest, MixesVoicesIntoStereoAtTheOutputRate) {
  struct Case {
    const char* label;
    std::shared_ptr<const AudioClip> clip;
    float volume, pitch, listener;
    float left, right;
    int soundingFrames;  // output frames before the voice has played out
  };
  const Case cases[] = {
      {"mono on both sides", Constant(1, 100, {0.5f}), 0.5f, 1, 1, 0.25f, 0.25f, 100},
      {"stereo kept apart", Constant(2, 100, {0.2f, -0.4f}), 1, 1, 1, 0.2f, -0.4f, 100},
      {"six channels: the first two", Constant(6, 100, {0.1f, 0.3f, 0.9f, 0.9f, 0.9f, 0.9f}), 1, 1, 1, 0.1f, 0.3f, 100},
      {"double pitch plays twice as fast", Constant(1, 100, {0.5f}), 1, 2, 1, 0.5f, 0.5f, 50},
      {"half the output rate stretches", Constant(1, 100, {0.5f}, 500), 1, 1, 1, 0.5f, 0.5f, 200},
      {"listener volume scales all", Constant(1, 100, {0.8f}), 1, 1, 0.25f, 0.2f, 0.2f, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    VoiceMixer mixer(1000);
    mixer.SetListener(c.listener, false);
    mixer.Start({VoiceId{1}, c.clip, c.volume, c.pitch, false, "o", 0});
    // Filled with 99 so that frames after the voice ends must be written as zeros, not merely left
    // alone.
    std::vector<float> out(2 * 400, 99.0f);
    mixer.Mix(out.data(), 400);
    for (int f = 0; f < 400; ++f) {
      // A voice lasts frames * (output rate / clip rate) / pitch: 100 frames at 500 Hz give 200
      // output frames, and at pitch 2 with equal rates 50.
      const bool sounding = f < c.soundingFrames;
      ASSERT_NEAR(out[2 * f], sounding ? c.left : 0.0f, 1e-6f) << "frame " << f;
      ASSERT_NEAR(out[2 * f + 1], sounding ? c.right : 0.0f, 1e-6f) << "frame " << f;
    }
    EXPECT_EQ(mixer.activeVoiceCount(), 0) << "played out";
  }
}

TEST(VoiceMixerTest, VoicesAddUpAndPausedOrStoppedOnesAreSilent) {
  VoiceMixer mixer(1000);
  mixer.Start({VoiceId{1}, Constant(1, 1000, {0.25f}), 1, 1, true, "a", 0});
  mixer.Start({VoiceId{2}, Constant(1, 1000, {0.5f}), 1, 1, false, "b", 0});
  std::vector<float> out(2 * 10);
  mixer.Mix(out.data(), 10);
  // 0.25 + 0.5 from the two voices.
  EXPECT_FLOAT_EQ(out[0], 0.75f);

  // Pausing silences the output but keeps the voices, so they sound again once it is lifted.
  mixer.SetListener(1, true);
  mixer.Mix(out.data(), 10);
  EXPECT_EQ(out[0], 0.0f);
  mixer.SetListener(1, false);
  mixer.Stop(VoiceId{2});
  mixer.Update(VoiceId{1}, 0.5f, 1);
  mixer.Mix(out.data(), 10);
  // Index 19 is the right side of the tenth and last frame. Voice 2 is stopped, leaving voice 1 at
  // 0.25 * 0.5 = 0.125.
  EXPECT_FLOAT_EQ(out[19], 0.125f);
  EXPECT_EQ(mixer.activeVoiceCount(), 1);
}

TEST(VoiceMixerTest, LoopingVoiceWrapsAroundItsEnd) {
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate = 1000;
  clip->channels = 1;
  clip->samples = {0.1f, 0.2f, 0.3f};
  VoiceMixer mixer(1000);
  mixer.Start({VoiceId{7}, clip, 1, 1, true, "o", 0});
  std::vector<float> out(2 * 7);
  mixer.Mix(out.data(), 7);
  // Seven frames from a three-frame clip: two full rounds and the first frame again, with no gap
  // or repeat at the seam.
  const float expected[] = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
  for (int f = 0; f < 7; ++f) EXPECT_FLOAT_EQ(out[2 * f], expected[f]) << f;
  EXPECT_EQ(mixer.activeVoiceCount(), 1);
}

}  // namespace
}  // namespace vm
