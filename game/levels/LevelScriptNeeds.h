#pragma once
// LevelScriptNeeds: what a level script can ask of its scene, declared once by the script: the enemy
// types it sends through CreateEnemy (indices into the pool's enemy templates), the group spawn points
// it picks by index, the objects it finds by name, and the spawn-distance bands its stages send
// enemies from, with where each is measured and the spawn areas it draws on. The content checker holds every level scene to
// its script's declaration, and in play the controller logs as an error any request outside it, so a
// script and its scene that drift apart are caught by a command or a test run, not by a level that
// waits for ever.

#include <string>
#include <string_view>
#include <vector>

namespace vaultmire {

// A band of spawn distances, squared metres with both limits excluded, as the script sets it for a
// stage. A script sets its bands only through these, so the content checker holds its scenes to the
// very values played.
struct SpawnBand {
  static constexpr int kPlayerStart = 0;
  int minSqr = 0, maxSqr = 0;
  // Where the stage is fought, so where the band is measured from: kPlayerStart, or n for the
  // walking companion's waypoint n (its route's n-th point), one for each place the band is used.
  std::vector<int> from;
  // The spawn areas (group spawn points) whose "Respawn" points are on while it is in force; none:
  // the points active as the level starts.
  std::vector<int> areas;
};

class LevelScriptNeeds {
 public:
  // Types first..end-1, as a script's draw from [first, end) asks for them.
  LevelScriptNeeds& EnemyTypes(int first, int end);
  LevelScriptNeeds& EnemyType(int type) { return EnemyTypes(type, type + 1); }
  LevelScriptNeeds& GroupSpawnPoint(int index);
  LevelScriptNeeds& NamedObject(std::string name);
  // A waypoint of the walking companion (currentWP) the script reacts to: its route needs as many points.
  LevelScriptNeeds& Waypoint(int currentWP);
  LevelScriptNeeds& Band(const SpawnBand& band);

  bool AllowsEnemyType(int type) const;
  bool AllowsGroupSpawnPoint(int index) const;
  bool AllowsNamedObject(std::string_view name) const;
  // True when no band is declared: a script that declares none is not held to any.
  bool AllowsBand(int minSqr, int maxSqr) const;

  // Each sorted, without repeats.
  const std::vector<int>& enemyTypes() const { return enemyTypes_; }
  const std::vector<int>& groupSpawnPoints() const { return groupSpawnPoints_; }
  const std::vector<std::string>& namedObjects() const { return namedObjects_; }
  const std::vector<int>& waypoints() const { return waypoints_; }
  // In the order declared.
  const std::vector<SpawnBand>& spawnBands() const { return spawnBands_; }

 private:
  std::vector<int> enemyTypes_;
  std::vector<int> groupSpawnPoints_;
  std::vector<std::string> namedObjects_;
  std::vector<int> waypoints_;
  std::vector<SpawnBand> spawnBands_;
};

}  // namespace vaultmire
