#pragma once
// The on-screen controls the desktop inputs work, by object name (the level interface's names).

#include <string>

namespace vaultmire {

struct HudControls {
  std::string lookPad = "Touchpad0";
  std::string fire = "FireRight";
  std::string otherFire = "FireLeft";  // where fire sits while the sniper rifle is out
  std::string aim = "AKZoom";
  std::string reload = "ReloadButton";
  std::string switchWeapon = "NextWep";
  std::string grenade = "Grenade";
  std::string scope = "Zoom_Slider";
  std::string pause = "PauseButton";
  std::string movementStick = "MovementStick";  // holds the knob with the MovementStick
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string player = "Player";  // jumps where it walks with a StickWalker
};

}  // namespace vaultmire
