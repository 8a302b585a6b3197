/*
 * Keeps the running score of a level and turns it into a loss, a win or the next stage step.
 * Creation collects the scene objects it needs and hides the banner and kill flash; enabling
 * subscribes to two relay events, which then drive the counting. A kill or an escape lowers
 * enemiesNumb, takes the enemy out of enemiesList and passes control to ManageEnemies, directly
 * after a kill and through CallLater after an escape. Reaching the limit of escapes or civilian
 * deaths calls GameManager::GameOver, while SetLevelCompleted stores the unlock and reports the
 * win.
 */
#include "game/levels/LEVELCNTRL.h"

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
#include "game/allies/CivilianMngr.h"
#include "game/core/GameManager.h"
#include "game/core/StatsLabels.h"

namespace vaultmire {

using Kind = RelayEvents::CurrentEvent;

LEVELCNTRL::~LEVELCNTRL() = default;

void LEVELCNTRL::OnCreated() {
  for (vm::SceneObject* spawn : object().scene().FindAllWithTag("Respawn")) _locs.emplace_back(spawn);
  gm = GetComponent<GameManager>();
  // The limit is one below the number of targets: with 5 of them civs is 4, so the fourth death
  // reported to CivDiedEvent ends the game.
  if (auto* civilians = GetComponent<CivilianMngr>()) civs = static_cast<int>(civilians->_targets.size()) - 1;
  if (vm::SceneObject* p = object().scene().Find("Player")) player = &p->transform();
  BatchScenery();
  if (!friends.empty() && friends.front()) friend_ = &friends.front()->transform();
  suitableLocs.clear();
  FindInterface();
}

// An object named TREES acts as the switch: without it nothing in the scenery layer is combined.
void LEVELCNTRL::BatchScenery() {
  if (!object().scene().Find("TREES")) return;
  for (vm::SceneObject* scenery : object().scene().FindInLayer(kStaticSceneryLayer)) vm::StaticBatching::Combine(scenery->transform());
}

// Every object here may be missing, so later uses test the references again. The banner and the
// flash start hidden and are switched on by ShowBanner and ShowPlayerKill.
void LEVELCNTRL::FindInterface() {
  waveObj = object().scene().Find("Wave");
  if (waveObj) {
    waveTxt = waveObj->GetComponent<vm::RichTextLabel>();
    waveObj->SetActive(false);
  }
  if (vm::SceneObject* counter = object().scene().Find("killamount")) killsTMpro = counter->GetComponent<vm::RichTextLabel>();
  killsFlash = object().scene().Find("KillsText");
  if (killsFlash) killsFlash->SetActive(false);
}

void LEVELCNTRL::OnEnabled() {
  RelayEvents::EnemyRemoved.Subscribe(RemovedHandler());
  RelayEvents::CivilianDied.Subscribe(CivHandler());
}

// Mirrors OnEnabled: a handler left subscribed would go on counting events while the component is
// disabled.
void LEVELCNTRL::OnDisabled() {
  RelayEvents::EnemyRemoved.Unsubscribe(RemovedHandler());
  RelayEvents::CivilianDied.Unsubscribe(CivHandler());
}

// ---- relay handlers -------------------------------------------------------------------------------

void LEVELCNTRL::CheckForEvents(Kind currEvent, vm::Transform* t, int killer) {
  if (currEvent == Kind::EnemyEscaped) {
    // The count drops before ScheduleManageEnemies runs, because the delay chosen there depends on
    // whether this was the last enemy.
    --enemiesNumb;
    RemoveEnemy(t);
    ++escaped;
    // With maxEscapes at 3, the first two escapes carry on and the third ends the game. No further
    // stage step is scheduled once the limit is reached.
    if (escaped < maxEscapes)
      ScheduleManageEnemies();
    else if (gm)
      gm->GameOver();
    ShowEscapes();
  } else if (currEvent == Kind::EnemyDied) {
    // The air-strike reward hears of kills here once it exists (GameManager::giveBomber).
    CountKill(killer);
    --enemiesNumb;
    RemoveEnemy(t);
    ++enemyDeaths;
    // Comes last so that ManageEnemies sees the count, the list and enemyDeaths with this kill
    // already applied.
    ManageEnemies();
  }
}

void LEVELCNTRL::CountKill(int killer) {
  // The odd codes fall through to the even ones, so a head hit also counts as a kill: code 11
  // raises both hitHead and kills, code 10 only kills.
  switch (killer) {
    case 11: ++hitHead; [[fallthrough]];
    case 10: ++kills; ShowPlayerKill(); break;
    case 21: ++guyHitHead; [[fallthrough]];
    case 20: ++guyKills; break;
    case 31: ++girlHitHead; [[fallthrough]];
    case 30: ++girlKills; break;
    default: break;  // enemy bullets, explosions of no one's, ...: nobody's kill
  }
}

void LEVELCNTRL::ShowPlayerKill() {
  if (killsFlash) killsFlash->SetActive(true);
  if (killsTMpro) FormatCount(kills, killsTMpro->text);
}

// Touches the list only. A null transform or an enemy that is not listed changes nothing here,
// though the caller has lowered enemiesNumb all the same.
void LEVELCNTRL::RemoveEnemy(vm::Transform* t) {
  if (!t) return;
  vm::SceneObject* gone = &t->object();
  auto it = std::find_if(enemiesList.begin(), enemiesList.end(), [gone](const vm::Ref<vm::SceneObject>& e) { return e == gone; });
  if (it != enemiesList.end()) enemiesList.erase(it);
}

// ManageEnemies is requested by the same string it is registered under at the end of the file, so
// renaming it means changing both.
void LEVELCNTRL::ScheduleManageEnemies() {
  // A wave that ran out on its own gets a breather before the next stage step.
  CallLater("ManageEnemies", enemiesNumb == 0 && phase == 0 ? 5.0f : 0.0f);
}

void LEVELCNTRL::CheckEnemiesKilled() { ScheduleManageEnemies(); }

void LEVELCNTRL::ShowEscapes() {
  if (!civEscNumb) return;
  std::string& text = civEscNumb->text;
  FormatCount(escaped, text);
  text += '/';
  // An int needs at most 11 characters with its sign, so 16 are enough. to_chars adds no
  // terminator, hence the append up to the pointer it returns.
  char digits[16];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, maxEscapes).ptr);
}

void LEVELCNTRL::CivDiedEvent(vm::Transform* t) {
  (void)t;
  ++civDied;
  if (civDied >= civs && gm) gm->GameOver();
}

// ---- interface and completion ----------------------------------------------------------------------

void LEVELCNTRL::ShowBanner(std::string_view text) {
  // The text goes in before the object is activated, so the banner does not come up with the
  // previous wave's words.
  if (waveTxt) waveTxt->SetText(text);
  if (waveObj) waveObj->SetActive(true);
  vm::Trace::Write("banner", {{"text", text}});
}

void LEVELCNTRL::SetLevelCompleted() {
  // A lost level must not unlock anything, so this test stands before the write. Without a
  // GameManager the unlock is still stored.
  if (gm && gm->gameover) return;
  WriteUnlock();
  if (gm) gm->LevelCompleted();
}

void LEVELCNTRL::WriteUnlock() {
  // The key holds the highest level of the map ever won: replaying an earlier one never lowers it.
  const std::string_view key = isCity ? "CityLevelsCompleted" : "ForestLevelsCompleted";
  // With 4 stored, winning level 3 or 4 leaves the setting alone and winning 5 writes 5. A missing
  // key is written whatever the level number.
  if (vm::Settings::HasKey(key) && vm::Settings::GetInt(key) >= levelNmbr) return;
  vm::Settings::SetInt(key, levelNmbr);
  vm::Trace::Write("unlock", {{"key", key}, {"value", levelNmbr}});
}

}  // namespace vaultmire

using vaultmire::LEVELCNTRL;

VM_REGISTER_COMPONENT(LEVELCNTRL) {
  c.Field<&LEVELCNTRL::isCity>("isCity");
  c.Field<&LEVELCNTRL::levelNmbr>("levelNmbr");
  c.Field<&LEVELCNTRL::grouplocs>("grouplocs");
  c.Field<&LEVELCNTRL::wpSet>("wpSet");
  c.Field<&LEVELCNTRL::minSpawnDistanceSqr>("minSpawnDistanceSqr");
  c.Field<&LEVELCNTRL::maxSpawnDistanceSqr>("maxSpawnDistanceSqr");
  c.Field<&LEVELCNTRL::minGroupSpawnDistSqr>("minGroupSpawnDistSqr");
  c.Field<&LEVELCNTRL::maxGroupSpawnDistSqr>("maxGroupSpawnDistSqr");
  c.Field<&LEVELCNTRL::stage>("stage");
  c.Field<&LEVELCNTRL::wave>("wave");
  c.Field<&LEVELCNTRL::phase>("phase");
  c.Field<&LEVELCNTRL::finalStage>("finalStage");
  c.Field<&LEVELCNTRL::phaseFinal>("phaseFinal");
  c.Field<&LEVELCNTRL::waveFinal>("waveFinal");
  c.Field<&LEVELCNTRL::enemiesNumb>("enemiesNumb");
  c.Field<&LEVELCNTRL::maxEnemies>("maxEnemies");
  c.Field<&LEVELCNTRL::maxEnemyTypes>("maxEnemyTypes");
  c.Field<&LEVELCNTRL::enemyType>("enemyType");
  c.Field<&LEVELCNTRL::startTime>("startTime");
  c.Field<&LEVELCNTRL::incr>("incr");
  c.Field<&LEVELCNTRL::speedMin>("speedMin");
  c.Field<&LEVELCNTRL::speedMax>("speedMax");
  c.Field<&LEVELCNTRL::panicSpeedMin>("panicSpeedMin");
  c.Field<&LEVELCNTRL::panicSpeedMax>("panicSpeedMax");
  c.Field<&LEVELCNTRL::minIdle>("minIdle");
  c.Field<&LEVELCNTRL::maxIdle>("maxIdle");
  c.Field<&LEVELCNTRL::healthMultiplier>("healthMultiplier");
  c.Field<&LEVELCNTRL::sightRangeMin>("sightRangeMin");
  c.Field<&LEVELCNTRL::sightRangeMax>("sightRangeMax");
  c.Field<&LEVELCNTRL::escapeProb>("escapeProb");
  c.Field<&LEVELCNTRL::fightProb>("fightProb");
  c.Field<&LEVELCNTRL::huntProb>("huntProb");
  c.Field<&LEVELCNTRL::retaliationRad>("retaliationRad");
  c.Field<&LEVELCNTRL::getPlayerMult>("getPlayerMult");
  c.Field<&LEVELCNTRL::getFriendMult>("getFriendMult");
  c.Field<&LEVELCNTRL::giveAmmo>("giveAmmo");
  c.Field<&LEVELCNTRL::giveGrens>("giveGrens");
  c.Field<&LEVELCNTRL::ammoProb>("ammoProb");
  c.Field<&LEVELCNTRL::giveAmmoDeaths>("giveAmmoDeaths");
  c.Field<&LEVELCNTRL::maxEscapes>("maxEscapes");
  c.Field<&LEVELCNTRL::friends>("friends");
  c.Field<&LEVELCNTRL::weapons>("weapons");
  c.Field<&LEVELCNTRL::civEscNumb>("civEscNumb");
  c.Method<&LEVELCNTRL::CheckEnemiesKilled>("CheckEnemiesKilled");
  c.Method<&LEVELCNTRL::ManageEnemies>("ManageEnemies");
  c.Method<&LEVELCNTRL::TriggerManageEnemies>("TriggerManageEnemies");
  c.Method<&LEVELCNTRL::WaypointReached>("WaypointReached");
  c.Method<&LEVELCNTRL::FriendSetEnemies>("FriendSetEnemies");
  // The cast picks the overload without parameters; the bare name would be ambiguous as a template
  // argument.
  c.Method<static_cast<void (LEVELCNTRL::*)()>(&LEVELCNTRL::GetSuitableLocs)>("GetSuitableLocs");
  c.Method<&LEVELCNTRL::SetSpawnPoint>("SetSpawnPoint");
  c.Method<&LEVELCNTRL::DeSetSpawnPoint>("DeSetSpawnPoint");
}
