#pragma once
// FriendHealth: the health of a friend, on its root (the root's first child is the armed part with the
// animator and the model). Enemies' strikes, shots and blasts land through Damage: the health drops,
// the friend's bar follows, a "hit" reaction and a hurt sound play at their own pace, and the strike
// that empties the health shows "Friend died", asks the game manager for the game over 4 s later and
// takes the friend off the targets list.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace vm {
class Animator;
class AudioSource;
class Image;
}  // namespace vm

namespace vaultmire {

class LevelController;

class FriendHealth : public vm::Component {
 public:
  float maxHealth = 100;
  float health = 100;                  // set to maxHealth on the first frame; may go below 0
  vm::Ref<vm::SceneObject> healthGO;   // the interface's panel for this friend
  vm::Ref<vm::Image> healthBar;        // its child "Bar"
  vm::Ref<vm::SceneObject> waypoint;   // carried as a child; left behind when the friend dies
  vm::Ref<vm::Animator> anim;
  float lastHitTime = 0, hitDelay = 0.5f;
  float lastHurttime = 0, hurtDelay = 3;
  vm::Ref<vm::AudioSource> asource;
  std::vector<std::string> hurts;      // hurt clip paths; a single one marks a female friend
  vm::Ref<LevelController> lvlController;

  static constexpr float kGameOverDelay = 4;
  static constexpr float kArmedPartLinger = 3;  // the detached armed part plays its death this long

  // Hits after the one that killed change nothing.
  void Damage(int damage);
  void SetHit();
  void StartTracking();
  bool dead() const { return dead_; }

 protected:
  void OnFirstFrame() override;

 private:
  void TakeHealthPanel();
  void UpdateBar();
  void PlayHurt();
  void Die();
  void LeaveTargets();
  void ReleaseArmedPart();
  bool dead_ = false;
};

}  // namespace vaultmire
