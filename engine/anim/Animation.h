#pragma once
// Animation: the simple clip player for props and old-style characters (a door swinging, a gun's
// recoil). Clips are named with their lengths in seconds; a clip plays for its length in scaled
// game time and then stops, unless it is listed as looped. The later animation layer reads the
// playing clip and its time to pose the object. Disabling the component stops it. Each Play is
// traced (event "animation" with "object" and "clip").
//
// In a scene file: "clips": ["Idle", "Fire"], "lengths": [1.2, 0.4], "looped": ["Idle"],
// "clip": "Idle" (played whenever the component is enabled, if playAutomatically).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace vm {

class Animation : public Component {
 public:
  std::vector<std::string> clips;
  std::vector<float> lengths;             // one per clip; a missing or bad length counts as 0
  std::vector<std::string> looped;        // names of the clips that repeat until stopped
  std::string clip;                       // the default clip
  bool playAutomatically = true;

  // Starts the clip from its beginning (also when it was already playing); false for an unknown
  // name, leaving whatever played before.
  bool Play(std::string_view name);
  bool Play();  // the default clip
  void Stop();
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const { return playing_ >= 0; }
  // The playing clip's name, or empty.
  std::string_view playingClip() const;
  // Seconds into the playing clip (wrapped for a looped one).
  float clipTime() const { return clipTime_; }
  // Seconds, or -1 for an unknown clip.
  float ClipLength(std::string_view name) const;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  int IndexOf(std::string_view name) const;
  float LengthAt(int index) const;
  bool IsLooped(int index) const;

  int playing_ = -1;
  bool playingLooped_ = false;
  float clipTime_ = 0;
  std::int64_t startFrame_ = -1;
};

}  // namespace vm
