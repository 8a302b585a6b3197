#include "app/ContentChecker.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <system_error>

#include "app/StartedScene.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/Layers.h"
#include "engine/render-model/TextureLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "game/ai/NodePathSearch.h"
#include "game/ai/NodeVisibility.h"
#include "game/core/ButtonsHandler.h"
#include "game/pools/LevelPool.h"
#include "game/player/PlayerGuns.h"
#include "tests/kit/TestKit.h"

namespace vaultmire {
namespace fs = std::filesystem;
namespace {

// Found by name on the first frame, so they must be active when the scene starts.
struct NamedObject {
  std::string_view name;
  bool needsLabel;  // read as a rich-text label
};
constexpr std::array<NamedObject, 7> kNamedObjects{{{"Game Manager", false},
                                                    {"Player", false},
                                                    {"Main Camera", false},
                                                    {"Wave", true},
                                                    {"killamount", true},
                                                    {"KillsText", false},
                                                    {"Camera_stats_place", false}}};
constexpr std::string_view kCanvasTag = "Canvas";
constexpr std::array<std::string_view, 5> kStatsLabels{"timeN", "killsN", "shotsN", "headshotsN", "accuracyN"};
constexpr std::string_view kNodeTag = "node";

std::vector<fs::path> JsonFilesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return files;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

bool ActiveInHierarchy(const vm::SceneObject& o) {
  for (const vm::SceneObject* at = &o; at; at = at->parentObject())
    if (!at->activeSelf()) return false;
  return true;
}

// What the running scene's lookups would answer: the first active one, else the first inactive one.
const vm::SceneObject* FindBuilt(const std::vector<vm::SceneObject*>& built, std::string_view name, bool byTag) {
  const vm::SceneObject* inactive = nullptr;
  for (const vm::SceneObject* o : built) {
    if ((byTag ? o->tag() : o->name()) != name) continue;
    if (ActiveInHierarchy(*o)) return o;
    if (!inactive) inactive = o;
  }
  return inactive;
}

bool IsLevelScene(const std::vector<vm::SceneObject*>& built) {
  const vm::ClassInfo* controller = vm::ComponentRegistry::Find("LevelController");
  if (!controller) return false;
  for (const vm::SceneObject* o : built)
    for (const auto& c : o->components())
      if (c->classInfo() && c->classInfo()->IsA(*controller)) return true;
  return false;
}

// As the game manager fills the panel: the first descendant of that name, inactive ones included.
const vm::SceneObject* FindDescendant(const vm::SceneObject& root, std::string_view name) {
  for (int i = 0, n = root.childCount(); i < n; ++i) {
    const vm::SceneObject& child = root.childObject(i);
    if (child.name() == name) return &child;
    if (const vm::SceneObject* deeper = FindDescendant(child, name)) return deeper;
  }
  return nullptr;
}

// The object's names from its root, as scene paths are written.
std::string PathOf(const vm::SceneObject& o) {
  const vm::SceneObject* parent = o.parentObject();
  return parent ? PathOf(*parent) + "/" + o.name() : o.name();
}

// Texture paths an object names, each with the field that names it.
std::vector<std::pair<std::string, std::string>> TexturesNamedBy(const vm::SceneObject& o) {
  std::vector<std::pair<std::string, std::string>> named;
  for (const auto& c : o.components()) {
    if (const auto* image = dynamic_cast<const vm::Image*>(c.get()); image && !image->spriteFile.empty())
      named.emplace_back("Image.spriteFile", image->spriteFile);
    if (const auto* shoot = dynamic_cast<const PlayerGuns*>(c.get()))
      for (const std::string& file : shoot->gunImageFiles)
        if (!file.empty()) named.emplace_back("PlayerGuns.gunImageFiles", file);
  }
  return named;
}

bool RootHas(const vm::ObjectTemplate& t, std::string_view component) {
  for (const vm::ComponentDescription& c : t.root().components)
    if (c.type && c.type->name == component) return true;
  return false;
}

// A pooled object the pool does not take back on a timer comes back through components of its
// own; a template without them is given once and never free again.
std::vector<std::pair<const vm::ObjectTemplate*, std::vector<std::string_view>>> SelfReturning(const LevelPool& pool) {
  std::vector<std::pair<const vm::ObjectTemplate*, std::vector<std::string_view>>> wanted{
      {pool.grenadeTemplate, {"ThrownGrenade"}},
      {pool.ammoBoxTemplate, {"Pickup"}},
      {pool.grenadeBoxTemplate, {"Pickup"}}};
  for (const vm::ObjectTemplate* enemy : pool.enemyTemplates) wanted.push_back({enemy, {"BodyPartHealth", "EnemyRagdoll"}});
  return wanted;
}

std::vector<vm::SceneObject*> BuiltSince(const vm::Scene& scene, std::size_t first) {
  std::vector<vm::SceneObject*> objects;
  for (std::size_t i = first; i < scene.objectCount(); ++i) objects.push_back(scene.objects()[i].get());
  return objects;
}

}  // namespace

ContentChecker::ContentChecker(fs::path contentRoot) : root_(std::move(contentRoot)) {}

void ContentChecker::Report(const std::string& file, const std::string& text) { problems_.push_back({file, text}); }

std::vector<ContentProblem> ContentChecker::CheckAll() {
  problems_.clear();
  scenes_ = templates_ = 0;
  TestKit::RegisterFor(root_);
  vm::EngineOptions options;
  options.contentRoot = root_;
  vm::Engine engine(options);
  for (const fs::path& file : JsonFilesUnder(root_ / "scenes")) CheckScene(engine, file);
  for (const fs::path& file : JsonFilesUnder(root_ / "templates")) CheckTemplate(engine, file);
  return problems_;
}

void ContentChecker::CheckScene(vm::Engine& engine, const fs::path& file) {
  ++scenes_;
  const std::string shown = file.string();
  auto spec = vm::SceneLoader::ParseSceneFile(file, engine.templates());
  if (!spec) return Report(shown, spec.error());
  vm::Scene& scene = engine.scene();
  const std::size_t first = scene.objectCount();
  // Built whole but never started: no component of the file runs here.
  scene.BeginBuild();
  if (vm::Status built = vm::SceneLoader::Build(*spec, scene); !built) {
    scene.DiscardBuild();
    return Report(shown, built.error());
  }
  const std::vector<vm::SceneObject*> objects = BuiltSince(scene, first);
  if (IsLevelScene(objects)) CheckLevel(objects, shown);
  CheckTextures(engine, objects, shown);
  const bool hasNodes =
      std::any_of(objects.begin(), objects.end(), [](const vm::SceneObject* o) { return o->tag() == kNodeTag; });
  scene.DiscardBuild();
  if (hasNodes) CheckNodes(file, shown);
}

void ContentChecker::CheckTemplate(vm::Engine& engine, const fs::path& file) {
  ++templates_;
  const std::string shown = file.string();
  const std::string relative = fs::relative(file, root_).generic_string();
  auto loaded = engine.templates().Load(relative);
  if (!loaded) return Report(shown, loaded.error());
  // A copy resolves the template's references, as CreateFrom will in play.
  vm::Scene& scene = engine.scene();
  const std::size_t first = scene.objectCount();
  scene.BeginBuild();
  auto copy = vm::SceneLoader::Build(**loaded, scene, nullptr);
  if (copy) CheckTextures(engine, BuiltSince(scene, first), shown);
  scene.DiscardBuild();
  if (!copy) Report(shown, copy.error());
}

// Read as the game reads them, so a file that is there but no image counts too.
void ContentChecker::CheckTextures(vm::Engine& engine, const std::vector<vm::SceneObject*>& built,
                                   const std::string& file) {
  vm::TextureLibrary& library = engine.GetOrCreateModule<vm::TextureLibrary>();
  for (const vm::SceneObject* o : built)
    for (const auto& [field, path] : TexturesNamedBy(*o))
      if (auto loaded = library.Load(path); !loaded)
        Report(file, file + ": object " + vm::Quoted(PathOf(*o)) + ", " + field + ": " + loaded.error());
}

void ContentChecker::CheckLevel(const std::vector<vm::SceneObject*>& built, const std::string& file) {
  CheckNamed(built, file);
  CheckStatsPanel(built, file);
  CheckPoolReturns(built, file);
}

void ContentChecker::CheckPoolReturns(const std::vector<vm::SceneObject*>& built, const std::string& file) {
  for (const vm::SceneObject* o : built)
    if (const LevelPool* pool = o->GetComponent<LevelPool>())
      for (const auto& [prefab, needs] : SelfReturning(*pool))
        for (std::string_view component : needs)
          if (prefab && !RootHas(*prefab, component))
            Report(file, file + ": pooled template " + vm::Quoted(prefab->path()) + " has no " +
                             std::string(component) + ", so once given it never comes back to the pool");
}

void ContentChecker::CheckNamed(const std::vector<vm::SceneObject*>& built, const std::string& file) {
  for (const NamedObject& wanted : kNamedObjects) {
    const vm::SceneObject* o = FindBuilt(built, wanted.name, false);
    if (!o)
      Report(file, file + ": level scene has no object " + vm::Quoted(wanted.name));
    else if (!ActiveInHierarchy(*o))
      Report(file, file + ": object " + vm::Quoted(wanted.name) + " is inactive at the start, so it is not found by name");
    else if (wanted.needsLabel && !o->GetComponent<vm::RichTextLabel>())
      Report(file, file + ": object " + vm::Quoted(wanted.name) + " has no RichTextLabel");
  }
  const vm::SceneObject* canvas = FindBuilt(built, kCanvasTag, true);
  if (!canvas)
    Report(file, file + ": level scene has no object tagged " + vm::Quoted(kCanvasTag));
  else if (!ActiveInHierarchy(*canvas))
    Report(file, file + ": the object tagged " + vm::Quoted(kCanvasTag) + " is inactive at the start, so it is not found");
}

void ContentChecker::CheckStatsPanel(const std::vector<vm::SceneObject*>& built, const std::string& file) {
  // The game manager takes the completed panel from the buttons handler.
  const ButtonsHandler* handler = nullptr;
  for (const vm::SceneObject* o : built)
    if ((handler = o->GetComponent<ButtonsHandler>())) break;
  if (!handler) return Report(file, file + ": level scene has no ButtonsHandler, so no completed panel");
  const vm::SceneObject* panel = handler->completeMenu.Get();
  if (!panel) return Report(file, file + ": ButtonsHandler.completeMenu is not set");
  for (std::string_view label : kStatsLabels) {
    const vm::SceneObject* o = FindDescendant(*panel, label);
    if (!o)
      Report(file, file + ": completed panel " + vm::Quoted(panel->name()) + " has no label " + vm::Quoted(label));
    else if (!o->GetComponent<vm::RichTextLabel>())
      Report(file, file + ": completed panel's " + vm::Quoted(label) + " has no RichTextLabel");
  }
}

// Sight between nodes needs the scene as play starts it: waypoints settled, colliders in the world.
// So the scene is started on its own in a fresh engine, and no frame runs. Lines are cast as the
// enemies' search casts them, through the scenery, within its default range.
void ContentChecker::CheckNodes(const fs::path& file, const std::string& shown) {
  StartedScene started(root_);
  if (vm::Status loaded = started.Load(file.string()); !loaded) return Report(shown, loaded.error());
  const std::vector<vm::SceneObject*> nodes = started.engine().scene().FindAllWithTag(kNodeTag);
  if (nodes.size() == 1)
    return Report(shown, shown + ": node " + vm::Quoted(nodes.front()->name()) +
                             " is the scene's only node, so the search has no node to walk on to");
  std::vector<vm::Vector3> positions;
  for (const vm::SceneObject* node : nodes) positions.push_back(node->transform().position());
  const float range = NodePathSearch::kDefaultRange;
  const NodeVisibility sight(positions, range, 1 << vm::Layers::kScenery);
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (!sight.Reached(static_cast<int>(i)))
      Report(shown, shown + ": node " + vm::Quoted(nodes[i]->name()) + " is seen by no other node within " +
                        std::to_string(static_cast<int>(range)) + " m, so the search never walks on to it");
}

}  // namespace vaultmire
