#pragma once
// ContentChecker: reads every scene and template of a content folder as the game would and lists
// what would go wrong at play time: files that do not load; the objects that components declare
// they need to find (the registry's lookups) and that are missing, inactive where that hides them,
// or without a component they must carry: names and tags across the scene in scenes, names below an
// object in scenes and templates alike, and the scene-wide ones of what the templates a scene's
// components hold create there in play; in any scene, path nodes that no other node can reach, spawn points of a level that sends enemies
// without a node in reach and clear line or on a part of the node graph the other spawn points miss,
// pooled templates that cannot come back to the pool, and what a level script declares it can ask
// for (enemy types, group spawn points, named objects) that the scene does not hold; in any scene or
// template, texture files that images and the player's weapon icons name and that do not load, and
// animator events that are malformed or call a method no component of their object registers.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace vm {
class Engine;
class Scene;
class SceneObject;
struct ObjectDescription;
struct LookupInfo;
}  // namespace vm

namespace vaultmire {

class LevelController;
class NodeVisibility;
class LevelScriptNeeds;

struct ContentProblem {
  std::string file;  // as shown: the content folder joined with the file's place in it
  std::string text;  // one line, naming the file
};

class ContentChecker {
 public:
  explicit ContentChecker(std::filesystem::path contentRoot);

  // Scenes (scenes/**/*.json) and templates (templates/**/*.json), each in path order.
  std::vector<ContentProblem> CheckAll();
  int scenesChecked() const { return scenes_; }
  int templatesChecked() const { return templates_; }

 private:
  void CheckScene(vm::Engine& engine, const std::filesystem::path& file);
  void CheckTemplate(vm::Engine& engine, const std::filesystem::path& file);
  // Checks what was just built, before the build is thrown away.
  void CheckLookups(const std::vector<vm::SceneObject*>& built, const std::string& file, bool isScene);
  using CreatedReported = std::set<const vm::LookupInfo*>;
  void CheckCreatedLookups(const std::vector<vm::SceneObject*>& built, const vm::ObjectDescription& o,
                           const std::string& templatePath, const std::string& parentPath, const std::string& file,
                           CreatedReported& reported);
  void CheckPoolReturns(const std::vector<vm::SceneObject*>& built, const std::string& file);
  void CheckScriptNeeds(const std::vector<vm::SceneObject*>& built, const std::string& file);
  void CheckCompanions(const std::vector<vm::SceneObject*>& built, const LevelController& script,
                       const LevelScriptNeeds& needs, const std::string& lead, const std::string& file);
  void CheckSpawnBands(const std::vector<vm::SceneObject*>& built, const LevelController& script,
                       const LevelScriptNeeds& needs, const std::string& lead, const std::string& file);
  void CheckTextures(vm::Engine& engine, const std::vector<vm::SceneObject*>& built, const std::string& file);
  void CheckAnimationEvents(const std::vector<vm::SceneObject*>& built, const std::string& file);
  void CheckNodes(const std::filesystem::path& file, const std::string& shown, bool sendsEnemies);
  void CheckSpawnPoints(const vm::Scene& scene, const std::vector<vm::Vector3>& nodes, const NodeVisibility& sight,
                        const std::string& shown);
  void Report(const std::string& file, const std::string& text);

  std::filesystem::path root_;
  std::vector<ContentProblem> problems_;
  int scenes_ = 0;
  int templates_ = 0;
};

}  // namespace vaultmire
