/*
 * Runs the event-driven half of a level: it finds the scene objects a level script relies on,
 * keeps the kill, escape and civilian counts, and decides when the game is lost or the level won.
 * OnCreated fills the references, and OnEnabled subscribes the handlers through which the relay
 * delivers removals and deaths. Each removal updates enemiesThisWave and enemiesList, which the
 * spawning code also changes, before the script's ManageEnemies override gets its turn. Losses go
 * to GameManager::GameOver; a win passes through SetLevelCompleted, which saves the unlock first.
 * The registration at the end declares the scene lookups and exposes fields and methods by name.
 */
#include "game/core/GameLayers.h"
#include "game/levels/LevelController.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Settings.h"
#include "engine/io/Trace.h"
#include "engine/render-model/StaticBatching.h"
#include "engine/ui/RichTextLabel.h"
#include "game/allies/AttackTargets.h"
#include "game/core/GameManager.h"
#include "game/core/StatsLabels.h"
#include "game/damage/AirStrikeButton.h"

namespace vaultmire {

using Kind = EventRelay::CurrentEvent;

namespace {

// Found at creation; the scenery is batched only where there are trees.
constexpr vm::TagLookup<> kSpawnPoints{"Respawn"};
constexpr vm::SceneLookup<> kPlayer{"Player"};
constexpr vm::SceneLookup<> kTrees{"TREES"};
constexpr vm::SceneLookup<vm::RichTextLabel> kWaveBanner{"Wave"};
constexpr vm::SceneLookup<vm::RichTextLabel> kKillsLabel{"killamount"};
constexpr vm::SceneLookup<> kKillsFlash{"KillsText"};

}  // namespace

// The header declares this destructor pure to keep the class abstract, yet every derived
// destructor still calls it, so it needs a body or linking fails.
LevelController::~LevelController() = default;

void LevelController::OnCreated() {
  // suitableLocs stores indices into this vector, so reordering or shrinking it later would make
  // the chosen places wrong.
  for (vm::SceneObject* spawn : kSpawnPoints.All(object().scene())) spawnPoints.emplace_back(spawn);
  gm = GetComponent<GameManager>();
  // One below the number of targets: 5 targets give civs 4, and CivDiedEvent ends the game on the
  // fourth death. Without an AttackTargets component civs keeps its initial 0, so the first
  // reported death is enough.
  if (auto* civilians = GetComponent<AttackTargets>()) civs = static_cast<int>(civilians->targets.size()) - 1;
  if (vm::SceneObject* p = kPlayer.Find(object().scene())) player = &p->transform();
  BatchScenery();
  // Once this is set, SuitableFor measures the spawn band around the friend instead of the player.
  // Only the first entry of friends counts, and a null one leaves the player as the centre.
  if (!friends.empty() && friends.front()) friend_ = &friends.front()->transform();
  // An empty list makes ChooseSpawnPlace call GetSuitableLocs before its first draw, so the points
  // are picked from positions at that time rather than at creation.
  suitableLocs.clear();
  FindInterface();
}

void LevelController::BatchScenery() {
  if (!kTrees.Find(object().scene())) return;
  for (vm::SceneObject* scenery : object().scene().FindInLayer(GameLayers::kScenery)) vm::StaticBatching::Combine(scenery->transform());
}

void LevelController::FindInterface() {
  const vm::Scene& scene = object().scene();
  // Find yields the object, which is needed for switching it on and off; the label is then taken
  // from it. The kill counter is only written to, so Get fetches its label directly.
  waveBanner = kWaveBanner.Find(scene);
  if (waveBanner) {
    waveLabel = waveBanner->GetComponent<vm::RichTextLabel>();
    waveBanner->SetActive(false);
  }
  killsLabel = kKillsLabel.Get<vm::RichTextLabel>(scene);
  killsFlash = kKillsFlash.Find(scene);
  if (killsFlash) killsFlash->SetActive(false);
}

void LevelController::OnEnabled() {
  EventRelay::Current().EnemyRemoved.Subscribe(RemovedHandler());
  EventRelay::Current().CivilianDied.Subscribe(CivHandler());
}

void LevelController::OnDisabled() {
  // RemovedHandler and CivHandler build a new handler on each call. Removal works because it is
  // bound to the same object and method as the one subscribed, so both places must keep using
  // these helpers.
  EventRelay::Current().EnemyRemoved.Unsubscribe(RemovedHandler());
  EventRelay::Current().CivilianDied.Unsubscribe(CivHandler());
}

// ---- relay handlers -------------------------------------------------------------------------------

void LevelController::CheckForEvents(Kind currEvent, vm::Transform* t, int killer) {
  if (currEvent == Kind::EnemyEscaped) {
    // Lowered before ScheduleManageEnemies reads it. If the last enemy of a wave escapes in phase
    // 0, the count goes from 1 to 0 and the next step waits 5 seconds; with others left the delay
    // is 0.
    --enemiesThisWave;
    RemoveEnemy(t);
    if (AirStrikeButton* strike = AirStrike()) strike->EnemyKilled();  // an escape empties the list too
    ++escaped;
    // The limit itself already loses: with maxEscapes 3 the third escape ends the game, and with
    // the default 0 the first one does.
    if (escaped < maxEscapes)
      ScheduleManageEnemies();
    else if (gm)
      gm->GameOver();
    ShowEscapes();
  } else if (currEvent == Kind::EnemyDied) {
    CountKill(killer);
    --enemiesThisWave;
    RemoveEnemy(t);
    // Told after RemoveEnemy, so enemiesList no longer holds this enemy when the button hears of
    // it.
    if (AirStrikeButton* strike = AirStrike()) strike->EnemyKilled();
    ++enemyDeaths;
    // Called directly, so a kill that empties the wave gets no pause from here. It stays last
    // because a script's override may read any of the counts above.
    ManageEnemies();
  }
}

// Asked anew at each event, so the button starts hearing of enemies as soon as giveBomber is set.
// Callers must test for null.
AirStrikeButton* LevelController::AirStrike() {
  return GameManager::lasting().giveBomber ? AirStrikeButton::Instance() : nullptr;
}

void LevelController::CountKill(int killer) {
  using R = EventRelay;
  // Case labels must be distinct constants, so KillerCode has to stay constexpr and give a
  // different value for each of these six pairs. The true cases fall through: a player's head hit
  // raises hitHead, then kills, and refreshes the counter once.
  switch (killer) {
    case R::KillerCode(R::kKillerPlayer, true): ++hitHead; [[fallthrough]];
    case R::KillerCode(R::kKillerPlayer, false): ++kills; ShowPlayerKill(); break;
    case R::KillerCode(R::kKillerMaleCompanion, true): ++guyHitHead; [[fallthrough]];
    case R::KillerCode(R::kKillerMaleCompanion, false): ++guyKills; break;
    case R::KillerCode(R::kKillerFemaleCompanion, true): ++girlHitHead; [[fallthrough]];
    case R::KillerCode(R::kKillerFemaleCompanion, false): ++girlKills; break;
    default: break;  // enemy bullets, explosions of no one's, ...: nobody's kill
  }
}

void LevelController::ShowPlayerKill() {
  if (killsFlash) killsFlash->SetActive(true);
  if (killsLabel) FormatCount(kills, killsLabel->text);
}

// enemiesThisWave and this list are separate: a script counts an enemy when it asks for it, while
// CreateEnemy lists it only once a body is placed. The list can therefore be shorter than the
// count, and an absent enemy is simply ignored.
void LevelController::RemoveEnemy(vm::Transform* t) {
  if (!t) return;
  vm::SceneObject* gone = &t->object();
  auto it = std::find_if(enemiesList.begin(), enemiesList.end(), [gone](const vm::Ref<vm::SceneObject>& e) { return e == gone; });
  if (it != enemiesList.end()) enemiesList.erase(it);
}

void LevelController::ScheduleManageEnemies() {
  // A wave that ran out on its own gets a breather before the next stage step.
  CallLater<&LevelController::ManageEnemies>(enemiesThisWave == 0 && phase == 0 ? 5.0f : 0.0f);
}

void LevelController::CheckEnemiesKilled() { ScheduleManageEnemies(); }

void LevelController::ShowEscapes() {
  if (!civilianEscapesLabel) return;
  std::string& text = civilianEscapesLabel->text;
  FormatCount(escaped, text);
  text += '/';
  char digits[16];
  // Gives a text such as 2/5. The buffer holds any int, and the returned pointer marks the end
  // because to_chars writes no terminator.
  text.append(digits, std::to_chars(digits, digits + sizeof digits, maxEscapes).ptr);
}

void LevelController::CivDiedEvent(vm::Transform* t) {
  (void)t;
  ++civDied;
  // The comparison also holds past the limit, so each later death calls GameOver again.
  if (civDied >= civs && gm) gm->GameOver();
}

// ---- interface and completion ----------------------------------------------------------------------

void LevelController::ShowBanner(std::string_view text) {
  // Text first, then activation, so the old wording is not shown. Nothing in this class hides the
  // banner afterwards; that is left to HideAfterDelay.
  if (waveLabel) waveLabel->SetText(text);
  if (waveBanner) waveBanner->SetActive(true);
  vm::Trace::Write("banner", {{"text", text}});
}

void LevelController::SetLevelCompleted() {
  // Guards the unlock as well as the report: a level already lost saves nothing even if its script
  // reaches completion.
  if (gm && gm->gameover) return;
  WriteUnlock();
  if (gm) gm->LevelCompleted();
}

void LevelController::WriteUnlock() {
  // The key holds the highest level of the map ever won: replaying an earlier one never lowers it.
  const std::string_view key = isCity ? "CityLevelsCompleted" : "ForestLevelsCompleted";
  // Equal counts as done: with 6 stored, winning level 6 writes nothing and winning 7 stores 7.
  // HasKey lets a first win through without relying on what GetInt returns for a missing key.
  if (vm::Settings::HasKey(key) && vm::Settings::GetInt(key) >= levelNumber) return;
  vm::Settings::SetInt(key, levelNumber);
  vm::Trace::Write("unlock", {{"key", key}, {"value", levelNumber}});
}

}  // namespace vaultmire

using vaultmire::LevelController;

VM_REGISTER_COMPONENT(LevelController) {
  using vm::Need;
  // These declarations reuse the constants the lookups run on, so the two cannot drift apart.
  // Required or not, the code above still tests each result before using it.
  c.LooksUpTagged(vaultmire::kSpawnPoints, Need::Optional());
  c.LooksUp(vaultmire::kPlayer, Need::Required());
  c.LooksUp(vaultmire::kTrees, Need::Optional());
  c.LooksUp(vaultmire::kWaveBanner, Need::Required());
  c.LooksUp(vaultmire::kKillsLabel, Need::Required());
  c.LooksUp(vaultmire::kKillsFlash, Need::Required());
  // Only settings and stage state are registered; the kill, escape and death counts are left out
  // because events build them up during play.
  c.Field<&LevelController::isCity>("isCity");
  c.Field<&LevelController::levelNumber>("levelNumber");
  c.Field<&LevelController::groupSpawnPoints>("groupSpawnPoints");
  c.Field<&LevelController::waypointSet>("waypointSet");
  c.Field<&LevelController::minSpawnDistanceSqr>("minSpawnDistanceSqr");
  c.Field<&LevelController::maxSpawnDistanceSqr>("maxSpawnDistanceSqr");
  c.Field<&LevelController::minGroupSpawnDistSqr>("minGroupSpawnDistSqr");
  c.Field<&LevelController::maxGroupSpawnDistSqr>("maxGroupSpawnDistSqr");
  c.Field<&LevelController::stage>("stage");
  c.Field<&LevelController::wave>("wave");
  c.Field<&LevelController::phase>("phase");
  c.Field<&LevelController::finalStage>("finalStage");
  c.Field<&LevelController::phaseFinal>("phaseFinal");
  c.Field<&LevelController::waveFinal>("waveFinal");
  c.Field<&LevelController::enemiesThisWave>("enemiesThisWave");
  c.Field<&LevelController::maxEnemies>("maxEnemies");
  c.Field<&LevelController::maxEnemyTypes>("maxEnemyTypes");
  c.Field<&LevelController::enemyType>("enemyType");
  c.Field<&LevelController::startTime>("startTime");
  c.Field<&LevelController::growthPerWave>("growthPerWave");
  c.Field<&LevelController::speedMin>("speedMin");
  c.Field<&LevelController::speedMax>("speedMax");
  c.Field<&LevelController::panicSpeedMin>("panicSpeedMin");
  c.Field<&LevelController::panicSpeedMax>("panicSpeedMax");
  c.Field<&LevelController::minIdle>("minIdle");
  c.Field<&LevelController::maxIdle>("maxIdle");
  c.Field<&LevelController::healthMultiplier>("healthMultiplier");
  c.Field<&LevelController::sightRangeMin>("sightRangeMin");
  c.Field<&LevelController::sightRangeMax>("sightRangeMax");
  c.Field<&LevelController::escapeProb>("escapeProb");
  c.Field<&LevelController::fightProb>("fightProb");
  c.Field<&LevelController::huntProb>("huntProb");
  c.Field<&LevelController::retaliationRad>("retaliationRad");
  c.Field<&LevelController::playerTargetWeight>("playerTargetWeight");
  c.Field<&LevelController::friendTargetWeight>("friendTargetWeight");
  c.Field<&LevelController::giveAmmo>("giveAmmo");
  c.Field<&LevelController::giveGrenades>("giveGrenades");
  c.Field<&LevelController::ammoProb>("ammoProb");
  c.Field<&LevelController::giveAmmoDeaths>("giveAmmoDeaths");
  c.Field<&LevelController::maxEscapes>("maxEscapes");
  c.Field<&LevelController::friends>("friends");
  c.Field<&LevelController::weapons>("weapons");
  c.Field<&LevelController::civilianEscapesLabel>("civilianEscapesLabel");
  c.Method<&LevelController::CheckEnemiesKilled>("CheckEnemiesKilled");
  c.Method<&LevelController::ManageEnemies>("ManageEnemies");
  c.Method<&LevelController::TriggerManageEnemies>("TriggerManageEnemies");
  c.Method<&LevelController::WaypointReached>("WaypointReached");
  c.Method<&LevelController::FriendSetEnemies>("FriendSetEnemies");
  // Chooses the immediate refresh over the overload that takes a time and returns a Routine.
  c.Method<static_cast<void (LevelController::*)()>(&LevelController::GetSuitableLocs)>("GetSuitableLocs");
  c.Method<&LevelController::SetSpawnPoint>("SetSpawnPoint");
  c.Method<&LevelController::DeSetSpawnPoint>("DeSetSpawnPoint");
}
