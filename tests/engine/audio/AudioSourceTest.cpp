/*
 * Drives audio sources through a real engine and reads the outcome from the silent backend's list
 * of played sounds, the trace, the captured log and the mixer's voice count. A sound goes from the
 * source to the mixer, which records it at once, while its end is only reached by stepping frames.
 * Clips come either from code, with lengths that are easy to count in quarter-second frames, or
 * from WAV files written under the content folder's audio directory.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/time/Time.h"
#include "tests/engine/anim/TraceLines.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/engine/render-model/SceneText.h"

namespace vm {
namespace {

// A clip made in code: `seconds` long at 1000 frames a second.
std::shared_ptr<const AudioClip> MakeClip(const char* name, double seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = 1000;
  clip->channels = 1;
  // At 1000 mono frames a second, a 1.0 s clip is 1000 samples and one quarter-second engine frame
  // covers 250 of them.
  clip->samples.assign(static_cast<std::size_t>(seconds * 1000), 0.5f);
  return clip;
}

// Quarter-second frames add up exactly.
class AudioSourceTest : public testing::Test, public test::OwnContentFixture {
 protected:
  AudioSourceTest() : OwnContentFixture({.frame = 0.25, .quietLog = true}) {}
  const std::vector<PlayedSound>& Played() {
    // The cast is to a reference, so it throws if the engine runs on any backend other than the
    // silent one.
    return dynamic_cast<SilentAudioBackend&>(engine.GetOrCreateModule<AudioMixer>().backend()).played();
  }

  // The engine lives in a base class and is built before this member, so the initializer can
  // already create objects in its scene.
  AudioSource& source = *engine.scene().CreateObject("Shotgun").AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, OneShotIsRecordedAtItsVolumeTimesTheListenerAndPlaysOutInUnscaledTime) {
  // Paused and slowed games still hear a sound play out at its own pace.
  for (float timeScale : {1.0f, 0.0001f}) {
    SCOPED_TRACE(timeScale);
    Time::SetTimeScale(timeScale);
    AudioListener::SetVolume(0.5f);
    source.volume = 0.8f;
    // Opened anew in each pass and closed at the end of the loop body, so the single line expected
    // below belongs to this pass alone.
    test::TraceLines trace;
    // The played list keeps growing across passes, hence the comparison with an earlier size.
    const std::size_t before = Played().size();
    source.PlayOneShot(MakeClip("blast", 1.0), 0.5f);

    ASSERT_EQ(Played().size(), before + 1);
    const PlayedSound& played = Played().back();
    EXPECT_EQ(played.clip, "blast");
    EXPECT_EQ(played.object, "Shotgun");
    // Source volume, one-shot volume and listener volume multiply: 0.8 * 0.5 * 0.5 = 0.2, the same
    // figure the trace must carry.
    EXPECT_FLOAT_EQ(played.volume, 0.8f * 0.5f * 0.5f);
    EXPECT_EQ(played.time, Time::timeAsDouble());
    const auto lines = trace.Events("audio");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["clip"], "blast");
    EXPECT_EQ(lines[0]["object"], "Shotgun");
    EXPECT_FLOAT_EQ(lines[0]["volume"].get<float>(), 0.2f);

    EXPECT_TRUE(source.isPlaying());
    Frames(3);
    EXPECT_TRUE(source.isPlaying()) << "0.75 s of a 1 s clip";
    // The fourth frame brings the total to exactly 1.0 s. In the slowed pass scaled time has moved
    // only 0.0001 s by then, so a voice timed by it would still be playing.
    Frames(1);
    EXPECT_FALSE(source.isPlaying());
  }
}

TEST_F(AudioSourceTest, ListenerPauseHoldsVoicesInPlace) {
  source.PlayOneShot(MakeClip("moan", 0.5));
  AudioListener::SetPaused(true);
  // Eight frames are 2 s, four times the clip's length. The two frames after the pause add up to
  // the full 0.5 s, so the clip ends on time only if the pause neither used up nor reset any of
  // it.
  Frames(8);
  EXPECT_TRUE(source.isPlaying());
  AudioListener::SetPaused(false);
  Frames(2);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ClipPathLoadsOnFirstPlayAndLoopsUntilStopped) {
  std::filesystem::create_directories(content / "audio/ambience");
  const test::Bytes wav = test::BuildWav(test::Wav(1, 1, 1000, 16, test::Bytes(500 * 2, 0)));  // 0.5 s
  io_test::TempFolder::WriteBytes(content / "audio/ambience/wind.wav", std::string(wav.begin(), wav.end()));
  source.clip = "ambience/wind.wav";
  source.loop = true;
  source.Play();
  ASSERT_EQ(Played().size(), 1u);
  // The file is read at the first Play, and the clip is named after the file without its folder or
  // extension.
  EXPECT_EQ(Played()[0].clip, "wind");
  // 2.5 s, five times round the half-second clip.
  Frames(10);
  EXPECT_TRUE(source.isPlaying()) << "a looping clip outlasts its length";
  source.Play();  // replaces the clip's voice rather than adding one
  EXPECT_EQ(engine.GetOrCreateModule<AudioMixer>().activeVoiceCount(), 1);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ClipThatDoesNotLoadWarnsOnceAndPlaysNothing) {
  // Must exist before the first Play, or the one warning would be missed.
  LogCapture log;
  source.clip = "missing.wav";
  source.Play();
  source.Play();
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("missing.wav"));
}

TEST_F(AudioSourceTest, DisabledOrDeactivatedSourceStopsAndRefusesToPlay) {
  struct Case {
    const char* label;
    void (*silence)(AudioSource&);
  };
  const Case cases[] = {
      {"disabled", [](AudioSource& s) { s.SetEnabled(false); }},
      {"object deactivated", [](AudioSource& s) { s.object().SetActive(false); }},
  };
  // Ten seconds and no frames stepped, so a voice can only end here by being silenced.
  const auto clip = MakeClip("siren", 10.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    source.SetClip(clip);
    source.loop = true;
    source.Play();
    // Adds a second voice beside the looping one; silencing the source has to end both, which is
    // why the voice count is checked as well.
    source.PlayOneShot(clip);
    ASSERT_TRUE(source.isPlaying());
    c.silence(source);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(engine.GetOrCreateModule<AudioMixer>().activeVoiceCount(), 0);

    LogCapture log;
    const std::size_t before = Played().size();
    source.Play();
    source.PlayOneShot(clip);
    EXPECT_EQ(Played().size(), before);
    // Each refused call warns, one for Play and one for PlayOneShot, unlike a clip that fails to
    // load, which warns once however often it is played.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    // Both switches are restored whichever one the case used, so the next case starts from an
    // enabled source on an active object.
    source.SetEnabled(true);
    source.object().SetActive(true);
  }
}

TEST_F(AudioSourceTest, DestroyedSourceStops) {
  source.PlayOneShot(MakeClip("scream", 10.0));
  engine.scene().Destroy(source.object());
  // Destruction takes effect at the end of a frame, so one must pass first. The check then asks
  // the mixer, since the source is gone.
  Frames(1);
  EXPECT_EQ(engine.GetOrCreateModule<AudioMixer>().activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, FullVoiceTableGivesTheOldestVoiceUp) {
  AudioMixer& mixer = engine.GetOrCreateModule<AudioMixer>();
  const auto clip = MakeClip("step", 10.0);
  const VoiceId first = mixer.Play(source, clip, 1, false);
  // Counts from 1 because the first voice already holds a place; the table ends up exactly full
  // with nothing pushed out.
  for (int i = 1; i < AudioMixer::kMaxVoices; ++i) mixer.Play(source, clip, 1, false);
  ASSERT_TRUE(mixer.IsPlaying(first));
  const VoiceId extra = mixer.Play(source, clip, 1, false);
  EXPECT_TRUE(mixer.IsPlaying(extra));
  EXPECT_FALSE(mixer.IsPlaying(first));
  EXPECT_EQ(mixer.activeVoiceCount(), AudioMixer::kMaxVoices);
}

TEST_F(AudioSourceTest, SceneFileSetsTheSourceAndPlayOnAwakePlaysIt) {
  std::filesystem::create_directories(content / "audio");
  // Two float samples over two channels make a single stereo frame, 1/8000 s long.
  const test::Bytes wav = test::BuildWav(test::Wav(3, 2, 8000, 32, test::Float32({0.1f, 0.2f})));
  io_test::TempFolder::WriteBytes(content / "audio/alarm.wav", std::string(wav.begin(), wav.end()));
  ASSERT_TRUE(test::BuildSceneText(engine, R"({"objects": [
    {"name": "Alarm", "components": [{"type": "AudioSource", "fields": {
      "clip": "alarm.wav", "playOnAwake": true, "loop": true, "volume": 0.25, "pitch": 1.5}}]}]})"));
  auto* alarm = engine.scene().Find("Alarm")->GetComponent<AudioSource>();
  ASSERT_NE(alarm, nullptr);
  EXPECT_TRUE(alarm->loop);
  EXPECT_EQ(alarm->pitch, 1.5f);
  EXPECT_TRUE(alarm->isPlaying());
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played()[0].object, "Alarm");
  // The recorded volume includes the listener's, so this also expects a listener volume of 1.
  EXPECT_FLOAT_EQ(Played()[0].volume, 0.25f);
}

}  // namespace
}  // namespace vm
