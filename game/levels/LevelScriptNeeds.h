#pragma once
// LevelScriptNeeds: what a level script can ask of its scene, declared once by the script: the enemy
// types it sends through CreateEnemy (indices into the pool's enemy templates), the group spawn points
// it picks by index, and the objects it finds by name. The content checker holds every level scene to
// its script's declaration, and in play the controller logs as an error any request outside it, so a
// script and its scene that drift apart are caught by a command or a test run, not by a level that
// waits for ever.

#include <string>
#include <string_view>
#include <vector>

namespace vaultmire {

class LevelScriptNeeds {
 public:
  // Types first..end-1, as a script's draw from [first, end) asks for them.
  LevelScriptNeeds& EnemyTypes(int first, int end);
  LevelScriptNeeds& EnemyType(int type) { return EnemyTypes(type, type + 1); }
  LevelScriptNeeds& GroupSpawnPoint(int index);
  LevelScriptNeeds& NamedObject(std::string name);
  // A waypoint of the walking companion (currentWP) the script reacts to: its route needs as many points.
  LevelScriptNeeds& Waypoint(int currentWP);

  bool AllowsEnemyType(int type) const;
  bool AllowsGroupSpawnPoint(int index) const;
  bool AllowsNamedObject(std::string_view name) const;

  // Each sorted, without repeats.
  const std::vector<int>& enemyTypes() const { return enemyTypes_; }
  const std::vector<int>& groupSpawnPoints() const { return groupSpawnPoints_; }
  const std::vector<std::string>& namedObjects() const { return namedObjects_; }
  const std::vector<int>& waypoints() const { return waypoints_; }

 private:
  std::vector<int> enemyTypes_;
  std::vector<int> groupSpawnPoints_;
  std::vector<std::string> namedObjects_;
  std::vector<int> waypoints_;
};

}  // namespace vaultmire
