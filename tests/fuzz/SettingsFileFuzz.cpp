// The settings file as the game opens it at start (temporary leftovers swept, a damaged file moved
// aside), and its text form: what parses must write back and parse to the same values.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <variant>

#include "engine/io/DataDir.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/io/SettingsFile.h"
#include "tests/fuzz/ScratchFolder.h"

using vaultmire::fuzz::ScratchFolder;

namespace {

// Floats by their bits: a NaN read back must be the same NaN.
bool SameValue(const vm::SettingValue& a, const vm::SettingValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a)) return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

void CheckRoundTrip(std::span<const std::uint8_t> bytes) {
  vm::Result<vm::SettingValues> parsed = vm::SettingsFile::Parse(bytes);
  if (!parsed) return;
  const std::string text = vm::SettingsFile::Format(*parsed);
  vm::Result<vm::SettingValues> again =
      vm::SettingsFile::Parse({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  if (!again || again->size() != parsed->size()) std::abort();
  for (const auto& [key, value] : *parsed) {
    auto found = again->find(key);
    if (found == again->end() || !SameValue(value, found->second)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vm::Log::SetEchoToStderr(false);
  vm::DataDir::SetRoot(ScratchFolder::Root() / "data");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScratchFolder::Empty("data");
  const auto file = ScratchFolder::Write("data/settings.json", data, size);
  vm::Settings::Open(file);
  (void)vm::Settings::GetInt("musicVolume");
  (void)vm::Settings::GetString("language");
  vm::Settings::SetInt("fuzzed", 1);  // a save over whatever was read
  vm::Settings::Close();
  CheckRoundTrip({data, size});
  return 0;
}
