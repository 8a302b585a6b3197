/*
 * Builds a script's declaration through chained calls and answers whether a request lies inside
 * it. Types, spawn points, names and waypoints go through Insert, which keeps their vectors
 * sorted; the queries rely on that order for binary search. Bands keep their declared order and
 * are searched one by one.
 */
#include "game/levels/LevelScriptNeeds.h"

#include <algorithm>

namespace vaultmire {

namespace {

template <class T, class Key>
bool Holds(const std::vector<T>& sorted, const Key& key) {
  return std::binary_search(sorted.begin(), sorted.end(), key);
}

template <class T>
void Insert(std::vector<T>& sorted, T value) {
  // One search serves both the duplicate test and the insertion: 3 into {1, 5} goes in before 5,
  // while a second 5 changes nothing.
  const auto at = std::lower_bound(sorted.begin(), sorted.end(), value);
  if (at == sorted.end() || *at != value) sorted.insert(at, std::move(value));
}

}  // namespace

LevelScriptNeeds& LevelScriptNeeds::EnemyTypes(int first, int end) {
  for (int type = first; type < end; ++type) Insert(enemyTypes_, type);
  return *this;
}

LevelScriptNeeds& LevelScriptNeeds::GroupSpawnPoint(int index) {
  Insert(groupSpawnPoints_, index);
  return *this;
}

LevelScriptNeeds& LevelScriptNeeds::NamedObject(std::string name) {
  Insert(namedObjects_, std::move(name));
  return *this;
}

LevelScriptNeeds& LevelScriptNeeds::Waypoint(int currentWP) {
  Insert(waypoints_, currentWP);
  return *this;
}

LevelScriptNeeds& LevelScriptNeeds::Band(const SpawnBand& band) {
  spawnBands_.push_back(band);
  return *this;
}

bool LevelScriptNeeds::AllowsBand(int minSqr, int maxSqr) const {
  // Only the two limits must match; `from` and `areas` are not compared.
  return spawnBands_.empty() || std::any_of(spawnBands_.begin(), spawnBands_.end(), [&](const SpawnBand& b) {
           return b.minSqr == minSqr && b.maxSqr == maxSqr;
         });
}

bool LevelScriptNeeds::AllowsEnemyType(int type) const { return Holds(enemyTypes_, type); }
bool LevelScriptNeeds::AllowsGroupSpawnPoint(int index) const { return Holds(groupSpawnPoints_, index); }
bool LevelScriptNeeds::AllowsNamedObject(std::string_view name) const {
  return std::binary_search(namedObjects_.begin(), namedObjects_.end(), name, std::less<>{});
}

}  // namespace vaultmire
