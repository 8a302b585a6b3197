#pragma once
// IconMaker: the placeholder HUD icons the content ships under textures/hud/ until drawn ones
// replace them: the controls (fire, aim, reload, next weapon, grenade, pause, air strike), the movement stick's
// base and knob, the crosshair, a side view of each gun for the weapon icon, the hit and kill
// markers, the reload ring, the sensitivity slider's knob, the sniper scope's view, the menu's lock,
// and the radar's face, rings and dots. White shapes on
// transparent, so the images' colours tint them; made the same, byte for byte, on every run.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ContentWriter.h"
#include "engine/render-model/Texture.h"

namespace vaultmire {

class IconMaker {
 public:
  // Paths under the content's texture folder; ContentWriter::WriteAll puts them there.
  static std::vector<MadeFile> MakeAll();

  static vm::Texture Fire();
  static vm::Texture Aim();
  static vm::Texture Reload();
  static vm::Texture NextWeapon();
  static vm::Texture Grenade();
  static vm::Texture Pause();
  static vm::Texture AirStrike();
  static vm::Texture StickBase();
  static vm::Texture StickKnob();
  static vm::Texture Crosshair();
  static vm::Texture Pistol();
  static vm::Texture Shotgun();
  static vm::Texture Rifle();
  static vm::Texture SniperRifle();
  static vm::Texture Lock();  // menu/lock.png, on the menu's shut levels and map
  static vm::Texture HitMarker();
  static vm::Texture KillMarker();
  static vm::Texture ProgressRing();
  static vm::Texture SliderKnob();
  static vm::Texture ScopeView();
  static vm::Texture Disc();
  static vm::Texture RadarRings();
};

}  // namespace vaultmire
