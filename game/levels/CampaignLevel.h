#pragma once
// CampaignLevel: what every campaign level script shares beyond the controller. Each script is a
// small state machine over the controller's stage, wave and phase; ManageEnemies picks the step
// (enemies still alive: the reinforcement step; none: the stage step) and the script supplies both.
// The helpers here are the pieces the scripts are written in: the wave spawn, the spawn-point
// refreshes, the arming of a request, the stage tail, the spawn-area switches and the orders to the
// walking companion (the ArmedCompanion on the first child of friends[0]).
//
// Calls by name the scripts receive: "ManageEnemies" (a delayed start), "ShowTask" and "StartLevel"
// (from the tutorial panel), "setSpeed" (the companion runs). Each is traced as a namedCall.

#include <string_view>

#include "game/levels/LevelController.h"

namespace vaultmire {

class ArmedCompanion;
class PlayerGuns;

class CampaignLevel : public LevelController {
 public:
  ~CampaignLevel() override = 0;

  // The weapon of a request: weap drawn uniformly from [weapFirst, weapEnd) (only the codes 1, 2 and
  // 666 arm), and the speed, range and accuracy an armed enemy gets (0: its own).
  struct Arming {
    int weapFirst = kUnarmed, weapEnd = kUnarmed + 1;
    float weapSpeed = 0, shootRange = 0;
    int accuracy = 0;

    static Arming None() { return {}; }
    static Arming With(int weap, float speed, float range, int accuracy) { return {weap, weap + 1, speed, range, accuracy}; }
    static Arming Drawn(int first, int end, float speed, float range, int accuracy) { return {first, end, speed, range, accuracy}; }
    int DrawWeapon() const;
  };
  static constexpr int kDrawnType = -1;  // a wave's type drawn from [0, maxEnemyTypes)

  // The script's step, and the calls by name it receives.
  void ManageEnemies() final;
  void ManageEnemiesCalledByName();
  virtual void ShowTask() {}
  virtual void StartLevel() {}
  void ShowTaskCalledByName();
  void StartLevelCalledByName();
  // The companion's speed for the run (3 m/s), ordered half a second after a waypoint.
  void SetCompanionRunSpeed();

  // ---- the notation's pieces ----
  // The stage's spawn band, one the script declares in its Needs.
  void UseBand(const SpawnBand& band) {
    minSpawnDistanceSqr = band.minSqr;
    maxSpawnDistanceSqr = band.maxSqr;
  }
  void RefreshNow() { GetSuitableLocs(); }
  void RefreshAt(float seconds) { StartRoutine(GetSuitableLocs(seconds)); }
  // The timed refresh after the delay the previous wave left in startTime (0 at the start).
  void RefreshLate() { RefreshAt(startTime); }
  // maxEnemies enemies, the k-th (k = 1..) after T + k * growthPerWave (fromT: T + (k - 1) * ...);
  // startTime becomes T. The type is drawn from [0, maxEnemyTypes) unless fixed.
  void SendWave(float t, Arming arming = Arming::None(), int type = kDrawnType, bool fromT = false);
  void SendWaveFrom(float t, Arming arming = Arming::None(), int type = kDrawnType) { SendWave(t, arming, type, true); }
  // One enemy, counted in the wave at once.
  void SendOne(int type, float delay, Arming arming = Arming::None());
  // The reinforcement step's own bookkeeping around one replacement.
  void SendReinforcement(int type, float delay, Arming arming = Arming::None());
  bool MayReinforce() const { return phase != phaseFinal && stage < finalStage; }
  int DrawType() const;
  // The stage tail: phase 0, then the next wave, or wave 0 of nextStage after the last one.
  void EndWave(int nextStage);
  void EndWave() { EndWave(stage + 1); }
  // The wave counting alone (some stages count before they spawn).
  void CountWave(int nextStage);
  bool FirstWave() const { return wave == 0; }
  // enemyType itself, or a draw from [0, maxEnemyTypes) while it is -1.
  int TypeOrDrawn() const { return enemyType == -1 ? DrawType() : enemyType; }

  // The reinforcement rules several scripts share.
  // Refresh now; enemyType (drawn while -1), unarmed, after 0.5 s.
  void FixedOrDrawnReinforcement();
  // The solo levels': refresh now, a drawn type; while enemyType is -1 after 0.5 s and a quarter AK
  // with the range given, otherwise at once and unarmed.
  void SoloReinforcement(float armedRange);

  void ShowLevelTitle();
  void ShowCompleted();

  // ---- scene arrays ----
  void SwitchSpawnArea(int index, bool on);
  // spawnPoints again from the active "Respawn" points.
  void RefreshSpawnPoints();
  void ShowWeapon(int index);

  PlayerGuns* Guns() const;

  // ---- companion orders ----
  ArmedCompanion* Companion() const;
  void CompanionWaits(int min, int max);
  void HoldCompanion() { CompanionWaits(999, 999); }
  void ReleaseCompanion(float after);
  void EnableCompanion();
  void OrderRunSpeedSoon();

  // What ManageEnemies runs: enemies alive, or none.
  virtual void ReinforcementStep() {}
  virtual void StageStep() {}

 protected:
  // Runs the script's first-frame values and starts it.
  void OnFirstFrame() override;
  virtual void FirstFrame() {}
  // The "Level n" title; 0: none (the first level shows its task instead).
  virtual int LevelTitle() const { return levelNumber; }

 private:
  void SceneArrayMissing(std::string_view array, int index) const;
};

}  // namespace vaultmire
