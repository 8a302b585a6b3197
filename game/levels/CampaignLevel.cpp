/*
 * Runs the shared part of the campaign scripts: each ManageEnemies call looks at the count of
 * enemies and hands over to one of the two steps a script overrides. The steps use the helpers
 * here to request enemies, which raises that count at once, and to move stage, wave and phase on.
 * The rest reaches into the scene for spawn areas, weapons and the companion, and passes over or
 * reports what is not there.
 */
#include "game/levels/CampaignLevel.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Lookup.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "game/allies/ArmedCompanion.h"
#include "game/player/PlayerGuns.h"

namespace vaultmire {

namespace {
constexpr vm::TagLookup<> kRespawnPoints{"Respawn"};
constexpr float kRunSpeed = 3;
constexpr float kRunSpeedDelay = 0.5f;
}  // namespace

CampaignLevel::~CampaignLevel() = default;

int CampaignLevel::Arming::DrawWeapon() const {
  // A range of one code needs no draw: With(1, ...) stores 1 and 2 and gives 1. Drawn(-2, 2, ...)
  // gives -2, -1, 0 or 1, so one request in four gets code 1.
  return weapEnd - weapFirst <= 1 ? weapFirst : vm::Random::Range(weapFirst, weapEnd);
}

// ---- the step and the calls by name ---------------------------------------------------------------

void CampaignLevel::OnFirstFrame() {
  // Goes before the title, because LevelTitle may read values such as levelNumber that a script
  // sets in FirstFrame.
  FirstFrame();
  if (LevelTitle() > 0) ShowLevelTitle();
}

void CampaignLevel::ManageEnemies() {
  vm::Trace::Write("manageEnemies", {{"stage", stage}, {"wave", wave}, {"phase", phase}, {"enemiesNumb", enemiesThisWave}});
  // The count includes enemies requested but still waiting out their spawn delay, so the stage
  // step does not run while one is due.
  if (enemiesThisWave > 0)
    ReinforcementStep();
  else
    StageStep();
}

void CampaignLevel::ManageEnemiesCalledByName() {
  vm::Trace::Write("namedCall", {{"name", "ManageEnemies"}});
  ManageEnemies();
}

void CampaignLevel::ShowTaskCalledByName() {
  vm::Trace::Write("namedCall", {{"name", "ShowTask"}});
  ShowTask();
}

void CampaignLevel::StartLevelCalledByName() {
  vm::Trace::Write("namedCall", {{"name", "StartLevel"}});
  StartLevel();
}

void CampaignLevel::SetCompanionRunSpeed() {
  vm::Trace::Write("namedCall", {{"name", "setSpeed"}});
  if (ArmedCompanion* c = Companion()) c->speed = kRunSpeed;
}

// ---- waves ----------------------------------------------------------------------------------------

int CampaignLevel::DrawType() const { return maxEnemyTypes > 0 ? vm::Random::Range(0, maxEnemyTypes) : 0; }

void CampaignLevel::SendOne(int type, float delay, Arming arming) {
  ++enemiesThisWave;
  StartRoutine(CreateEnemy(type, delay, arming.DrawWeapon(), arming.weapSpeed, arming.shootRange, arming.accuracy));
}

void CampaignLevel::SendWave(float t, Arming arming, int type, bool fromT) {
  // Kept for the next wave, whose RefreshLate waits this long.
  startTime = t;
  for (int k = 1; k <= maxEnemies; ++k) {
    // With t = 2, growthPerWave = 0.5 and three enemies the delays are 2.5, 3 and 3.5 s; with
    // fromT they are 2, 2.5 and 3 s.
    const float delay = t + growthPerWave * static_cast<float>(fromT ? k - 1 : k);
    // Drawn inside the loop, so one wave can mix types.
    SendOne(type == kDrawnType ? DrawType() : type, delay, arming);
  }
}

// Counted before the request, so a spawn the pool refuses at once is counted off against it.
void CampaignLevel::SendReinforcement(int type, float delay, Arming arming) {
  // Set to 0.5 whatever the delay passed in, so a RefreshLate after a reinforcement waits half a
  // second.
  startTime = 0.5f;
  // Each replacement uses up one phase; MayReinforce refuses once phase equals phaseFinal.
  ++phase;
  SendOne(type, delay, arming);
}

void CampaignLevel::FixedOrDrawnReinforcement() {
  if (!MayReinforce()) return;
  RefreshNow();
  SendReinforcement(TypeOrDrawn(), 0.5f);
}

void CampaignLevel::SoloReinforcement(float armedRange) {
  if (!MayReinforce()) return;
  RefreshNow();
  // enemyType only picks the arming and the delay here: both branches send a drawn type, even when
  // enemyType is fixed.
  if (enemyType == -1)
    SendReinforcement(DrawType(), 0.5f, Arming::Drawn(-2, 2, -0.5f, armedRange, 0));
  else
    SendReinforcement(DrawType(), 0);
}

void CampaignLevel::CountWave(int nextStage) {
  // Waves count from 0, so a waveFinal of 2 gives three waves, 0, 1 and 2, before nextStage begins
  // at wave 0.
  if (wave == waveFinal) {
    wave = 0;
    stage = nextStage;
  } else {
    ++wave;
  }
}

void CampaignLevel::EndWave(int nextStage) {
  // Reset so that the next wave starts with its full number of reinforcements.
  phase = 0;
  CountWave(nextStage);
}

void CampaignLevel::ShowLevelTitle() { ShowBanner("Level " + std::to_string(LevelTitle())); }

void CampaignLevel::ShowCompleted() {
  ShowBanner("Level Completed");
  SetLevelCompleted();
}

// ---- scene arrays ---------------------------------------------------------------------------------

// The scripts rely on their scene's arrays; a hole is the content's fault, reported, never a crash.
void CampaignLevel::SceneArrayMissing(std::string_view array, int index) const {
  vm::Log::Error("Level script " + std::string(classInfo() ? classInfo()->name : "?") + ": " + std::string(array) + "[" +
                 std::to_string(index) + "] is not set in the scene");
}

void CampaignLevel::SwitchSpawnArea(int index, bool on) {
  CheckGroupSpawnPoint(index);
  // The bounds are tested before the entry is read; a bad index or an empty slot is logged and
  // nothing is switched.
  if (index < 0 || static_cast<std::size_t>(index) >= groupSpawnPoints.size() || !groupSpawnPoints[static_cast<std::size_t>(index)])
    return SceneArrayMissing("groupSpawnPoints", index);
  groupSpawnPoints[static_cast<std::size_t>(index)]->SetActive(on);
}

void CampaignLevel::RefreshSpawnPoints() {
  // Emptied first, since the loop only appends and a second refresh would otherwise list points
  // twice.
  spawnPoints.clear();
  for (vm::SceneObject* spawn : kRespawnPoints.All(object().scene())) spawnPoints.emplace_back(spawn);
}

void CampaignLevel::ShowWeapon(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= weapons.size() || !weapons[static_cast<std::size_t>(index)])
    return SceneArrayMissing("weapons", index);
  weapons[static_cast<std::size_t>(index)]->SetActive(true);
  vm::Trace::Write("weaponShown", {{"index", index}});
}

// Null without a player or without PlayerGuns on its object, so callers must check.
PlayerGuns* CampaignLevel::Guns() const { return player ? player->object().GetComponent<PlayerGuns>() : nullptr; }

// ---- the companion --------------------------------------------------------------------------------

ArmedCompanion* CampaignLevel::Companion() const {
  if (friends.empty() || !friends.front()) return nullptr;
  // Looked up afresh on each call. A missing friend, child or component gives null, and the
  // companion orders then do nothing.
  const vm::Transform* first = friends.front()->transform().GetChild(0);
  return first ? first->object().GetComponent<ArmedCompanion>() : nullptr;
}

void CampaignLevel::CompanionWaits(int min, int max) {
  if (ArmedCompanion* c = Companion()) c->SetWaitTime(min, max);
}

void CampaignLevel::ReleaseCompanion(float after) {
  if (ArmedCompanion* c = Companion()) c->CallLater("InterruptWait", after);
}

void CampaignLevel::EnableCompanion() {
  if (ArmedCompanion* c = Companion()) c->SetEnabled(true);
}

void CampaignLevel::OrderRunSpeedSoon() { CallLater<&CampaignLevel::SetCompanionRunSpeed>(kRunSpeedDelay); }

}  // namespace vaultmire

using vaultmire::CampaignLevel;

VM_REGISTER_COMPONENT(CampaignLevel) {
  c.BaseClass<vaultmire::LevelController>();
  c.LooksUpTagged(vaultmire::kRespawnPoints, vm::Need::Optional());
  // The plain names lead to the traced wrappers, so a call by name leaves a namedCall entry while
  // a direct C++ call to ManageEnemies does not.
  c.Method<&CampaignLevel::ManageEnemiesCalledByName>("ManageEnemies");
  c.Method<&CampaignLevel::ShowTaskCalledByName>("ShowTask");
  c.Method<&CampaignLevel::StartLevelCalledByName>("StartLevel");
  c.Method<&CampaignLevel::SetCompanionRunSpeed>("setSpeed");
}
