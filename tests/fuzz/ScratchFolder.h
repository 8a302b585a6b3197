#pragma once
// ScratchFolder: a fresh folder of this fuzzing process, under $TMPDIR, removed when it ends. Every
// file a fuzz target writes goes here (inputs it hands over by path, the data folder it points the
// game at), so a run never touches the player's files or the repository.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace vaultmire::fuzz {

class ScratchFolder {
 public:
  // Made on first use; the same folder for the whole process.
  static const std::filesystem::path& Root();
  // Writes bytes to Root()/name (parent folders made), replacing what was there.
  static std::filesystem::path Write(std::string_view name, const std::uint8_t* data, std::size_t size);
  // Empties Root()/name (a folder), leaving it in place.
  static void Empty(std::string_view name);
};

}  // namespace vaultmire::fuzz
