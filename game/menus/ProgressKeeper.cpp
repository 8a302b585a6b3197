/*
 * Carries the act to continue from across scene loads and, by way of a file, across runs. One
 * component is held in engine state as the run's keeper, and keeper() hands it out. Save derives
 * the next act from the active scene's name and writes it without touching currentAct; Load copies
 * the stored act into currentAct, and a missing file leaves it alone without a warning.
 */
#include "game/menus/ProgressKeeper.h"

#include <charconv>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataDir.h"
#include "engine/io/Log.h"
#include "engine/io/Serializer.h"

namespace vaultmire {
namespace {

struct Keeper {
  vm::Ref<ProgressKeeper> ref;
};

Keeper& RunKeeper() { return vm::Engine::Current().GetOrCreateState<Keeper>(); }

// Without creating the data folder: a fresh install stays untouched by a Load.
std::filesystem::path ExistingFile() {
  const std::filesystem::path root = vm::DataDir::Root();
  if (root.empty()) return {};
  // The leading slash is dropped because joining a path with a rooted one replaces the directory:
  // "/playerData.dat" would discard root instead of landing inside it.
  std::filesystem::path file = root / std::string(ProgressKeeper::kFileName.substr(1));
  // With an error code, a failed check counts as no file instead of throwing.
  std::error_code error;
  return std::filesystem::is_regular_file(file, error) ? file : std::filesystem::path{};
}

}  // namespace

ProgressKeeper* ProgressKeeper::keeper() { return RunKeeper().ref.Get(); }

void ProgressKeeper::OnCreated() {
  Keeper& kept = RunKeeper();
  if (!kept.ref) {
    object().scene().KeepAcrossLoads(object());
    kept.ref = this;
  } else if (kept.ref.Get() != this) {
    object().scene().Destroy(*this);
  }
}

std::optional<std::string> ProgressKeeper::ActAfter(std::string_view sceneName) {
  int number = 0;
  const char* end = sceneName.data() + sceneName.size();
  // Parsing must consume the whole name: "12" gives "13", while "3b" stops at the b and is
  // refused.
  const auto [stop, error] = std::from_chars(sceneName.data(), end, number);
  if (sceneName.empty() || error != std::errc() || stop != end) return std::nullopt;
  // One more than the largest int would overflow, which is undefined for signed numbers.
  if (number == std::numeric_limits<int>::max()) return std::nullopt;
  return std::to_string(number + 1);
}

bool ProgressKeeper::Save() {
  const std::string& scene = vm::Engine::Current().scenes().activeSceneName();
  const std::optional<std::string> act = ActAfter(scene);
  if (!act) {
    vm::Log::Warning("ProgressKeeper: scene " + vm::Quoted(scene) + " is not a numbered act; progress not saved");
    return false;
  }
  vm::Result<std::filesystem::path> path = vm::DataDir::PathOf(kFileName);
  // A failed path lookup is turned into a failed Status, so one branch below reports both kinds of
  // error.
  vm::Status written = path ? vm::Serializer::WriteRecord(*path, {{std::string(kActField), *act}})
                            : vm::Status(vm::Error{path.error()});
  if (!written) {
    vm::Log::Warning("ProgressKeeper: progress not saved: " + written.error());
    return false;
  }
  vm::Log::Info("Progress saved");
  return true;
}

std::string ProgressKeeper::Load() {
  const std::filesystem::path file = ExistingFile();
  if (file.empty()) return currentAct;
  vm::Result<vm::Record> record = vm::Serializer::ReadRecord(file);
  if (!record) {
    vm::Log::Warning("ProgressKeeper: " + record.error());
    return currentAct;
  }
  const auto found = record->find(std::string(kActField));
  // A missing field and a field that holds another type both end as null here.
  const std::string* act = found == record->end() ? nullptr : std::get_if<std::string>(&found->second);
  if (!act) {
    vm::Log::Warning("ProgressKeeper: " + file.string() + " holds no act");
    return currentAct;
  }
  currentAct = *act;
  return currentAct;
}

}  // namespace vaultmire

using vaultmire::ProgressKeeper;

VM_REGISTER_COMPONENT(ProgressKeeper) {
  c.Field<&ProgressKeeper::currentAct>("currentAct");
  c.Method<&ProgressKeeper::Save>("Save");
  c.Method<&ProgressKeeper::Load>("Load");
}
