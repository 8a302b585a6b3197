#pragma once
// Radar: the round radar of the level's HUD. It owns three fixed sets of dots, found by their tags
// on its first frame: red for enemies, blue for friends and civilians, gun dots for the weapons
// lying in the level. Whoever appears asks it for a dot; the first free one of the kind takes the
// target, and with none free the target goes unshown.

#include <vector>

#include "engine/core/Component.h"

namespace vaultmire {

class RadarDot;

class Radar : public vm::Component {
 public:
  float radarDistanceSqr = 2500;  // the radar's range, squared world metres
  std::vector<vm::Ref<RadarDot>> redDots, blueDots, gunDots;
  vm::Ref<vm::Transform> player;

  // The running engine's radar, found again once it is gone; nullptr in a scene without one.
  static Radar* Instance();

  void GotNewEnemy(vm::SceneObject& newEnemy);
  void TrackCivilians(vm::SceneObject& t);
  void TrackGun(vm::SceneObject& g);

 protected:
  void OnFirstFrame() override;

 private:
  void CollectDots();
  void HandOut(std::vector<vm::Ref<RadarDot>>& dots, vm::SceneObject& target);
  bool collected_ = false;
};

}  // namespace vaultmire
