/*
 * Builds WAV files in memory, decodes them and checks either the resulting clip or the reason for
 * refusal. The first test covers the sample formats that must decode, the second starts from one
 * good file and spoils a single aspect per case, and the last covers the size limit. Errors are
 * matched by a telling fragment, so the rest of a message can change freely.
 */
#include "engine/audio/WavReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "tests/engine/audio/WavBytes.h"

namespace vm {
namespace {

using test::BuildWav;
using test::Bytes;
using test::WavParts;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(WavReaderTest, EachSampleFormatRoundTrips) {
  struct Case {
    const char* label;
    WavParts wav;
    std::vector<float> expected;
    // Largest error allowed per sample. Integer formats get one step, since full scale cannot be
    // stored exactly: 1 in 16 bits is written as 32767, not 32768. Float samples must match
    // exactly.
    float tolerance;
  };
  WavParts withChunk = test::Wav(1, 2, 44100, 16, test::Pcm16({-1, 1, 0.25f, -0.25f}));
  // Three bytes is an odd length, so a pad byte follows that the chunk's size does not count. A
  // reader that forgets it looks for the data chunk one byte too early.
  withChunk.unknownChunk = "abc";
  // In the out-of-range case 2 is clamped to 1, while the infinity and the NaN become 0 and the
  // ordinary -0.5 passes through untouched.
  const std::vector<Case> cases = {
      {"8-bit mono", test::Wav(1, 1, 11025, 8, test::Pcm8({-1, -0.5f, 0, 0.5f, 0.99f})), {-1, -0.5f, 0, 0.5f, 0.99f},
       1.0f / 128},
      {"16-bit stereo, odd unknown chunk before the data", withChunk, {-1, 1, 0.25f, -0.25f}, 1.0f / 32768},
      {"32-bit float", test::Wav(3, 1, 48000, 32, test::Float32({0.125f, -0.75f, 0})), {0.125f, -0.75f, 0}, 0},
      {"32-bit float, extensible header, out-of-range values tamed",
       test::Extensible(test::Wav(3, 1, 22050, 32, test::Float32({2, -kInf, kNaN, -0.5f}))), {1, 0, 0, -0.5f}, 0},
      {"16-bit extensible, 8 channels",
       test::Extensible(test::Wav(1, 8, 8000, 16, test::Pcm16({0, 0.5f, 0, 0, 0, 0, 0, -0.5f}))),
       {0, 0.5f, 0, 0, 0, 0, 0, -0.5f}, 1.0f / 32768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Result<AudioClip> clip = WavReader::Decode(BuildWav(c.wav), "shot");
    ASSERT_TRUE(clip) << clip.error();
    EXPECT_EQ(clip->name, "shot");
    EXPECT_EQ(clip->sampleRate, static_cast<int>(c.wav.rate));
    EXPECT_EQ(clip->channels, c.wav.channels);
    // Samples are counted across all channels, so eight samples in eight channels are one frame.
    EXPECT_EQ(clip->frameCount(), c.expected.size() / c.wav.channels);
    ASSERT_EQ(clip->samples.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(clip->samples[i], c.expected[i], c.tolerance) << i;
  }
}

TEST(WavReaderTest, DamagedFilesAreRefusedWithTheReason) {
  // Four mono 16-bit samples: 8 bytes of data in frames of 2 bytes, the base the sizes in the
  // cases below are chosen against.
  const WavParts good = test::Wav(1, 1, 8000, 16, test::Pcm16({0.1f, 0.2f, 0.3f, 0.4f}));
  struct Case {
    const char* label;
    std::function<Bytes()> make;
    const char* reason;
  };
  // Turns a small edit into a maker of file bytes. Each call edits its own copy of the good parts,
  // so no case sees another's damage.
  const auto with = [&](auto change) {
    return [=]() {
      WavParts w = good;
      change(w);
      return BuildWav(w);
    };
  };
  // Where a case changes the frame size, the data is resized to whole frames so that the intended
  // fault is the one reported: nine 16-bit channels take 18 bytes a frame, so 36 bytes are two
  // frames, and 24-bit mono takes 3, so 12 bytes are four. The claimed data size of 7 does the
  // opposite, ending halfway through a 2-byte frame.
  const std::vector<Case> cases = {
      {"shorter than a header", [] { return Bytes{'R', 'I', 'F', 'F', 4, 0}; }, "too short"},
      {"not RIFF", [&] { Bytes b = BuildWav(good); b[3] = 'X'; return b; }, "not a RIFF/WAVE file"},
      {"cut short", [&] { Bytes b = BuildWav(good); b.resize(b.size() - 3); return b; }, "truncated"},
      {"RIFF size far past the end", with([](WavParts& w) { w.riffSize = 0xFFFFFFFFu; }), "truncated"},
      {"RIFF size too small", with([](WavParts& w) { w.riffSize = 2; }), "too small"},
      {"data chunk longer than the file", with([](WavParts& w) { w.dataSize = 4000; }), "runs past the end"},
      {"data chunk cut inside its frames", with([](WavParts& w) { w.dataSize = 7; }), "whole number"},
      {"fmt chunk too short", with([](WavParts& w) { w.fmtSize = 12; }), "expected at least 16"},
      {"extensible fmt chunk too short", with([](WavParts& w) { w.extensible = true; w.fmtSize = 24; }), "at least 40"},
      {"no channels", with([](WavParts& w) { w.channels = 0; }), "0 channels"},
      {"nine channels", with([](WavParts& w) { w.channels = 9; w.data.resize(18 * 2); }), "9 channels"},
      {"rate of zero", with([](WavParts& w) { w.rate = 0; }), "sample rate 0 out of range"},
      {"absurd rate", with([](WavParts& w) { w.rate = 50000000; }), "sample rate 50000000"},
      {"24-bit PCM", with([](WavParts& w) { w.bits = 24; w.data.resize(12); }), "unsupported sample format"},
      {"16-bit float", with([](WavParts& w) { w.tag = 3; }), "unsupported sample format"},
      {"compressed", with([](WavParts& w) { w.tag = 2; w.bits = 4; }), "unsupported sample format"},
      {"block align wrong", with([](WavParts& w) { w.blockAlign = 4; }), "block align"},
      {"byte rate wrong", with([](WavParts& w) { w.byteRate = 1; }), "byte rate"},
      {"no fmt chunk", with([](WavParts& w) { w.withFormat = false; }), "no fmt chunk"},
      {"no data chunk", with([](WavParts& w) { w.withData = false; }), "no data chunk"},
      {"two fmt chunks", with([](WavParts& w) { w.twoFormats = true; }), "more than one fmt"},
      {"no samples", with([](WavParts& w) { w.data.clear(); }), "no samples"},
  };
  for (const Case& c : cases) {
    Result<AudioClip> clip = WavReader::Decode(c.make(), "bad");
    ASSERT_FALSE(clip) << c.label;
    // The fragment shows that the file was refused for its own fault and not for some other one
    // met earlier.
    EXPECT_NE(clip.error().find(c.reason), std::string::npos) << c.label << ": " << clip.error();
  }
}

TEST(WavReaderTest, MoreThan32MiBIsRefusedUnread) {
  // One byte over the limit and all zeros, so it is not a RIFF file either. An error that names
  // the limit shows the size is checked before the contents.
  Bytes huge(WavReader::kMaxFileBytes + 1, 0);
  Result<AudioClip> clip = WavReader::Decode(huge, "huge");
  ASSERT_FALSE(clip);
  EXPECT_NE(clip.error().find("32 MiB"), std::string::npos);
}

}  // namespace
}  // namespace vm
