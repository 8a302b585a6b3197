#pragma once
// IconMaker: the placeholder HUD icons the content ships under textures/hud/ until drawn ones
// replace them: the controls (fire, aim, reload, next weapon, grenade, pause), the movement stick's
// base and knob, the crosshair, and a side view of each gun for the weapon icon. White shapes on
// transparent, so the images' colours tint them; made the same, byte for byte, on every run.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render-model/Texture.h"

namespace vaultmire {

struct MadeIcon {
  std::string path;               // under the content's texture folder, with '/'
  std::vector<std::uint8_t> png;  // the whole file
};

class IconMaker {
 public:
  static std::vector<MadeIcon> MakeAll();
  // Writes each icon under texturesDir, making folders as needed; stops at the first failure.
  static vm::Status WriteAll(const std::vector<MadeIcon>& icons, const std::filesystem::path& texturesDir);

  static vm::Texture Fire();
  static vm::Texture Aim();
  static vm::Texture Reload();
  static vm::Texture NextWeapon();
  static vm::Texture Grenade();
  static vm::Texture Pause();
  static vm::Texture StickBase();
  static vm::Texture StickKnob();
  static vm::Texture Crosshair();
  static vm::Texture Pistol();
  static vm::Texture Shotgun();
  static vm::Texture Rifle();
  static vm::Texture SniperRifle();
};

}  // namespace vaultmire
