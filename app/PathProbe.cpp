/*
 * Turns command-line text into a path query and prints the answer. Describe gives the parser
 * checks that write straight into the caller's Options, so those must stay alive until parsing is
 * done. Find then loads the scene, places two bare objects at the given points and lets a
 * NodePathSearch on one look for the other. Run keeps two outcomes apart: a scene that fails to
 * load is an error, while a search without a path is a normal result.
 */
#include "app/PathProbe.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include "app/ArgumentParser.h"
#include "app/StartedScene.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/ai/NodePathSearch.h"
#include "game/core/GameLayers.h"

namespace vaultmire {
namespace {

// Keeps empty parts, so "1,,3" gives "1", "" and "3", and an empty text gives one empty part; the
// number parsing then refuses them. The parts are views into `text` and are valid only as long as
// it is.
std::vector<std::string_view> SplitCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  // from_chars skips no leading blanks and stops at the first character it can't use, so comparing
  // `ptr` with `end` is what refuses "1.5m". Numbers too large for T come back as an error in
  // `ec`.
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

std::optional<vm::Vector3> ParsePoint(std::string_view text) {
  const std::vector<std::string_view> parts = SplitCommas(text);
  if (parts.size() != 3) return std::nullopt;
  // from_chars also reads "inf" and "nan" as floats, hence the finite check on each coordinate.
  float xyz[3];
  for (int i = 0; i < 3; ++i)
    if (!ParseNumber(parts[i], xyz[i]) || !std::isfinite(xyz[i])) return std::nullopt;
  return vm::Vector3(xyz[0], xyz[1], xyz[2]);
}

// Sets one bit per listed layer: "0,3" gives 1 | 8 = 9. A repeated layer changes nothing, and a
// single bad part refuses the whole list.
std::optional<int> ParseMask(std::string_view text) {
  std::uint32_t bits = 0;
  for (std::string_view part : SplitCommas(text)) {
    int layer = -1;
    if (!ParseNumber(part, layer) || layer < 0 || layer >= vm::Layers::kCount) return std::nullopt;
    bits |= 1u << layer;
  }
  return static_cast<int>(bits);
}

// The target is written only after the whole text has parsed, so a refused value leaves it as it
// was.
ArgumentParser::Check Point(vm::Vector3& target) {
  return {"three finite numbers", [&target](const std::string& text) -> vm::Status {
            const std::optional<vm::Vector3> point = ParsePoint(text);
            if (!point) return vm::Error{""};
            target = *point;
            return vm::Status::Ok();
          }};
}

ArgumentParser::Check Mask(int& target) {
  return {"layer numbers 0.." + std::to_string(vm::Layers::kCount - 1) + " joined by commas",
          [&target](const std::string& text) -> vm::Status {
            const std::optional<int> mask = ParseMask(text);
            if (!mask) return vm::Error{""};
            target = *mask;
            return vm::Status::Ok();
          }};
}

}  // namespace

void PathProbe::Describe(ArgumentParser& command, Options& options) {
  using Times = ArgumentParser::Times;
  // Set before parsing, because the field itself starts at 0; a --mask given by the user replaces
  // this value and does not add to it.
  options.mask = 1 << GameLayers::kScenery;
  command.AddOption({.name = "--scene",
                     .valueName = "NAME|FILE",
                     .description = "a scene's name under the content's scenes, or a scene file",
                     .check = ArgumentParser::Text(options.scene),
                     .required = true,
                     .times = Times::kOnce});
  command.AddOption({.name = "--from",
                     .valueName = "X,Y,Z",
                     .description = "where the enemy stands; it looks from 1.5 m above",
                     .check = Point(options.from),
                     .required = true,
                     .times = Times::kOnce});
  command.AddOption({.name = "--to",
                     .valueName = "X,Y,Z",
                     .description = "the target",
                     .check = Point(options.to),
                     .required = true,
                     .times = Times::kOnce});
  command.AddOption({.name = "--mask",
                     .valueName = "LAYER,...",
                     .description = "the layers that block sight",
                     .byDefault = std::to_string(GameLayers::kScenery) + ", the scenery",
                     .check = Mask(options.mask),
                     .times = Times::kOnce});
}

vm::Result<std::vector<std::string>> PathProbe::Find(const Options& options) {
  StartedScene started;
  if (vm::Status loaded = started.Load(options.scene); !loaded) return vm::Error{loaded.error()};
  vm::Scene& scene = started.engine().scene();
  vm::SceneObject& target = scene.CreateObject("path probe target");
  target.transform().SetPosition(options.to);
  vm::SceneObject& enemy = scene.CreateObject("path probe");
  enemy.transform().SetPosition(options.from);
  // Made once the scene has started, it lists the nodes active then, as the level's enemies do.
  auto* search = enemy.AddComponent<NodePathSearch>();
  // The mask has to be in place before the search below runs.
  search->sightMask = options.mask;
  std::vector<std::string> names;
  // A null path leaves the list empty. Names are collected as strings of their own, since
  // `started` ends with this function.
  if (const NodePathSearch::Path* path = search->ExecuteAstar(&target.transform()))
    for (const auto& node : *path) names.push_back(node->object().name());
  return names;
}

int PathProbe::Run(const ArgumentParser& command, const Options& options, std::ostream& out, std::ostream& err) {
  const vm::Result<std::vector<std::string>> path = Find(options);
  if (!path) return command.Fail(path.error(), err);
  // No path still ends with 0, so scripts must look for "none" and not at the exit code.
  if (path->empty()) out << "none\n";
  for (const std::string& name : *path) out << name << "\n";
  return 0;
}

}  // namespace vaultmire
