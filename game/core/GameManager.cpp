/*
 * Runs what surrounds play: loading scenes, pausing, and the two ends of a level, lost or
 * completed. Each end has two steps: the first runs at once, halts the enemies and reports the
 * result; a delayed call then plays the sound, moves the camera and shows the panel. The flags
 * `gameover` and `completed_` keep the ends apart, so whichever comes first shuts out the other.
 * Scene loads go through RequestLoad, and its answer decides what happens to the panels or the
 * time scale. State that must outlast a scene is kept on the engine.
 */
#include "game/core/GameManager.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/CachedComponent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Application.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"
#include "engine/services/AdMediation.h"
#include "engine/time/Time.h"
#include "engine/ui/RichTextLabel.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/allies/AttackTargets.h"
#include "game/core/ButtonsHandler.h"
#include "game/core/StatsLabels.h"
#include "game/levels/LevelController.h"
#include "game/menus/AnalyticsEvents.h"
#include "game/player/ScopeSway.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerGuns.h"

namespace vaultmire {

namespace {

constexpr std::string_view kMenuScene = "MAIN";
constexpr std::string_view kPlacement = "default";

vm::Scene& CurrentScene() { return vm::Engine::Current().scene(); }

// Null is ignored in both overloads, so a lookup's result or an unassigned panel can be passed
// without a test.
void SetActive(const vm::Ref<vm::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetActive(vm::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

// Looked up on the first frame and at the two ends of a level. Those a level needs are required
// beside a level script: the menu has neither.
constexpr vm::SceneLookup<> kDeadScreen{"deadScreen"};
constexpr vm::SceneLookup<> kMainCamera{"Main Camera"};
constexpr vm::SceneLookup<> kGunAnimator{"Gun_Animator"};
// A different object from `Main Camera`: this one is hidden with the interface, while the main
// camera stays for the closing view.
constexpr vm::SceneLookup<> kCameraObject{"Camera"};
constexpr vm::TagLookup<> kCanvas{"Canvas"};
constexpr vm::SceneLookup<> kPlayer{"Player"};
constexpr vm::SceneLookup<> kWaypoint{"Waypoint"};
constexpr vm::SceneLookup<> kStatsPlace{"Camera_stats_place"};
constexpr vm::SceneLookup<> kTrees{"TREES"};
// Below the completed panel, inactive ones included: the labels may sit in groups.
constexpr vm::DescendantLookup<vm::RichTextLabel> kTimeLabel{"timeN"};
constexpr vm::DescendantLookup<vm::RichTextLabel> kKillsLabel{"killsN"};
constexpr vm::DescendantLookup<vm::RichTextLabel> kShotsLabel{"shotsN"};
constexpr vm::DescendantLookup<vm::RichTextLabel> kHeadshotsLabel{"headshotsN"};
constexpr vm::DescendantLookup<vm::RichTextLabel> kAccuracyLabel{"accuracyN"};
constexpr vm::DescendantLookup<> kNextButton{"Next"};

// Null both when the object is missing and when it lacks the component.
template <class T>
T* ComponentOn(const vm::SceneLookup<>& lookup) {
  vm::SceneObject* o = lookup.Find(CurrentScene());
  return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

GameManager* GameManager::Instance() { return vm::FindCachedComponent<GameManager>(vm::Engine::Current(), true); }

// Belongs to the engine, not the scene, so the video timing used by ShowInterstitial carries over
// from one level to the next.
GameManager::Lasting& GameManager::lasting() { return vm::Engine::Current().GetOrCreateState<Lasting>(); }

bool GameManager::InMenuScene() const {
  return vm::Engine::Current().scenes().activeSceneName() == kMenuScene;
}

void GameManager::OnCreated() {
  vm::Time::SetSleepTimeout(vm::Time::kNeverSleep);
  lasting().giveBomber = true;
  // In a level the panels come from ButtonsHandler and replace what this component's own fields
  // were given. The menu, and a level without a ButtonsHandler, keep those fields.
  if (InMenuScene()) return;
  ButtonsHandler* buttons = ButtonsHandler::Instance();
  if (!buttons) return;
  pauseMenu = buttons->pauseMenu;
  gameOver = buttons->gameOverMenu;
  // Kept as a transform, so an unassigned panel has to be caught before its transform is taken.
  levelStatsPnl = buttons->completeMenu ? &buttons->completeMenu->transform() : nullptr;
  loadingForest = buttons->loadingForest;
  loadingCity = buttons->loadingCity;
}

void GameManager::OnFirstFrame() {
  vm::Time::SetTargetFrameRate(60);
  lvlController = GetComponent<LevelController>();
  if (!InMenuScene()) {
    // GameOver shows the screen through this kept reference and does not look it up again.
    deadScreen = kDeadScreen.Find(CurrentScene());
    SetActive(deadScreen, false);
    // Without a level script the value from the scene data stands.
    if (lvlController) isCityMap = lvlController->isCity;
    // Only logged, not fatal: the code that uses either one tests it for null.
    if (!lvlController || !levelStatsPnl) vm::Log::Error("No level controller or stats panel assigned!");
  }
  aSource = ComponentOn<vm::AudioSource>(kMainCamera);
}

// ---- scene flow -----------------------------------------------------------------------------------

bool GameManager::RequestLoad(std::string_view level) {
  // A refusal is logged and returned as false, and only an accepted load is traced. Callers must
  // check the answer before they act as if the scene were going away.
  if (vm::Status accepted = vm::Engine::Current().scenes().LoadScene(level); !accepted) {
    vm::Log::Error("GameManager: cannot load scene \"" + std::string(level) + "\": " + accepted.error());
    return false;
  }
  vm::Trace::Write("loadScene", {{"name", level}});
  return true;
}

void GameManager::ShowLoadingPanel() { SetActive(isCityMap ? loadingCity : loadingForest, true); }

void GameManager::StartGame(std::string level) {
  ShowInterstitial();
  StartRoutine(LoadAfterDelay(std::move(level)));
}

// The name is taken by value so that the coroutine owns it: StartGame returns during the wait, and
// a reference to its argument would dangle. The loading panel appears only once the load is
// accepted.
vm::Routine GameManager::LoadAfterDelay(std::string level) {
  co_await vm::WaitSeconds{0.3f};
  if (RequestLoad(level)) ShowLoadingPanel();
}

// Swaps the completed panel for the loading panel at once, but asks for the load only two seconds
// later. StartNext reverses the swap if the load is refused.
void GameManager::NextLevel() {
  if (levelStatsPnl) levelStatsPnl->object().SetActive(false);
  ShowInterstitial();
  ShowLoadingPanel();
  CallLater<&GameManager::StartNext>(2.0f);
}

bool GameManager::IsLastLevelOfMap() const {
  // Level numbers count from 1, so with 10 names the last level is number 10.
  return lvlController && lvlController->levelNumber >= static_cast<int>(LevelNames().size());
}

void GameManager::StartNext() {
  // The level numbered N is entry N - 1, so entry N is its successor; after a map's last level,
  // and without a controller, there is none and the menu follows.
  const std::vector<std::string>& names = LevelNames();
  // The -1 for a missing controller fails the range test below. With 10 names, level 9 gives index
  // 9, the tenth name, while level 10 gives index 10, which is out of range and leads to the menu.
  const int next = lvlController ? lvlController->levelNumber : -1;
  const bool hasNext = next >= 0 && next < static_cast<int>(names.size());
  if (RequestLoad(hasNext ? std::string_view(names[static_cast<std::size_t>(next)]) : kMenuScene)) return;
  // Refused: the completed panel comes back so another choice can be made.
  SetActive(loadingForest, false);
  SetActive(loadingCity, false);
  if (levelStatsPnl) levelStatsPnl->object().SetActive(true);
}

// The time scale goes back to 1 only with a load that will happen: a refused one leaves the panel
// it came from paused and working.
void GameManager::RestartLevel() {
  ShowInterstitial();
  if (RequestLoad(vm::Engine::Current().scenes().activeSceneName())) vm::Time::SetTimeScale(1);
}

void GameManager::MainMenu() {
  if (RequestLoad(kMenuScene)) vm::Time::SetTimeScale(1);
}

void GameManager::Exit() {
  vm::Time::SetTimeScale(1);
  CallLater<&GameManager::StartExit>(0.25f);
}

void GameManager::StartExit() { vm::Application::Quit(); }

// A pause is only the panel and the time scale; no flag records it. ResumeGame sets the scale to 1
// whatever it was before.
void GameManager::PauseGame() {
  SetActive(pauseMenu, true);
  vm::Time::SetTimeScale(kPausedTimeScale);
  vm::Trace::Write("pause");
}

void GameManager::ResumeGame() {
  SetActive(pauseMenu, false);
  vm::Time::SetTimeScale(1);
  vm::Trace::Write("resume");
}

// ---- the two ends of a level -----------------------------------------------------------------------

void GameManager::DeactivateAi() {
  // Both ends of a level come through here, and LevelCompleted may do so more than once, so these
  // steps have to bear repeating.
  if (auto* civilians = GetComponent<AttackTargets>()) civilians->targets.clear();
  for (EnemyBehaviour* ai : CurrentScene().FindComponents<EnemyBehaviour>(true)) ai->NullTargetGameEnd();
}

void GameManager::HideInterface() {
  vm::Scene& scene = CurrentScene();
  SetActive(kGunAnimator.Find(scene), false);
  SetActive(kCameraObject.Find(scene), false);
  // The canvas itself stays active and only its direct children are hidden. An end panel may be
  // one of them, so callers show their panel or dead screen after this call, never before.
  if (vm::SceneObject* canvas = kCanvas.First(scene))
    for (int i = 0, n = canvas->childCount(); i < n; ++i) canvas->childObject(i).SetActive(false);
}

void GameManager::GameOver() {
  // The first end wins. Since LevelCompleted sets `completed_` at once, the level cannot be lost
  // during the four seconds before its panel appears.
  if (gameover || completed_) return;
  DeactivateAi();
  // Disabled rather than removed, because the loss reason and the statistics below still read its
  // counts.
  if (lvlController) lvlController->SetEnabled(false);
  vm::Scene& scene = CurrentScene();
  vm::SceneObject* player = kPlayer.Find(scene);
  PlayerHealth* health = player ? player->GetComponent<PlayerHealth>() : nullptr;
  // A player without a health component counts as not dead, which sends the loss down the branch
  // without the dead screen.
  const bool playerDead = health && health->health <= 0;
  lossReason = ReasonForLoss(playerDead);
  // Has to run before the player is destroyed below, as the shot counts are read from the player's
  // guns.
  endStats = GatherStats();
  // The camera and the waypoint are detached first, so that destroying the player does not take
  // them along as its children. The closing view still needs the camera.
  if (vm::SceneObject* camera = kMainCamera.Find(scene)) camera->transform().SetParent(nullptr);
  if (vm::SceneObject* waypoint = kWaypoint.Find(scene)) waypoint->transform().SetParent(nullptr);
  if (player) scene.Destroy(*player);
  HideInterface();
  // A dead player gets two seconds of the dead screen before the panel; any other loss asks for
  // the panel without delay.
  if (playerDead) {
    CallLater<&GameManager::RevealGameOver>(2.0f);
    SetActive(deadScreen, true);
    if (deadScreen)
      if (auto* anim = deadScreen->GetComponent<vm::Animation>()) anim->Play();
  } else {
    CallLater<&GameManager::RevealGameOver>(0.0f);
  }
  gameover = true;
  vm::Trace::Write("gameOver", {{"dead", playerDead}});
  ReportEnd(&AnalyticsEvents::PlayerDiedEvent);
}

// Every lost level is reported as the player's death, whatever ended it (a friend's death, escapes).
void GameManager::ReportEnd(void (AnalyticsEvents::*report)(int, bool)) {
  // The event arrives as a member pointer so that both ends share these tests. Without analytics
  // or a level controller nothing is reported.
  AnalyticsEvents* events = AnalyticsEvents::Instance();
  if (events && lvlController) (events->*report)(lvlController->levelNumber, lvlController->isCity);
}

void GameManager::PlayEndSound(const std::string& clip) {
  if (!aSource) return;
  // Stops the source even when no clip is set, so a level without an end sound still silences what
  // it was playing.
  aSource->Stop();
  if (!clip.empty()) aSource->PlayOneShot(clip);
}

void GameManager::ShakeCamera() {
  if (auto* shake = ComponentOn<ScopeSway>(kMainCamera)) shake->swayStrength = 1;
}

void GameManager::MoveCameraToStatsPlace() {
  vm::Scene& scene = CurrentScene();
  vm::SceneObject* camera = kMainCamera.Find(scene);
  vm::SceneObject* place = kStatsPlace.Find(scene);
  if (!camera) return;
  // GameOver has already detached the camera, but a completed level has not. Without a stats place
  // the detaching is all that happens.
  camera->transform().SetParent(nullptr);
  if (place) camera->transform().SetPositionAndRotation(place->transform().position(), place->transform().rotation());
}

void GameManager::RevealGameOver() {
  PlayEndSound(gameOverSound);
  ShakeCamera();
  MoveCameraToStatsPlace();
  SetActive(gameOver, true);
  // `shown` records whether a panel was assigned at all.
  vm::Trace::Write("gameOverPanel", {{"shown", static_cast<bool>(gameOver)}});
}

void GameManager::LevelCompleted() {
  if (gameover) return;
  // A repeated call asks for the reveal again, but the analytics event is sent only for the first.
  const bool first = !completed_;
  completed_ = true;
  CallLater<&GameManager::RevealLevelCompleted>(4.0f);
  DeactivateAi();
  if (first) ReportEnd(&AnalyticsEvents::LevelCompletedEvent);
}

void GameManager::RevealLevelCompleted() {
  // This step is also published by name and so can run without LevelCompleted; a lost level keeps
  // its own panel even then.
  if (gameover) return;
  ShakeCamera();
  PlayerGuns* shoot = ComponentOn<PlayerGuns>(kPlayer);
  // Unlike GameOver, this end keeps the player and only halts its guns, so FillStatsPanel can
  // still read the shots and the health.
  if (shoot) shoot->StopAllRoutines();
  PlayEndSound(levelCompletedSound);
  HideInterface();
  MoveCameraToStatsPlace();
  if (!levelStatsPnl) return;
  levelStatsPnl->object().SetActive(true);
  FillStatsPanel();
  if (shoot) shoot->SetEnabled(false);
  // A map's last level has no successor to offer.
  if (IsLastLevelOfMap()) SetActive(kNextButton.Below(levelStatsPnl->object()), false);
}

// Whatever a missing controller or missing guns cannot supply keeps the default from LevelStats.
LevelStats GameManager::GatherStats() const {
  LevelStats stats;
  stats.seconds = vm::Time::timeSinceLevelLoad();
  if (lvlController) {
    stats.kills = lvlController->kills;
    stats.headshots = lvlController->hitHead;
  }
  if (auto* shoot = ComponentOn<PlayerGuns>(kPlayer)) {
    stats.shotsFired = shoot->shotsFired;
    stats.shotsHit = shoot->shotsHit;
  }
  return stats;
}

// The player's death is what the player saw; a level ends lost otherwise by its escapes or by a
// friend (or the civilians) it had to keep alive.
GameManager::LossReason GameManager::ReasonForLoss(bool playerDead) const {
  // Death takes precedence even when the escapes have also reached their limit.
  if (playerDead) return LossReason::PlayerDied;
  // With maxEscapes at 3, two escapes do not count as the cause and three do. The test for more
  // than zero matters when maxEscapes is 0: otherwise a level without a single escape would be put
  // down to escapes.
  if (lvlController && lvlController->escaped > 0 && lvlController->escaped >= lvlController->maxEscapes)
    return LossReason::TooManyEscaped;
  return LossReason::FriendDied;
}

void GameManager::FillStatsPanel() {
  // The panel is not tested here; the caller must have made sure that it exists.
  const vm::SceneObject& panel = levelStatsPnl->object();
  using vm::RichTextLabel;
  const StatsLabels labels{kTimeLabel.GetBelow<RichTextLabel>(panel), kKillsLabel.GetBelow<RichTextLabel>(panel),
                           kShotsLabel.GetBelow<RichTextLabel>(panel), kHeadshotsLabel.GetBelow<RichTextLabel>(panel),
                           kAccuracyLabel.GetBelow<RichTextLabel>(panel)};
  const LevelStats stats = GatherStats();
  FillStatsLabels(labels, stats);
  // A whole percentage, cut and not rounded: 7 hits from 9 shots give 77. No shots give 0 instead
  // of a division by zero. This value goes only to the trace; the labels are filled from the
  // statistics themselves.
  const int accuracy =
      stats.shotsFired > 0
          ? static_cast<int>(static_cast<float>(stats.shotsHit) / static_cast<float>(stats.shotsFired) * 100.0f)
          : 0;
  // The health the player finished with goes to the trace too: how close a won run came to losing.
  const PlayerHealth* health = ComponentOn<PlayerHealth>(kPlayer);
  // Seconds are cut to whole ones, and a missing health component is written as 0.
  vm::Trace::Write("levelCompleted", {{"time", static_cast<int>(stats.seconds)},
                                      {"kills", stats.kills},
                                      {"shots", stats.shotsFired},
                                      {"headshots", stats.headshots},
                                      {"accuracy", accuracy},
                                      {"playerHealth", health ? health->health : 0.0f}});
}

// ---- scene controls --------------------------------------------------------------------------------

void GameManager::HideTrees(bool set) {
  // `set` is the active state the trees receive, so true shows them and false hides them. Only the
  // direct children change; the parent object is left as it is.
  vm::SceneObject* trees = kTrees.Find(CurrentScene());
  if (!trees) return;
  for (int i = 0, n = trees->childCount(); i < n; ++i) trees->childObject(i).SetActive(set);
}

void GameManager::RateGame() {
  if (vm::Status status = vm::Application::OpenURL(kRateLink); !status)
    vm::Log::Warning("GameManager: cannot open the rating link: " + status.error());
}

void GameManager::ShowInterstitial() {
  using Kind = vm::AdMediation::Kind;
  vm::AdMediation& ads = vm::AdMediation::Current();
  // At most one video per vidDelay seconds of game time is preferred over an interstitial.
  Lasting& kept = lasting();
  // If vidDelay were 120, a video shown at 60 would set vidTime to 180, and up to and including
  // 180 an interstitial would be tried instead. When neither kind is ready nothing is shown and
  // the caller simply goes on.
  if (ads.IsReady(Kind::Video, kPlacement) && vm::Time::time() > kept.vidTime) {
    ads.Show(Kind::Video, kPlacement);
    kept.vidTime = vm::Time::time() + kept.vidDelay;
  } else if (ads.IsReady(Kind::Interstitial, kPlacement)) {
    ads.Show(Kind::Interstitial, kPlacement);
  }
}

}  // namespace vaultmire

using vaultmire::GameManager;

VM_REGISTER_COMPONENT(GameManager) {
  using vaultmire::ButtonsHandler;
  using vaultmire::LevelController;
  using vm::Need;
  const Need inLevel = Need::RequiredBeside<LevelController>();
  c.LooksUp(vaultmire::kDeadScreen, Need::Optional());
  c.LooksUp(vaultmire::kMainCamera, inLevel);
  c.LooksUp(vaultmire::kGunAnimator, Need::Optional());
  c.LooksUp(vaultmire::kCameraObject, Need::Optional());
  c.LooksUpTagged(vaultmire::kCanvas, inLevel);
  c.LooksUp(vaultmire::kPlayer, inLevel);
  c.LooksUp(vaultmire::kWaypoint, Need::Optional());
  c.LooksUp(vaultmire::kStatsPlace, inLevel);
  c.LooksUp(vaultmire::kTrees, Need::Optional());
  // The labels are declared below ButtonsHandler's panel because OnCreated takes `levelStatsPnl`
  // from there.
  c.LooksUpUnder<&ButtonsHandler::completeMenu>(vaultmire::kTimeLabel, inLevel);
  c.LooksUpUnder<&ButtonsHandler::completeMenu>(vaultmire::kKillsLabel, inLevel);
  c.LooksUpUnder<&ButtonsHandler::completeMenu>(vaultmire::kShotsLabel, inLevel);
  c.LooksUpUnder<&ButtonsHandler::completeMenu>(vaultmire::kHeadshotsLabel, inLevel);
  c.LooksUpUnder<&ButtonsHandler::completeMenu>(vaultmire::kAccuracyLabel, inLevel);
  c.LooksUpUnder<&ButtonsHandler::completeMenu>(vaultmire::kNextButton, Need::Optional());
  c.Field<&GameManager::pauseMenu>("pauseMenu");
  c.Field<&GameManager::loadingForest>("loadingForest");
  c.Field<&GameManager::loadingCity>("loadingCity");
  c.Field<&GameManager::isCityMap>("isCityMap");
  c.Field<&GameManager::gameOver>("gameOver");
  c.Field<&GameManager::gameOverSound>("gameOverSound");
  c.Field<&GameManager::levelCompletedSound>("levelCompletedSound");
  c.Field<&GameManager::levelNamesForest>("levelNamesForest");
  c.Field<&GameManager::levelNamesCity>("levelNamesCity");
  // The delayed second steps, such as StartNext and RevealGameOver, are published beside the calls
  // that schedule them. They can therefore be invoked directly and must not assume that the first
  // step has run.
  c.Method<&GameManager::StartGame>("StartGame");
  c.Method<&GameManager::NextLevel>("NextLevel");
  c.Method<&GameManager::StartNext>("StartNext");
  c.Method<&GameManager::RestartLevel>("RestartLevel");
  c.Method<&GameManager::MainMenu>("MainMenu");
  c.Method<&GameManager::Exit>("Exit");
  c.Method<&GameManager::StartExit>("StartExit");
  c.Method<&GameManager::PauseGame>("PauseGame");
  c.Method<&GameManager::ResumeGame>("ResumeGame");
  c.Method<&GameManager::DeactivateAi>("DeactivateAi");
  c.Method<&GameManager::GameOver>("GameOver");
  c.Method<&GameManager::RevealGameOver>("RevealGameOver");
  c.Method<&GameManager::LevelCompleted>("LevelCompleted");
  c.Method<&GameManager::RevealLevelCompleted>("RevealLevelCompleted");
  c.Method<&GameManager::HideTrees>("HideTrees");
  c.Method<&GameManager::RateGame>("RateGame");
  c.Method<&GameManager::ShowInterstitial>("ShowInterstitial");
}
