#pragma once
// AudioListener: the ears, on the player's camera. The volume and pause state belong to the running
// engine, not to one listener, as the options menu and the pause screen set them; they survive scene
// loads.

#include "engine/core/Component.h"

namespace vm {

class AudioListener : public Component {
 public:
  // Clamped to 0..1 (NaN counts as 0). Applies at once to everything playing.
  static void SetVolume(float volume);
  static float volume();
  // Paused voices hold their place and do not count down.
  static void SetPaused(bool paused);
  static bool paused();
};

}  // namespace vm
