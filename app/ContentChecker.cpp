#include "app/ContentChecker.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <system_error>

#include "app/StartedScene.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneDescription.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/StaticLineCast.h"
#include "engine/render-model/TextureLibrary.h"
#include "engine/ui/Image.h"
#include "game/ai/NodePathSearch.h"
#include "game/ai/NodeVisibility.h"
#include "game/allies/ArmedCompanion.h"
#include "game/core/GameLayers.h"
#include "game/levels/CampaignLevel.h"
#include "game/levels/LevelController.h"
#include "game/pools/LevelPool.h"
#include "game/player/PlayerGuns.h"
#include "tests/kit/TestKit.h"

namespace vaultmire {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kNodeTag = NodePathSearch::kNodes.name();
constexpr std::string_view kSpawnTag = "Respawn";  // the spawn points LevelController gathers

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

// What the running scene's Scene::Find would answer: the first active object of that name, or at
// that "/" path from a root; failing that the first inactive one, so the two can be told apart.
const vm::SceneObject* FindBuiltNamed(const std::vector<vm::SceneObject*>& built, std::string_view name) {
  const std::size_t slash = name.find('/');
  const std::string_view rootName = name.substr(0, slash);
  const vm::SceneObject* inactive = nullptr;
  for (const vm::SceneObject* o : built) {
    if (o->name() != rootName || (slash != std::string_view::npos && o->parentObject())) continue;
    const vm::SceneObject* at = slash == std::string_view::npos ? o : vm::FindChild(*o, name.substr(slash + 1));
    if (!at) continue;
    if (ActiveInHierarchy(*at)) return at;
    if (!inactive) inactive = at;
  }
  return inactive;
}

// As Scene::FindWithTag would answer, with the same fallback to an inactive one.
const vm::SceneObject* FindBuiltTagged(const std::vector<vm::SceneObject*>& built, std::string_view tag) {
  const vm::SceneObject* inactive = nullptr;
  for (const vm::SceneObject* o : built) {
    if (o->tag() != tag) continue;
    if (ActiveInHierarchy(*o)) return o;
    if (!inactive) inactive = o;
  }
  return inactive;
}

// The anchor problems already reported, by looking component.
using AnchorsReported = std::set<std::pair<const vm::Component*, const void*>>;

bool NeededOn(const vm::LookupInfo& lookup, const vm::SceneObject& owner) {
  const vm::Need& need = lookup.need;
  return need.required && (!need.beside.pick || need.beside.pick(owner));
}

std::string ClassName(const vm::ComponentClass& c) {
  const vm::ClassInfo* info = c.type ? vm::ComponentRegistry::Find(*c.type) : nullptr;
  return info ? info->name : "an unregistered component";
}

// The component that holds a lookup's anchor field: the looking component itself when it is of
// that class, else the first of the class in what was built, as the game's Instance() finds it.
const vm::Component* AnchorHolder(const vm::Component& looking, const vm::LookupInfo& lookup,
                                  const std::vector<vm::SceneObject*>& built) {
  const vm::ClassInfo* holder = vm::ComponentRegistry::Find(*lookup.anchorClass.type);
  if (holder && looking.classInfo() && looking.classInfo()->IsA(*holder)) return &looking;
  for (const vm::SceneObject* o : built)
    if (const vm::Component* found = lookup.anchorClass.pick(*o)) return found;
  return nullptr;
}

// "looks up ...: ..." for each component the object found lacks.
std::vector<std::string> MissingCarried(const vm::SceneObject& found, const vm::LookupInfo& lookup,
                                        const std::string& what) {
  std::vector<std::string> problems;
  for (const vm::ComponentClass& carried : lookup.carried)
    if (!carried.pick(found)) problems.push_back(what + ": it has no " + ClassName(carried));
  return problems;
}

std::vector<std::string> SceneWideProblems(const std::vector<vm::SceneObject*>& built, const vm::LookupInfo& lookup) {
  const bool byTag = lookup.kind == vm::LookupKind::Tag;
  const std::string what = "looks up " + std::string(byTag ? "the tag " : "") + vm::Quoted(lookup.name);
  const vm::SceneObject* found = byTag ? FindBuiltTagged(built, lookup.name) : FindBuiltNamed(built, lookup.name);
  if (!found) return {what + ": " + (byTag ? "no object in the scene has it" : "the scene has no such object")};
  if (!ActiveInHierarchy(*found))
    return {what + ": " + (byTag ? "every object with it is inactive at the start, so none is found"
                                  : "it is inactive at the start, so it is not found")};
  return MissingCarried(*found, lookup, what);
}

// Templates that components of `o` hold in fields, and those that these hold in turn, each once.
void CollectTemplates(const vm::FieldValue& value, std::vector<const vm::ObjectTemplate*>& out);
void CollectTemplates(const vm::ObjectDescription& o, std::vector<const vm::ObjectTemplate*>& out) {
  for (const vm::ComponentDescription& c : o.components)
    for (const auto& [field, value] : c.fields) CollectTemplates(value, out);
  for (const vm::ObjectDescription& child : o.children) CollectTemplates(child, out);
}

void CollectTemplates(const vm::FieldValue& value, std::vector<const vm::ObjectTemplate*>& out) {
  if (const auto* list = std::get_if<vm::FieldValue::List>(&value.data))
    for (const vm::FieldValue& item : *list) CollectTemplates(item, out);
  const auto* held = std::get_if<const vm::ObjectTemplate*>(&value.data);
  if (!held || !*held || std::find(out.begin(), out.end(), *held) != out.end()) return;
  out.push_back(*held);
  CollectTemplates((*held)->root(), out);
}

// Whether a described object will carry a component of the class.
bool DescribedWith(const vm::ObjectDescription& o, const vm::ComponentClass& wanted) {
  const vm::ClassInfo* info = wanted.type ? vm::ComponentRegistry::Find(*wanted.type) : nullptr;
  return info && std::any_of(o.components.begin(), o.components.end(),
                             [&](const vm::ComponentDescription& c) { return c.type && c.type->IsA(*info); });
}

// Below the component's own object, or below the object its anchor field holds. An anchor that is
// missing is reported in a scene only: a template's scene may supply it.
std::vector<std::string> BelowProblems(const vm::Component& looking, const vm::LookupInfo& lookup,
                                       const std::vector<vm::SceneObject*>& built, bool isScene,
                                       AnchorsReported& anchorsReported) {
  const vm::SceneObject* from = &looking.object();
  if (lookup.anchorClass.type) {
    const vm::Component* holder = AnchorHolder(looking, lookup, built);
    from = holder ? lookup.anchorOf(*holder) : nullptr;
    if (!from) {
      // One line per missing holder class, or per field it leaves unset.
      const void* key = holder ? lookup.anchorMember : static_cast<const void*>(lookup.anchorClass.type);
      if (!isScene || !anchorsReported.insert({&looking, key}).second) return {};
      return {"looks below " + lookup.AnchorName() + ": " +
              (holder ? "it is not set" : "the scene has no " + ClassName(lookup.anchorClass))};
    }
  }
  const std::string what = "looks up " + vm::Quoted(lookup.name) + " below " +
                           (lookup.anchorClass.type ? lookup.AnchorName() : std::string("it"));
  const vm::SceneObject* found =
      lookup.kind == vm::LookupKind::Child ? vm::FindChild(*from, lookup.name) : vm::FindDescendant(*from, lookup.name);
  if (!found) return {what + ": there is no such object"};
  return MissingCarried(*found, lookup, what);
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

// The connected part of the node graph each node is in, numbered from 0.
std::vector<int> GraphParts(const NodeVisibility& sight, std::size_t count) {
  std::vector<std::vector<int>> linked(count);
  for (std::size_t a = 0; a < count; ++a)
    for (int b : sight.Seen(static_cast<int>(a))) {
      linked[a].push_back(b);
      linked[static_cast<std::size_t>(b)].push_back(static_cast<int>(a));
    }
  std::vector<int> part(count, -1);
  int parts = 0;
  for (std::size_t first = 0; first < count; ++first) {
    if (part[first] >= 0) continue;
    std::vector<int> open{static_cast<int>(first)};
    part[first] = parts;
    while (!open.empty()) {
      const int at = open.back();
      open.pop_back();
      for (int next : linked[static_cast<std::size_t>(at)])
        if (part[static_cast<std::size_t>(next)] < 0) part[static_cast<std::size_t>(next)] = parts, open.push_back(next);
    }
    ++parts;
  }
  return part;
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
  GameLayers::Register(engine);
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
  CheckLookups(objects, shown, true);
  CheckPoolReturns(objects, shown);
  CheckScriptNeeds(objects, shown);
  std::vector<const vm::ObjectTemplate*> created;
  for (const vm::ObjectDescription& root : spec->roots) CollectTemplates(root, created);
  CreatedReported reported;
  for (const vm::ObjectTemplate* held : created)
    CheckCreatedLookups(objects, held->root(), held->path(), "", shown, reported);
  CheckTextures(engine, objects, shown);
  CheckAnimationEvents(objects, shown);
  const bool hasNodes =
      std::any_of(objects.begin(), objects.end(), [](const vm::SceneObject* o) { return o->tag() == kNodeTag; });
  const bool sendsEnemies = std::any_of(objects.begin(), objects.end(), [](const vm::SceneObject* o) {
    const LevelController* script = o->GetComponent<LevelController>();
    return script && !script->Needs().enemyTypes().empty();
  });
  scene.DiscardBuild();
  if (hasNodes) CheckNodes(file, shown, sendsEnemies);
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
  if (copy) {
    const std::vector<vm::SceneObject*> objects = BuiltSince(scene, first);
    CheckLookups(objects, shown, false);
    CheckTextures(engine, objects, shown);
    CheckAnimationEvents(objects, shown);
  }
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

// Play would skip a malformed event with a warning, and call an unknown method to no effect.
void ContentChecker::CheckAnimationEvents(const std::vector<vm::SceneObject*>& built, const std::string& file) {
  for (const vm::SceneObject* o : built) {
    const vm::Animator* animator = o->GetComponent<vm::Animator>();
    if (!animator) continue;
    for (std::size_t i = 0; i < animator->events.size(); ++i) {
      const std::string lead = file + ": object " + vm::Quoted(PathOf(*o)) + ", animator event " + std::to_string(i) + " ";
      std::string error;
      const std::optional<vm::AnimationEvent> e = vm::AnimationEvent::Parse(animator->events[i], &error);
      if (!e) {
        Report(file, lead + error);
        continue;
      }
      const bool answered = std::any_of(o->components().begin(), o->components().end(), [&](const auto& c) {
        return c->classInfo() && c->classInfo()->FindMethod(e->method);
      });
      if (!answered) Report(file, lead + "calls " + vm::Quoted(e->method) + ", which no component of the object registers");
    }
  }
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

// What each level script declares it can ask for, against the scene: its enemy types among the pool's
// templates, its group spawn points set, its named objects there, and "Respawn" points to send
// enemies from when it sends any without group spawn points.
void ContentChecker::CheckScriptNeeds(const std::vector<vm::SceneObject*>& built, const std::string& file) {
  const LevelPool* pool = nullptr;
  for (const vm::SceneObject* o : built)
    if (!pool) pool = o->GetComponent<LevelPool>();
  for (const vm::SceneObject* o : built) {
    const LevelController* script = o->GetComponent<LevelController>();
    if (!script) continue;
    const LevelScriptNeeds needs = script->Needs();
    const std::string lead = file + ": level script " + std::string(script->classInfo() ? script->classInfo()->name : "?") + " on " + vm::Quoted(PathOf(*o));
    for (int type : needs.enemyTypes()) {
      const bool held = pool && type >= 0 && static_cast<std::size_t>(type) < pool->enemyTemplates.size() &&
                        pool->enemyTemplates[static_cast<std::size_t>(type)];
      if (!held)
        Report(file, lead + " sends enemy type " + std::to_string(type) +
                         (pool ? ", which the pool's enemyTemplates do not hold" : ", and the scene has no LevelPool"));
    }
    for (int index : needs.groupSpawnPoints()) {
      const bool set = index >= 0 && static_cast<std::size_t>(index) < script->groupSpawnPoints.size() &&
                       script->groupSpawnPoints[static_cast<std::size_t>(index)];
      if (!set) Report(file, lead + " uses group spawn point " + std::to_string(index) + ", which groupSpawnPoints does not set");
    }
    for (const std::string& name : needs.namedObjects())
      if (!FindBuiltNamed(built, name)) Report(file, lead + " finds " + vm::Quoted(name) + ": the scene has no such object");
    if (!needs.enemyTypes().empty() && needs.groupSpawnPoints().empty() && !FindBuiltTagged(built, kSpawnTag))
      Report(file, lead + " sends enemies, and the scene has no object tagged " + vm::Quoted(kSpawnTag) + " to send them from");
    CheckCompanions(built, *script, needs, lead, file);
    CheckSpawnBands(built, *script, needs, lead, file);
    // The spawner and the kill count tell the radar and the air-strike button of every enemy.
    if (dynamic_cast<const CampaignLevel*>(script))
      for (const char* needed : {"Radar", "AirStrikeButton"})
        if (std::none_of(built.begin(), built.end(), [needed](const vm::SceneObject* b) {
              for (const auto& c : b->components())
                if (c->classInfo() && c->classInfo()->name == needed) return true;
              return false;
            }))
          Report(file, lead + ": the scene has no " + std::string(needed));
  }
}

// The companion a script commands walks a route long enough for every waypoint it reacts to, never
// loops (a loop resets currentWP and repeats reactions), and walks alone: every walking companion
// adds to the same currentWP.
void ContentChecker::CheckCompanions(const std::vector<vm::SceneObject*>& built, const LevelController& script,
                                     const LevelScriptNeeds& needs, const std::string& lead, const std::string& file) {
  int walkers = 0;
  for (const vm::SceneObject* o : built)
    if (const ArmedCompanion* c = o->GetComponent<ArmedCompanion>(); c && !c->waypoints.empty()) ++walkers;
  if (walkers > 1)
    Report(file, lead + ": " + std::to_string(walkers) + " companions walk routes, and each adds to the level's one currentWP");
  if (needs.waypoints().empty()) return;
  const int farthest = needs.waypoints().back();
  const vm::Transform* first = !script.friends.empty() && script.friends.front() ? script.friends.front()->transform().GetChild(0) : nullptr;
  const ArmedCompanion* companion = first ? first->object().GetComponent<ArmedCompanion>() : nullptr;
  if (!companion)
    return Report(file, lead + " reacts to waypoint " + std::to_string(farthest) +
                            ", and friends[0] has no ArmedCompanion on its first child to walk there");
  if (static_cast<int>(companion->waypoints.size()) < farthest)
    Report(file, lead + " reacts to waypoint " + std::to_string(farthest) + ", and the companion's route has " +
                     std::to_string(companion->waypoints.size()) + " point(s)");
  if (companion->patrolOn) Report(file, lead + ": the companion patrols its route, so its waypoints come round again");
}

namespace {

// Where a band is measured: the player's start, or the commanded companion's waypoint; none when
// the scene has no such place (its own checks report that).
std::optional<vm::Vector3> BandCentre(const std::vector<vm::SceneObject*>& built, const LevelController& script, int from) {
  if (from == SpawnBand::kPlayerStart) {
    const vm::SceneObject* player = FindBuiltNamed(built, "Player");
    return player ? std::optional(player->transform().position()) : std::nullopt;
  }
  const vm::Transform* first =
      !script.friends.empty() && script.friends.front() ? script.friends.front()->transform().GetChild(0) : nullptr;
  const ArmedCompanion* companion = first ? first->object().GetComponent<ArmedCompanion>() : nullptr;
  if (!companion || from < 1 || static_cast<std::size_t>(from) > companion->waypoints.size()) return std::nullopt;
  const vm::SceneObject* point = companion->waypoints[static_cast<std::size_t>(from - 1)].Get();
  return point ? std::optional(point->transform().position()) : std::nullopt;
}

// The "Respawn" points a band draws on: those below its spawn areas, or those active at the start.
std::vector<const vm::SceneObject*> BandPoints(const std::vector<vm::SceneObject*>& built, const LevelController& script,
                                               const SpawnBand& band) {
  std::vector<const vm::SceneObject*> points;
  for (const vm::SceneObject* o : built) {
    if (o->tag() != kSpawnTag) continue;
    const bool drawn =
        band.areas.empty() ? ActiveInHierarchy(*o) : std::any_of(band.areas.begin(), band.areas.end(), [&](int area) {
          const vm::SceneObject* a = area >= 0 && static_cast<std::size_t>(area) < script.groupSpawnPoints.size()
                                         ? script.groupSpawnPoints[static_cast<std::size_t>(area)].Get()
                                         : nullptr;
          return a && (o == a || o->transform().IsChildOf(a->transform()));
        });
    if (drawn) points.push_back(o);
  }
  return points;
}

std::string BandText(const SpawnBand& band) {
  const auto metres = [](int sqr) { return std::to_string(static_cast<int>(std::sqrt(static_cast<float>(sqr)))); };
  return std::to_string(band.minSqr) + "-" + std::to_string(band.maxSqr) + " (" + metres(band.minSqr) + "-" +
         metres(band.maxSqr) + " m)";
}

}  // namespace

// The draw avoids the last two points used, so each band needs at least three points strictly inside
// it, from every place it is measured from, or spawns pile onto one point with a warning.
void ContentChecker::CheckSpawnBands(const std::vector<vm::SceneObject*>& built, const LevelController& script,
                                     const LevelScriptNeeds& needs, const std::string& lead, const std::string& file) {
  constexpr int kPointsNeeded = 3;
  for (const SpawnBand& band : needs.spawnBands()) {
    const std::vector<const vm::SceneObject*> points = BandPoints(built, script, band);
    for (int from : band.from) {
      const std::optional<vm::Vector3> centre = BandCentre(built, script, from);
      if (!centre) continue;
      const int inside = static_cast<int>(std::count_if(points.begin(), points.end(), [&](const vm::SceneObject* p) {
        const vm::Vector3 d = p->transform().position() - *centre;
        const float sqr = vm::Dot(d, d);
        return sqr > static_cast<float>(band.minSqr) && sqr < static_cast<float>(band.maxSqr);
      }));
      if (inside >= kPointsNeeded) continue;
      const std::string where = from == SpawnBand::kPlayerStart ? "the player's start" : "the companion's waypoint " + std::to_string(from);
      Report(file, lead + ": " + std::to_string(inside) + " spawn point(s) lie in the band " + BandText(band) + " round " +
                       where + ", and the draw needs at least " + std::to_string(kPointsNeeded));
    }
  }
}

// Every required lookup of every component, as the registry declares them. A template is placed in
// scenes that hold the rest, so in a template only the searches below an object it holds count.
void ContentChecker::CheckLookups(const std::vector<vm::SceneObject*>& built, const std::string& file, bool isScene) {
  AnchorsReported anchorsReported;
  for (const vm::SceneObject* o : built)
    for (const auto& c : o->components()) {
      if (!c->classInfo()) continue;
      const std::string lead = file + ": object " + vm::Quoted(PathOf(*o)) + ", " + c->classInfo()->name + " ";
      for (const vm::LookupInfo* lookup : c->classInfo()->AllLookups()) {
        if (!NeededOn(*lookup, *o)) continue;
        const bool sceneWide = lookup->kind == vm::LookupKind::Scene || lookup->kind == vm::LookupKind::Tag;
        if (sceneWide && !isScene) continue;
        const std::vector<std::string> problems =
            sceneWide ? SceneWideProblems(built, *lookup) : BelowProblems(*c, *lookup, built, isScene, anchorsReported);
        for (const std::string& problem : problems) Report(file, lead + problem);
      }
    }
}

// An object that a template the scene's components hold makes in play: it looks across this scene.
// Each lookup is reported for the first object that makes it, not again for every enemy type.
void ContentChecker::CheckCreatedLookups(const std::vector<vm::SceneObject*>& built, const vm::ObjectDescription& o,
                                         const std::string& templatePath, const std::string& parentPath,
                                         const std::string& file, CreatedReported& reported) {
  const std::string path = parentPath.empty() ? o.name : parentPath + "/" + o.name;
  for (const vm::ComponentDescription& c : o.components) {
    if (!c.type) continue;
    const std::string lead =
        file + ": object " + vm::Quoted(path) + " of " + templatePath + ", created in play, " + c.type->name + " ";
    for (const vm::LookupInfo* lookup : c.type->AllLookups()) {
      const vm::Need& need = lookup->need;
      if (!need.required || (need.beside.type && !DescribedWith(o, need.beside))) continue;
      if (lookup->kind != vm::LookupKind::Scene && lookup->kind != vm::LookupKind::Tag) continue;
      const std::vector<std::string> problems = SceneWideProblems(built, *lookup);
      if (problems.empty() || !reported.insert(lookup).second) continue;
      for (const std::string& problem : problems) Report(file, lead + problem);
    }
  }
  for (const vm::ObjectDescription& child : o.children)
    CheckCreatedLookups(built, child, templatePath, path, file, reported);
}

// Sight between nodes needs the scene as play starts it: waypoints settled, colliders in the world.
// So the scene is started on its own in a fresh engine, and no frame runs. Lines are cast as the
// enemies' search casts them, through the scenery, within its default range.
void ContentChecker::CheckNodes(const fs::path& file, const std::string& shown, bool sendsEnemies) {
  StartedScene started(root_);
  if (vm::Status loaded = started.Load(file.string()); !loaded) return Report(shown, loaded.error());
  const std::vector<vm::SceneObject*> nodes = NodePathSearch::kNodes.All(started.engine().scene());
  std::vector<vm::Vector3> positions;
  for (const vm::SceneObject* node : nodes) positions.push_back(node->transform().position());
  const float range = NodePathSearch::kDefaultRange;
  const NodeVisibility sight(positions, range, 1 << GameLayers::kScenery);
  if (nodes.size() == 1)
    Report(shown, shown + ": node " + vm::Quoted(nodes.front()->name()) +
                      " is the scene's only node, so the search has no node to walk on to");
  else
    for (std::size_t i = 0; i < nodes.size(); ++i)
      if (!sight.Reached(static_cast<int>(i)))
        Report(shown, shown + ": node " + vm::Quoted(nodes[i]->name()) + " is seen by no other node within " +
                          std::to_string(static_cast<int>(range)) + " m, so the search never walks on to it");
  if (sendsEnemies) CheckSpawnPoints(started.engine().scene(), positions, sight, shown);
}

// An enemy's search starts from the nodes within its reach that its eyes see, as NodePathSearch seeds
// it, and walks on along the nodes' sight lines. So every spawn point needs such a node, and every
// spawn area's nodes need to join the one graph the others walk: an area cut off sends enemies that
// never find the player's side.
void ContentChecker::CheckSpawnPoints(const vm::Scene& scene, const std::vector<vm::Vector3>& nodes,
                                      const NodeVisibility& sight, const std::string& shown) {
  const float reach = NodePathSearch::kDefaultRange;
  const std::string within = std::to_string(static_cast<int>(reach)) + " m";
  vm::StaticLineCast lines(vm::LayerMask(1u << GameLayers::kScenery));
  const vm::Vector3 eyes = NodePathSearch().offset;
  struct Area {
    const vm::SceneObject* point;
    std::vector<int> entries;
  };
  std::vector<Area> areas;
  // The "Respawn" points and the group spawn points the level scripts hold.
  std::vector<const vm::SceneObject*> points;
  for (const vm::SceneObject* point : scene.FindAllWithTag(kSpawnTag)) points.push_back(point);
  for (const auto& o : scene.objects())
    if (const LevelController* script = o->GetComponent<LevelController>())
      for (const auto& group : script->groupSpawnPoints)
        if (group && std::find(points.begin(), points.end(), group.Get()) == points.end()) points.push_back(group.Get());
  for (const vm::SceneObject* point : points) {
    const vm::Vector3 at = point->transform().position();
    Area area{point, {}};
    bool near = false;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      if (vm::Distance(nodes[i], at) > reach) continue;
      near = true;
      if (!lines.Blocked(nodes[i], at + eyes)) area.entries.push_back(static_cast<int>(i));
    }
    const std::string lead = shown + ": spawn point " + vm::Quoted(PathOf(*point)) + " has no node within " + within;
    if (!near)
      Report(shown, lead + ", so its enemies cannot find their way");
    else if (area.entries.empty())
      Report(shown, lead + " in clear line, so its enemies cannot find their way");
    else
      areas.push_back(std::move(area));
  }
  // Parts of the graph, lines taken both ways: the one most spawn areas start on is the level's.
  const std::vector<int> part = GraphParts(sight, nodes.size());
  std::map<int, int> areasOn;
  for (const Area& area : areas) {
    std::set<int> parts;
    for (int entry : area.entries) parts.insert(part[static_cast<std::size_t>(entry)]);
    for (int p : parts) ++areasOn[p];
  }
  int main = -1, most = 0;
  for (const auto& [p, count] : areasOn)
    if (count > most) main = p, most = count;
  for (const Area& area : areas)
    if (std::none_of(area.entries.begin(), area.entries.end(),
                     [&](int entry) { return part[static_cast<std::size_t>(entry)] == main; }))
      Report(shown, shown + ": spawn point " + vm::Quoted(PathOf(*area.point)) +
                        " starts on nodes that the node graph of the other spawn points never reaches");
}

}  // namespace vaultmire
