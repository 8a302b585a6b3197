#pragma once
// GameManager: moves the player between scenes and runs the two ends of a level, game over and
// level completed. One lives in every scene, on "Game Manager" in a level scene.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/time/Routine.h"
#include "game/core/StatsLabels.h"

namespace vm {
class AudioSource;
}

namespace vaultmire {

class AnalyticsEvents;
class LevelController;

class GameManager : public vm::Component {
 public:
  vm::Ref<vm::SceneObject> pauseMenu;
  vm::Ref<vm::SceneObject> loadingForest;
  vm::Ref<vm::SceneObject> loadingCity;
  bool isCityMap = false;
  vm::Ref<vm::SceneObject> gameOver;
  vm::Ref<LevelController> lvlController;
  vm::Ref<vm::Transform> levelStatsPnl;
  bool gameover = false;
  // Why the level was lost and how it went, taken when it ends (the player is gone after that).
  enum class LossReason { None, PlayerDied, FriendDied, TooManyEscaped };
  LossReason lossReason = LossReason::None;
  LevelStats endStats;
  vm::Ref<vm::SceneObject> deadScreen;
  std::string gameOverSound;        // clip paths
  std::string levelCompletedSound;
  vm::Ref<vm::AudioSource> aSource;
  std::vector<std::string> levelNamesForest{
      "Forest_First1_NEW",       "Forest_First",
      "Forest_Firstb_shotgunsolo", "Forest_grouphunt",
      "Forest_grouphunt_b_snipersolo", "Forest_corridordefense",
      "Forest_walking1",         "Forest_walking_b_aksolo",
      "Forest_uphillTowerdefense", "Forest_friendsurvival",
      "Forest_friendsurvival_b_akdefense", "Forest_uphillSniperHunt",
      "Forest_mazesurvival",     "Forest_defendmountain"};
  std::vector<std::string> levelNamesCity{
      "City_Level1_reduced",     "City_Level2_rooftop",   "City_Level1b_soloshotgun",
      "City_Level3_survive",     "City_5_friendsniper",   "City_6_friendhunt",
      "City_6b_aksolo",          "City_7_sniperfriendhunt", "City_8_friendprotect",
      "City_8b_snipersolo",      "City_9_friendAKwalk",   "City_10_roofprotect"};

  // What the game manager keeps for its engine's whole life, across scene loads.
  struct Lasting {
    bool giveBomber = false;  // set once a manager has been made
    float vidTime = 0;        // game time before which no video advert is shown
    float vidDelay = 70;      // seconds between video adverts
  };
  static Lasting& lasting();

  // The running engine's first one, inactive ones included, remembered by the engine and found
  // again once it is gone.
  static GameManager* Instance();

  void StartGame(std::string level);
  void NextLevel();
  void StartNext();
  void RestartLevel();
  void MainMenu();
  void Exit();
  void StartExit();
  void PauseGame();
  void ResumeGame();
  void DeactivateAi();
  void GameOver();
  void RevealGameOver();
  void LevelCompleted();
  void RevealLevelCompleted();
  void HideTrees(bool set);
  void RateGame();
  void ShowInterstitial();

  // The market link RateGame opens.
  static constexpr std::string_view kRateLink = "market://details?id=com.tarnwick.vaultmire";
  static constexpr float kPausedTimeScale = 0.0001f;

  // The campaign list of the current map, and whether the current level is its last.
  const std::vector<std::string>& LevelNames() const { return isCityMap ? levelNamesCity : levelNamesForest; }
  bool IsLastLevelOfMap() const;

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  bool InMenuScene() const;
  vm::Routine LoadAfterDelay(std::string level);
  // Asks for a scene load; one that cannot be found or parsed is logged, refused, and the current scene stays.
  bool RequestLoad(std::string_view level);
  void ShowLoadingPanel();
  void HideInterface();
  void MoveCameraToStatsPlace();
  void ShakeCamera();
  void PlayEndSound(const std::string& clip);
  void FillStatsPanel();
  void ReportEnd(void (AnalyticsEvents::*report)(int, bool));
  LevelStats GatherStats() const;
  LossReason ReasonForLoss(bool playerDead) const;
  bool completed_ = false;  // LevelCompleted has run: the level is won, a later game over is ignored
};

}  // namespace vaultmire
