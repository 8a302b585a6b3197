/*
 * Finds the player's data folder and turns a name from the game into a path directly inside it.
 * Root is worked out anew on each call, so a later SetRoot changes what PathOf returns next.
 * PathOf checks the name before it creates the folder, so a refused name leaves the disk
 * untouched.
 */
#include "engine/io/DataDir.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace vm {
namespace {

constexpr std::size_t kMaxNameBytes = 255;

// Empty stands for no root set, which sends Root to the environment.
std::filesystem::path& SetRootPath() {
  static std::filesystem::path root;
  return root;
}

std::filesystem::path AbsoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return {};  // relative values are ignored, as the XDG rules say
  return value;
}

bool IsControl(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

Status CheckName(std::string_view name) {
  if (name.empty()) return Error{"data file name is empty"};
  if (name.size() > kMaxNameBytes) return Error{"data file name is longer than 255 bytes"};
  if (name == "." || name == "..") return Error{"data file name '" + std::string(name) + "' is not a file"};
  for (char c : name) {
    // The backslash is refused on every platform, though only Windows treats it as a folder
    // separator.
    if (c == '/' || c == '\\') return Error{"data file name '" + std::string(name) + "' has a folder part"};
    if (IsControl(c)) return Error{"data file name has a control character"};
  }
  return Status::Ok();
}

}  // namespace

void DataDir::SetRoot(const std::filesystem::path& root) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(root, error);
  // Stored as absolute so a later change of working directory does not move the data; if that
  // fails, the path is kept as given.
  SetRootPath() = error ? root : absolute;
}

std::filesystem::path DataDir::Root() {
  if (!SetRootPath().empty()) return SetRootPath();
  if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / "vaultmire";
  if (auto home = AbsoluteFromEnv("HOME"); !home.empty()) return home / ".local" / "share" / "vaultmire";
  return {};
}

Result<std::filesystem::path> DataDir::PathOf(std::string_view fileName) {
  // Only one slash is dropped: "/save.json" becomes "save.json", while "//save.json" keeps a slash
  // and CheckName refuses it.
  if (!fileName.empty() && fileName.front() == '/') fileName.remove_prefix(1);
  if (Status valid = CheckName(fileName); !valid) return Error{valid.error()};
  std::filesystem::path root = Root();
  if (root.empty()) return Error{"no data folder: HOME is not set; pass --data-dir"};
  std::error_code error;
  // A folder that already exists is not an error here.
  std::filesystem::create_directories(root, error);
  if (error) return Error{"cannot create data folder " + root.string() + ": " + error.message()};
  return root / std::string(fileName);
}

void DataDir::ResetForTests() { SetRootPath().clear(); }

}  // namespace vm
