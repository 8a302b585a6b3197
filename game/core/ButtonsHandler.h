#pragma once
// ButtonsHandler: the one component the on-screen controls talk to. It keeps the level's panels and
// forwards each control to the player's components or to the game manager.

#include "engine/core/Component.h"

namespace vm {
class Slider;
}

namespace vaultmire {

class PlayerGuns;
class SniperScope;
class LookControl;

class ButtonsHandler : public vm::Component {
 public:
  vm::Ref<vm::SceneObject> pauseMenu;
  vm::Ref<vm::SceneObject> loadingForest;
  vm::Ref<vm::SceneObject> loadingCity;
  vm::Ref<vm::SceneObject> sensitivityMenu;
  vm::Ref<vm::SceneObject> gameOverMenu;
  vm::Ref<vm::SceneObject> completeMenu;
  vm::Ref<vm::SceneObject> healthGuy;
  vm::Ref<vm::SceneObject> healthGirl;
  vm::Ref<vm::Slider> sensitivitySlider;
  vm::Ref<vm::SceneObject> player;
  vm::Ref<PlayerGuns> ps;
  vm::Ref<SniperScope> scope;
  vm::Ref<LookControl> rotatePad;

  // The running engine's first one, inactive ones included, remembered by the engine and found
  // again once it is gone.
  static ButtonsHandler* Instance();

  void PlayerRotation(float horizontal, float vertical);
  void FireGun(bool setbutton);
  void GrenadeToss(bool began);
  void Reload();
  void Aim();
  void SwitchGun();
  void ScopeSliderMoved();
  void SensChanged();
  void SaveSens();
  void PauseMenu();
  void Resume();
  void Menu();
  void ExitGame();
  void Restart();
  void NextLevel();

 protected:
  void OnCreated() override;

 private:
  // The player's parts, looked up again while missing (the player may be built after the HUD);
  // once the player is destroyed they stay empty and the handlers do nothing.
  void FindPlayer();
  PlayerGuns* Shoot();
  SniperScope* Scope();
};

}  // namespace vaultmire
