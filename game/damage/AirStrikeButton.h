#pragma once
// AirStrikeButton: the air strike on the level's HUD, the rewarded video's prize. Hidden, picture
// and button, until the reward is granted; then shown, and usable while the level has live enemies
// (the level controller tells it of every spawn, death and escape). Tapped, it calls in one bomber
// and is gone for the rest of the level. A tap while no enemy lives (a button made usable by hand)
// calls nothing and keeps the reward.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneDescription.h"

namespace vm {
class Button;
class Image;
}  // namespace vm

namespace vaultmire {

class LevelController;

class AirStrikeButton : public vm::Component {
 public:
  const vm::ObjectTemplate* bomber = nullptr;  // the plane, its three bombs hanging under it
  vm::Ref<vm::Button> bombButton;              // whose usable state it keeps
  vm::Ref<LevelController> levelController;    // on the game manager, whose enemiesList it reads

  // The running engine's one on an active object, found again once it is gone; null in a scene
  // without one.
  static AirStrikeButton* Instance();

  void GiveRew();
  void EnemySpawned();
  void EnemyKilled();
  void InstantiateBomber();

  bool rewarded() const { return rewarded_; }

 protected:
  void OnFirstFrame() override;

 private:
  LevelController* Level();
  bool EnemiesLive();
  void ShowImage(bool shown);
  void SetUsable(bool usable);

  bool rewarded_ = false;  // granted, perhaps before the first frame: the first frame must not hide it
};

}  // namespace vaultmire
