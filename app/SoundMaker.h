#pragma once
// SoundMaker: the placeholder sounds the content ships until recorded ones replace them: enemy melee
// thuds ("enemies/hit0.wav".."hit4.wav"), growls ("enemies/growl0.wav".."growl3.wav") and the armed
// enemies' shots ("enemies/ak47.wav", "enemies/m60.wav", "enemies/rocket.wav"); the
// player's gun shots, empty click, reloads, pickup chime and footstep loop (under "weapons/"). They are
// built from noise and saw waves with fixed seeds and plain arithmetic only (no library sine or
// exponential), so making them again, on any machine, gives the same bytes.

#include <filesystem>
#include <string>
#include <vector>

#include "app/ContentWriter.h"

namespace vaultmire {

class SoundMaker {
 public:
  static constexpr int kSampleRate = 22050;
  static constexpr int kHitCount = 5;
  static constexpr int kGrowlCount = 4;

  // Paths under the content's audio folder; ContentWriter::WriteAll puts them there.
  static std::vector<MadeFile> MakeAll();

  // Samples in -1..1, one variant of each kind; variants differ in length, pitch and colour.
  static std::vector<float> Hit(int variant);
  static std::vector<float> Growl(int variant);

  // The guns, by kind: the player's four, then the enemies' machine gun, rifle and rocket launch.
  enum class ShotKind { Pistol, Shotgun, Sniper, Rifle, MachineGun, EnemyRifle, RocketLaunch };
  static std::vector<float> Shot(ShotKind kind);
  static std::vector<float> EmptyClick();
  static std::vector<float> Reload(bool shotgun);
  // One click of a reload, as the reload's own moments call them.
  enum class ReloadStep { MagazineOut, MagazineIn, Cock };
  static std::vector<float> ReloadClick(ReloadStep step);
  static std::vector<float> Pickup();
  static std::vector<float> Footsteps();
};

}  // namespace vaultmire
