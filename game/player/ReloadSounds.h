#pragma once
// ReloadSounds: the three sounds of a first-person reload, played on the player's voice when the gun
// animator's events call them: the clip coming out, the new one going in, and the cocking.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vm {
class AudioSource;
}

namespace vaultmire {

class ReloadSounds : public vm::Component {
 public:
  std::string remove, insert, cock;  // clip paths; an empty one is silent
  vm::Ref<vm::AudioSource> aSource;  // the audio source of "Player"

  void RemoveClip() { Play(remove); }
  void InsertClip() { Play(insert); }
  void Cock() { Play(cock); }

 protected:
  void OnFirstFrame() override;

 private:
  void Play(const std::string& clip);
};

}  // namespace vaultmire
