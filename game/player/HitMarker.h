#pragma once
// HitMarker, on the HUD's "HitMarker" image at the crosshair: flashes when a shot of the player's
// strikes an enemy, and its "KillMarker" child, larger and red, when an enemy dies within a moment
// of such a hit. It watches the player's hit count and the level's kill count, so every gun and
// pellet counts the same way, and fades each mark out over its time.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vm {
class Image;
}

namespace vaultmire {

class LevelController;
class PlayerGuns;

class HitMarker : public vm::Component {
 public:
  vm::Ref<vm::Image> hitImage;   // this object's image
  vm::Ref<vm::Image> killImage;  // "KillMarker" below it
  float hitSeconds = 0.2f;
  float killSeconds = 0.5f;
  float killWindow = 0.3f;  // seconds after a hit in which a kill counts as the player's

  // 0..1: how strongly each mark shows now.
  float hitShown() const;
  float killShown() const;

 protected:
  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  static float Fade(float since, float seconds);
  void Paint();

  vm::Ref<PlayerGuns> guns_;
  vm::Ref<LevelController> level_;
  int hits_ = 0;
  int kills_ = 0;
  float hitAt_ = -1e9f;
  float killAt_ = -1e9f;
  float baseHitAlpha_ = 1, baseKillAlpha_ = 1;
};

}  // namespace vaultmire
