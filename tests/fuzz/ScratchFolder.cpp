/*
 * Keeps one temporary directory per process, which the first call to Root creates and a static
 * owner deletes on normal exit, and resolves the names given to Write and Empty below it.
 */
#include "tests/fuzz/ScratchFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vaultmire::fuzz {
namespace {

namespace fs = std::filesystem;

struct Owned {
  fs::path root;
  Owned() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/vaultmire-fuzz-XXXXXX";
    // mkdtemp replaces the X's in pattern's own buffer, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder at " + pattern);
    root = pattern;
  }
  ~Owned() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

}  // namespace

const fs::path& ScratchFolder::Root() {
  static const Owned owned;
  return owned.root;
}

fs::path ScratchFolder::Write(std::string_view name, const std::uint8_t* data, std::size_t size) {
  const fs::path file = Root() / name;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}

void ScratchFolder::Empty(std::string_view name) {
  const fs::path folder = Root() / name;
  std::error_code ec;
  // If the folder is missing, the iterator starts at its end and the loop does nothing;
  // create_directories then makes it.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
  fs::create_directories(folder, ec);
}

}  // namespace vaultmire::fuzz
