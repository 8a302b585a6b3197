#pragma once
// Bomber: the air strike's plane. On its first frame it picks a target among the level's live
// enemies (the one in front of the player nearest to the others in front, else any behind), starts
// 80 m above it and 200 m off on one of four sides, and flies at it. Each physics step it steers
// toward a point 25 m above the target until the target is 35 m ahead, then flies straight; it
// releases its three bombs when the target is 25 m ahead, 8 m ahead and 10 m behind, climbs away
// and is gone 4 s later.
//
// A target that leaves play (killed, or escaped) while the bomber is still turning in is replaced by
// the same rule among the enemies left. Once on its straight run, or with no enemy left, it keeps
// the run aimed at where the target was last seen in play: it flies on over that spot and measures
// its releases against it, so the rest of the bombs still fall where the enemies were. With no
// enemy at all to aim at, the bomber leaves at once without a run.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace vaultmire {

class LevelController;

class Bomber : public vm::Component {
 public:
  static constexpr float kStartHeight = 80;      // above the target
  static constexpr float kStartDistance = 200;   // off the target, along one of its axes
  static constexpr float kStraightFrom = 35;     // target this far ahead: steering stops
  static constexpr float kFirstRelease = 25;
  static constexpr float kSecondRelease = 8;
  static constexpr float kThirdRelease = -10;    // behind
  static constexpr float kLeaveAhead = 400;      // the climb-away point: ahead and up
  static constexpr float kLeaveUp = 250;
  static constexpr float kGoneAfter = 4;         // seconds after the third release

  float speed = 80;                    // metres a second
  float lerpSpeed = 3;                 // turn blend per second of steps
  vm::Vector3 upOffset{0, 25, 0};      // the steering point above the target
  vm::Ref<LevelController> level;      // whose enemiesList is the live enemies, read, never copied
  std::vector<vm::Ref<vm::Transform>> infront, back;  // live enemies in front of and behind the player
  vm::Ref<vm::Transform> flyTarget;
  vm::Vector3 lastPos{0, 0, 0};        // where it steers
  bool noRotate = false;               // flying straight
  bool b1dropped = false, b2dropped = false;
  bool fired = false;                  // third bomb gone: leaving
  vm::Ref<vm::SceneObject> bomb1, bomb2, bomb3;

  // The run's target: the only enemy in front; of several in front, the one whose distances to all
  // of them add up least (the first on a tie); with none in front, one behind at random.
  static vm::Transform* ChooseTarget(const std::vector<vm::Ref<vm::Transform>>& inFront,
                                     const std::vector<vm::Ref<vm::Transform>>& behind);
  // Whether the target is still one of the level's live enemies.
  bool TargetInPlay() const;

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnPhysicsStep() override;
  void OnDestroyed() override;

 private:
  void SplitEnemies(const vm::Transform* player);
  void PlaceOnApproach(const vm::Transform& target);
  void TurnToward(vm::Vector3 point);
  void Release(vm::SceneObject* bomb, int number);
  void Leave();
  void Abandon();
  void Retarget();

  vm::Ref<vm::Transform> player_;  // whose front the enemies are split by
  bool onRun_ = false;       // a target was chosen and the plane placed
  bool targetLost_ = false;  // traced once
};

}  // namespace vaultmire
