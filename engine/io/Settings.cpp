/*
 * Holds the settings in one process-wide map and writes the whole map to disk after a change. The
 * setters pass through Set, which skips equal values, traces the change, stores it and calls Save.
 * The path in the shared state is the switch for saving: it is filled in only after a good load, a
 * successful move aside or finding no file, and while it is empty Save does nothing. Nothing here
 * locks, so calls must not overlap between threads.
 */
#include "engine/io/Settings.h"

#include <bit>
#include <optional>
#include <system_error>

#include "engine/io/AtomicFile.h"
#include "engine/io/DataDir.h"
#include "engine/io/Log.h"
#include "engine/io/SettingsFile.h"
#include "engine/io/Trace.h"

namespace vm {
namespace {

constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
constexpr std::size_t kMaxTracedString = 64;

struct SettingsState {
  SettingValues values;
  std::optional<std::filesystem::path> file;  // empty: in memory only
};

SettingsState& State() {
  static SettingsState state;
  return state;
}

// Never overwrites an earlier damaged file: each one may be the only copy of someone's progress.
std::filesystem::path FreeDamagedName(const std::filesystem::path& file) {
  // For settings.json the names tried are settings.json.damaged, then settings.json.damaged-2,
  // settings.json.damaged-3 and so on.
  std::filesystem::path candidate = file.string() + ".damaged";
  std::error_code error;
  for (int n = 2; std::filesystem::exists(candidate, error); ++n) {
    candidate = file.string() + ".damaged-" + std::to_string(n);
  }
  return candidate;
}

// The path is stored only once the rename has worked. If it fails, the path stays empty, since a
// later Save would replace the damaged file still lying there.
void MoveAside(const std::filesystem::path& file, const std::string& reason) {
  std::filesystem::path aside = FreeDamagedName(file);
  std::error_code error;
  std::filesystem::rename(file, aside, error);
  if (error) {
    Log::Error("settings file " + file.string() + " is damaged (" + reason + ") and cannot be moved to " +
               aside.string() + ": " + error.message() + "; settings will not be saved");
    return;
  }
  Log::Warning("settings file " + file.string() + " is damaged (" + reason + "); moved it to " +
               aside.string() + " and started with empty settings");
  State().file = file;
}

void Load(const std::filesystem::path& file) {
  // A write cut short by a crash leaves its temporary file; nothing else would ever remove it.
  if (const int removed = AtomicFile::RemoveLeftovers(file); removed > 0)
    Log::Info("removed " + std::to_string(removed) + " temporary file(s) of " + file.string() + " left by an interrupted save");
  std::error_code error;
  bool exists = std::filesystem::exists(file, error);
  // A missing file does not count as an error: exists then returns false with the code clear. A
  // set code means the file may be there unseen, so no path is stored and no later save can
  // replace it.
  if (error) {
    Log::Error("cannot reach settings file " + file.string() + ": " + error.message() +
               "; settings will not be saved");
    return;
  }
  if (!exists) {
    State().file = file;
    return;
  }
  // Tested before the read, so that an oversized file is moved aside like other damaged ones,
  // while a failed read leaves the file in place and saving off. If the size cannot be told, the
  // read decides.
  std::uintmax_t size = std::filesystem::file_size(file, error);
  if (!error && size > kMaxFileBytes) return MoveAside(file, "larger than 4 MiB");
  Result<std::vector<std::uint8_t>> bytes = AtomicFile::Read(file, kMaxFileBytes);
  if (!bytes) {
    Log::Error(bytes.error() + "; settings will not be saved");
    return;
  }
  Result<SettingValues> values = SettingsFile::Parse(*bytes);
  if (!values) return MoveAside(file, values.error());
  State().values = std::move(*values);
  State().file = file;
}

// The type is compared first, so int 1 and float 1.0 differ and a set that changes just the type
// is still stored.
bool SameValue(const SettingValue& a, const SettingValue& b) {
  if (a.index() != b.index()) return false;
  // Bits, not ==: NaN must compare equal to itself and -0 must differ from 0.
  if (const float* f = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

void TraceSet(std::string_view key, const SettingValue& value) {
  if (const int* i = std::get_if<int>(&value)) {
    return Trace::Write("settings", {{"key", key}, {"type", "int"}, {"value", *i}});
  }
  if (const float* f = std::get_if<float>(&value)) {
    return Trace::Write("settings", {{"key", key}, {"type", "float"}, {"value", *f}});
  }
  const std::string& text = std::get<std::string>(value);
  // Counted in bytes: a string of 64 is traced in full, one of 65 leaves only its length in the
  // trace.
  if (text.size() <= kMaxTracedString) {
    return Trace::Write("settings", {{"key", key}, {"type", "string"}, {"value", text}});
  }
  auto length = static_cast<std::int64_t>(text.size());
  Trace::Write("settings", {{"key", key}, {"type", "string"}, {"length", length}});
}

void TraceDelete(std::string_view key) { Trace::Write("settings", {{"key", key}, {"type", "deleted"}}); }

void Set(std::string_view key, SettingValue value) {
  if (key.empty()) {
    Log::Warning("ignored a settings write with an empty key");
    return;
  }
  auto found = State().values.find(key);
  if (found != State().values.end() && SameValue(found->second, value)) return;
  // Must come before the insert, which moves the value away.
  TraceSet(key, value);
  State().values.insert_or_assign(std::string(key), std::move(value));
  Settings::Save();
}

// Null means either no such key or a value of another type. The pointer leads into the map and
// holds until that key is set or erased, so the getters copy the value at once.
template <class T>
const T* Find(std::string_view key) {
  auto found = State().values.find(key);
  return found == State().values.end() ? nullptr : std::get_if<T>(&found->second);
}

}  // namespace

void Settings::Open(const std::filesystem::path& file) {
  // Comes first, so that a load that fails leaves an empty store and not the previous file's
  // values or path.
  Close();
  Load(file);
}

void Settings::OpenDefault() {
  Result<std::filesystem::path> file = DataDir::PathOf("settings.json");
  if (!file) {
    Close();
    Log::Error("settings will not be saved: " + file.error());
    return;
  }
  Open(*file);
}

void Settings::Close() {
  State().values.clear();
  State().file.reset();
}

bool Settings::HasKey(std::string_view key) { return State().values.contains(key); }

int Settings::GetInt(std::string_view key, int defaultValue) {
  const int* value = Find<int>(key);
  return value ? *value : defaultValue;
}

float Settings::GetFloat(std::string_view key, float defaultValue) {
  const float* value = Find<float>(key);
  return value ? *value : defaultValue;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* value = Find<std::string>(key);
  return value ? *value : std::string(defaultValue);
}

void Settings::SetInt(std::string_view key, int value) { Set(key, value); }
void Settings::SetFloat(std::string_view key, float value) { Set(key, value); }
void Settings::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void Settings::DeleteKey(std::string_view key) {
  auto found = State().values.find(key);
  if (found == State().values.end()) return;
  TraceDelete(key);
  State().values.erase(found);
  Save();
}

void Settings::DeleteAll() {
  if (State().values.empty()) return;
  // Traces a deletion for each key but saves once, after the map has been emptied.
  for (const auto& [key, value] : State().values) TraceDelete(key);
  State().values.clear();
  Save();
}

void Settings::Save() {
  if (!State().file) return;
  // A failed write keeps the path, so the next change tries again with the whole map.
  Status written = AtomicFile::Write(*State().file, SettingsFile::Format(State().values));
  if (!written) Log::Error("cannot save settings: " + written.error());
}

}  // namespace vm
