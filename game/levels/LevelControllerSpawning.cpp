// LevelController's spawning: which spawn points suit now, group spawning, and CreateEnemy, which turns a
// script's request into a live enemy from the pool configured with the level's tuning.

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Result.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/damage/AirStrikeButton.h"
#include "game/hud/Radar.h"
#include "game/levels/LevelController.h"
#include "game/player/GunType.h"
#include "game/pools/LevelPool.h"

namespace vaultmire {

namespace {

float SqrDistance(vm::Vector3 a, vm::Vector3 b) {
  const vm::Vector3 d = a - b;
  return vm::Dot(d, d);
}

bool StrictlyWithin(float d, int minSqr, int maxSqr) {
  return d > static_cast<float>(minSqr) && d < static_cast<float>(maxSqr);
}

constexpr int kMaxRedraws = 31;
constexpr float kPoolRetry = 0.5f;  // how often a starved spawn looks for a body back in the pool

}  // namespace

// ---- suitable spawn points ------------------------------------------------------------------------

// Within the band around the friend (and more than 10 m from the player), or around the player.
bool LevelController::SuitableFor(vm::Vector3 at) const {
  if (const vm::Transform* f = friend_.Get()) {
    const bool clearOfPlayer = !player || SqrDistance(at, player->position()) > 100;
    return StrictlyWithin(SqrDistance(at, f->position()), minSpawnDistanceSqr, maxSpawnDistanceSqr) && clearOfPlayer;
  }
  return player && StrictlyWithin(SqrDistance(at, player->position()), minSpawnDistanceSqr, maxSpawnDistanceSqr);
}

void LevelController::GetSuitableLocs() {
  CheckSpawnBand();
  suitableLocs.clear();
  spawnWarned_ = false;
  for (std::size_t i = 0; i < spawnPoints.size(); ++i)
    if (const vm::SceneObject* loc = spawnPoints[i].Get(); loc && SuitableFor(loc->transform().position()))
      suitableLocs.push_back(static_cast<int>(i));
  if (suitableLocs.empty()) suitableLocs.push_back(0);
}

vm::Routine LevelController::GetSuitableLocs(float time) {
  co_await vm::WaitSeconds{time};
  GetSuitableLocs();
}

// ---- group spawning -------------------------------------------------------------------------------

void LevelController::SetSpawnPoint(int spawni) {
  if (spawni >= 0) CheckGroupSpawnPoint(spawni);
  if (!waypointSet || groupSpawnPoints.empty()) return;
  if (spawni < 0) {
    suitableLocs.clear();
    for (std::size_t i = 0; i < groupSpawnPoints.size(); ++i) {
      const vm::SceneObject* g = groupSpawnPoints[i].Get();
      if (g && player && StrictlyWithin(SqrDistance(g->transform().position(), player->position()),
                                        minGroupSpawnDistSqr, maxGroupSpawnDistSqr))
        suitableLocs.push_back(static_cast<int>(i));
    }
    if (!suitableLocs.empty()) {
      newLoc = vm::Random::Range(0, static_cast<int>(suitableLocs.size()));
      spawnLoc = suitableLocs[static_cast<std::size_t>(newLoc)];
    } else {
      spawnLoc = vm::Random::Range(0, static_cast<int>(groupSpawnPoints.size()));
    }
  } else {
    newLoc = spawnLoc = spawni;
  }
  if (spawnLoc >= static_cast<int>(groupSpawnPoints.size()) || !groupSpawnPoints[static_cast<std::size_t>(spawnLoc)]) return;
  waypointSet->transform().SetPosition(groupSpawnPoints[static_cast<std::size_t>(spawnLoc)]->transform().position());
  waypointSet->SetActive(true);
  spawnPointSet = true;
}

void LevelController::DeSetSpawnPoint() {
  if (waypointSet) waypointSet->SetActive(false);
  spawnPointSet = false;
}

// ---- one enemy ------------------------------------------------------------------------------------

// An index into suitableLocs that is neither of the last two, as far as 31 redraws allow. With fewer
// than three suitable points that fails for nearly every spawn until the next refresh: the warning
// says so once per list, not once per enemy.
int LevelController::DrawSpawnIndex() {
  const int count = static_cast<int>(suitableLocs.size());
  int draw = vm::Random::Range(0, count);
  for (int redraws = 0; draw == lastLoc || draw == secLastLoc; ++redraws) {
    if (redraws == kMaxRedraws) {
      if (!spawnWarned_) vm::Log::Warning("Suitable spawn not found.");
      spawnWarned_ = true;
      break;
    }
    draw = vm::Random::Range(0, count);
  }
  return draw;
}

// False when there is nowhere to put an enemy: no spawn point (or group point) of that index.
bool LevelController::ChooseSpawnPlace(vm::Vector3& pos, vm::Quaternion& rot) {
  const vm::SceneObject* base = nullptr;
  if (spawnPointSet) {
    vec = {vm::Random::Range(-3.0f, 3.0f), 1, vm::Random::Range(-3.0f, 3.0f)};
    const auto& points = groupSpawnPoints.empty() ? spawnPoints : groupSpawnPoints;
    if (spawnLoc >= 0 && spawnLoc < static_cast<int>(points.size())) base = points[static_cast<std::size_t>(spawnLoc)].Get();
    if (!base) return false;
    pos = base->transform().position() + vec;
  } else {
    if (suitableLocs.empty()) GetSuitableLocs();  // never refreshed: an index must exist to draw
    newLoc = DrawSpawnIndex();
    secLastLoc = lastLoc;
    lastLoc = newLoc;
    spawnLoc = suitableLocs[static_cast<std::size_t>(newLoc)];
    if (spawnLoc >= 0 && spawnLoc < static_cast<int>(spawnPoints.size())) base = spawnPoints[static_cast<std::size_t>(spawnLoc)].Get();
    if (!base) return false;
    pos = base->transform().position();
  }
  rot = base->transform().rotation();
  return true;
}

// The fields are read after the wait, so a script's changes made meanwhile (a boss's health) apply.
// A type the pool has none of to give waits for a body to come back; only when none can, the enemy
// is counted off so the wave still ends.
namespace {

// Bodies of the type were made, and none is left: each escaped and was destroyed.
bool AllEscaped(const LevelPool& pool, int type) {
  return type >= 0 && static_cast<std::size_t>(type) < pool.zombieLists.size() &&
         !pool.zombieLists[static_cast<std::size_t>(type)].empty() && pool.ZombiesOfType(type) == 0;
}

}  // namespace

GunType LevelController::GunOfSpawnCode(int weap) {
  if (weap == kArmWithAk47) return GunType::assaultRifle;
  if (weap == kArmWithM60) return GunType::machineGun;
  if (weap == kArmWithRocketLauncher) return GunType::rocketLauncher;
  return GunType::none;
}

vm::Routine LevelController::CreateEnemy(int type, float delay, int weap, float weapspeed, float shootRange,
                                    int accuracy) {
  vm::Trace::Write("spawnRequest", {{"type", type}, {"delay", delay}, {"weap", weap}, {"weapspeed", weapspeed},
                                    {"shootRange", shootRange}, {"accuracy", accuracy}});
  CheckEnemyRequest(type);
  co_await vm::WaitSeconds{delay};
  LevelPool* pool = LevelPool::Instance();
  bool traced = false;
  while (pool && pool->FreeZombies(type) == 0 && pool->ZombiesOfType(type) > 0) {
    if (!traced) vm::Trace::Write("spawnWaiting", {{"type", type}});
    traced = true;
    co_await vm::WaitSeconds{kPoolRetry};
    pool = LevelPool::Instance();
  }
  vm::Vector3 pos;
  vm::Quaternion rot;
  const bool placed = pool && ChooseSpawnPlace(pos, rot);
  vm::SceneObject* enemy = placed ? pool->GiveZombie(pos, rot, type) : nullptr;
  EnemyBehaviour* ai = enemy ? enemy->GetComponent<EnemyBehaviour>() : nullptr;
  if (!ai) {
    // Counted off either way, or the wave would never end; but only a type whose every body escaped
    // is play, the rest is the level's content at fault.
    if (!pool)
      CountOffSpawn(type, "the level has no pool", true);
    else if (!placed)
      CountOffSpawn(type, "no spawn point " + std::to_string(spawnLoc), true);
    else if (!enemy && AllEscaped(*pool, type))
      CountOffSpawn(type, "every body of the type escaped", false);
    else
      CountOffSpawn(type, enemy ? "the body has no EnemyBehaviour" : "the pool holds no body of the type", true);
    co_return;
  }
  enemiesList.emplace_back(enemy);
  if (Radar* radar = Radar::Instance()) radar->GotNewEnemy(*enemy);
  if (AirStrikeButton* strike = AirStrike()) strike->EnemySpawned();
  ConfigureEnemy(*ai, weap, weapspeed, shootRange, accuracy);
  vm::Trace::Write("spawn", {{"type", type}, {"loc", spawnLoc}, {"group", spawnPointSet},
                             {"armed", GunOfSpawnCode(weap) != GunType::none}, {"health", healthMultiplier},
                             {"x", pos.x}, {"z", pos.z}});
}

void LevelController::ConfigureEnemy(EnemyBehaviour& ai, int weap, float weapspeed, float shootRange, int accuracy) {
  ai.SetPanicSpeed(panicSpeedMin, panicSpeedMax);
  ai.SetHealth(healthMultiplier);
  if (const GunType gun = GunOfSpawnCode(weap); gun != GunType::none) {
    ai.SetGun(gun);
    if (weapspeed != 0) ai.SetPanicSpeed(weapspeed, weapspeed);
    if (shootRange != 0) ai.shootMaxRange = shootRange;
    if (accuracy != 0) ai.accuracy = accuracy;
  }
  ai.SetRangeOfSightSqr(sightRangeMin, sightRangeMax);
  ai.SetEscapeProbability(escapeProb);
  ai.SetFightProbability(fightProb);
  ai.SetRetaliationRAdiusSqr(retaliationRad);
  ai.SetIdleTime(minIdle, maxIdle);
  ai.OnCreate(vm::Random::Range(speedMin, speedMax), kills);
  ai.SetFollowPlayer(huntProb);
}

// ---- the script's declaration ---------------------------------------------------------------------

void LevelController::CheckEnemyRequest(int type) {
  CheckRequest(Needs().AllowsEnemyType(type), "enemy type", std::to_string(type));
}

void LevelController::CheckGroupSpawnPoint(int index) {
  CheckRequest(Needs().AllowsGroupSpawnPoint(index), "group spawn point", std::to_string(index));
}

void LevelController::CheckSpawnBand() {
  const LevelScriptNeeds needs = Needs();
  if (needs.spawnBands().empty()) return;
  CheckRequest(needs.AllowsBand(minSpawnDistanceSqr, maxSpawnDistanceSqr), "spawn band",
               std::to_string(minSpawnDistanceSqr) + "-" + std::to_string(maxSpawnDistanceSqr));
}

vm::SceneObject* LevelController::FindNamed(std::string_view name) {
  CheckRequest(Needs().AllowsNamedObject(name), "object", vm::Quoted(name));
  return object().scene().FindPath(name, true);
}

// Served either way, as far as the scene allows: the error is there to fail the run and the checks.
void LevelController::CheckRequest(bool declared, std::string_view what, const std::string& which) {
  ++requests_.made;
  if (declared) return;
  ++requests_.undeclared;
  const vm::ClassInfo* info = classInfo();
  vm::Log::Error("Level script " + std::string(info ? info->name : "?") + " asks for " + std::string(what) + " " +
                 which + ", which it does not declare");
}

// The script counted this enemy in enemiesThisWave already; taking it off again ends the wave as a
// removal would.
void LevelController::CountOffSpawn(int type, const std::string& why, bool contentError) {
  const std::string text = "CreateEnemy: no enemy of type " + std::to_string(type) + " can be spawned (" + why + "); counted off";
  if (contentError)
    vm::Log::Error(text);
  else
    vm::Log::Warning(text);
  vm::Trace::Write("spawnCountedOff", {{"type", type}});
  if (enemiesThisWave > 0) --enemiesThisWave;
  if (enemiesThisWave == 0) ManageEnemies();
}

}  // namespace vaultmire
