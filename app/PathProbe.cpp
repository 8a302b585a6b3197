#include "app/PathProbe.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include "app/StartedScene.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Layers.h"
#include "game/ai/NodePathSearch.h"

namespace vaultmire {
namespace {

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
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

std::optional<vm::Vector3> ParsePoint(std::string_view text) {
  const std::vector<std::string_view> parts = SplitCommas(text);
  if (parts.size() != 3) return std::nullopt;
  float xyz[3];
  for (int i = 0; i < 3; ++i)
    if (!ParseNumber(parts[i], xyz[i]) || !std::isfinite(xyz[i])) return std::nullopt;
  return vm::Vector3(xyz[0], xyz[1], xyz[2]);
}

std::optional<int> ParseMask(std::string_view text) {
  std::uint32_t bits = 0;
  for (std::string_view part : SplitCommas(text)) {
    int layer = -1;
    if (!ParseNumber(part, layer) || layer < 0 || layer >= vm::Layers::kCount) return std::nullopt;
    bits |= 1u << layer;
  }
  return static_cast<int>(bits);
}

// Each option once, each with its value.
vm::Status Take(const std::string& option, const std::string& value, PathProbe::Options& options,
                std::vector<std::string>& seen) {
  for (const std::string& s : seen)
    if (s == option) return vm::Error{option + " is given twice"};
  seen.push_back(option);
  if (option == "--scene") {
    options.scene = value;
  } else if (option == "--from" || option == "--to") {
    const std::optional<vm::Vector3> point = ParsePoint(value);
    if (!point) return vm::Error{option + " takes X,Y,Z (three finite numbers), not " + vm::Quoted(value)};
    (option == "--from" ? options.from : options.to) = *point;
  } else if (option == "--mask") {
    const std::optional<int> mask = ParseMask(value);
    if (!mask) return vm::Error{"--mask takes layer numbers 0..31 joined by commas, not " + vm::Quoted(value)};
    options.mask = *mask;
  } else {
    return vm::Error{"unknown argument " + option};
  }
  return vm::Status::Ok();
}

}  // namespace

const char* PathProbe::Usage() {
  return "usage: vaultmire-tool path --scene NAME|FILE --from X,Y,Z --to X,Y,Z [--mask LAYER,...]\n";
}

vm::Result<PathProbe::Options> PathProbe::Parse(const std::vector<std::string>& args) {
  Options options;
  options.mask = 1 << vm::Layers::kScenery;
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return vm::Error{"missing value after " + args[i]};
    if (vm::Status taken = Take(args[i], args[i + 1], options, seen); !taken) return vm::Error{taken.error()};
  }
  for (const char* required : {"--scene", "--from", "--to"})
    if (std::find(seen.begin(), seen.end(), required) == seen.end()) return vm::Error{std::string("missing ") + required};
  return options;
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
  search->sightMask = options.mask;
  std::vector<std::string> names;
  if (const NodePathSearch::Path* path = search->ExecuteAstar(&target.transform()))
    for (const auto& node : *path) names.push_back(node->object().name());
  return names;
}

int PathProbe::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto fail = [&err](const std::string& message) {
    err << "vaultmire-tool path: " << message << "\n" << Usage();
    return 2;
  };
  const vm::Result<Options> options = Parse(args);
  if (!options) return fail(options.error());
  const vm::Result<std::vector<std::string>> path = Find(*options);
  if (!path) return fail(path.error());
  if (path->empty()) out << "none\n";
  for (const std::string& name : *path) out << name << "\n";
  return 0;
}

}  // namespace vaultmire
