/*
 * Runs named clips as timers, computing no pose itself. Play turns a name into an index and resets
 * the time, OnFrame adds scaled frame time and then wraps or stops the clip, and Stop clears the
 * index. An index of -1 means nothing is playing, and the queries rest on it. The lists are public
 * and may disagree in size, so lengths are read through LengthAt.
 */
#include "engine/anim/Animation.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"
#include "engine/time/Time.h"

namespace vm {

void Animation::OnCreated() {
  // Scene files set these lists by hand; a mismatch is reported once rather than guessed at.
  if (lengths.size() != clips.size())
    Log::Warning("object \"" + object().name() + "\": animation has " + std::to_string(clips.size()) + " clips but " +
                 std::to_string(lengths.size()) + " lengths");
  // Written as !(x >= 0) so that NaN is caught along with negative lengths.
  for (std::size_t i = 0; i < clips.size() && i < lengths.size(); ++i)
    if (!(lengths[i] >= 0) || std::isinf(lengths[i]))
      Log::Warning("object \"" + object().name() + "\": animation clip \"" + clips[i] + "\" has a bad length");
  for (const std::string& name : looped)
    if (IndexOf(name) < 0)
      Log::Warning("object \"" + object().name() + "\": looped animation clip \"" + name + "\" is not a clip");
}

void Animation::OnEnabled() {
  if (playAutomatically && !clip.empty()) Play();
}

void Animation::OnDisabled() { Stop(); }

void Animation::OnFrame() {
  // A clip started this frame (by whichever component ran first) starts counting next frame.
  if (playing_ < 0 || startFrame_ == Time::frameCount()) return;
  clipTime_ += Time::deltaTime();
  const float length = LengthAt(playing_);
  if (playingLooped_) {
    // The remainder keeps the overshoot: at length 1.2 a time of 1.25 becomes 0.05. A length of 0
    // is held at 0, since fmod by zero gives NaN.
    clipTime_ = length > 0 ? std::fmod(clipTime_, length) : 0.0f;
  } else if (clipTime_ >= length) {
    // A clip of length 0 ends here on the first frame that counts.
    Stop();
  }
}

int Animation::IndexOf(std::string_view name) const {
  // With duplicate names the first one wins.
  for (std::size_t i = 0; i < clips.size(); ++i)
    if (clips[i] == name) return static_cast<int>(i);
  return -1;
}

float Animation::LengthAt(int index) const {
  // A negative index turns into a huge unsigned value, so the one bound check below covers it too.
  const auto i = static_cast<std::size_t>(index);
  if (i >= lengths.size()) return 0.0f;
  const float length = lengths[i];
  return length >= 0 && !std::isinf(length) ? length : 0.0f;
}

bool Animation::IsLooped(int index) const {
  // The index must be valid for clips; Play passes one it has just looked up.
  for (const std::string& name : looped)
    if (name == clips[static_cast<std::size_t>(index)]) return true;
  return false;
}

bool Animation::Play(std::string_view name) {
  const int index = IndexOf(name);
  // Returns before any state is touched, so the clip already playing goes on.
  if (index < 0) return false;
  playing_ = index;
  playingLooped_ = IsLooped(index);
  clipTime_ = 0;
  startFrame_ = Time::frameCount();
  Trace::Write("animation", {{"object", object().name()}, {"clip", name}});
  return true;
}

bool Animation::Play() { return Play(clip); }

void Animation::Stop() {
  playing_ = -1;
  clipTime_ = 0;
}

bool Animation::IsPlaying(std::string_view name) const { return isPlaying() && playingClip() == name; }

std::string_view Animation::playingClip() const {
  // Checked against the list's size: game code may have edited the clips since Play.
  const auto i = static_cast<std::size_t>(playing_);
  return playing_ >= 0 && i < clips.size() ? std::string_view(clips[i]) : std::string_view();
}

// An unknown name gives -1, while a known clip with a missing or bad length gives 0.
float Animation::ClipLength(std::string_view name) const {
  const int index = IndexOf(name);
  return index < 0 ? -1.0f : LengthAt(index);
}

}  // namespace vm

using vm::Animation;

VM_REGISTER_COMPONENT(Animation) {
  c.Field<&Animation::clips>("clips");
  c.Field<&Animation::lengths>("lengths");
  c.Field<&Animation::looped>("looped");
  c.Field<&Animation::clip>("clip");
  c.Field<&Animation::playAutomatically>("playAutomatically");
  // The cast picks the overload without arguments, which plays the default clip.
  c.Method<static_cast<bool (Animation::*)()>(&Animation::Play)>("Play");
  c.Method<&Animation::Stop>("Stop");
}
