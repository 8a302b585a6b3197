#pragma once
// The folder the game keeps the player's data in (settings, saves). Every file in it is named by the
// game, and PathOf makes sure no name can point outside it.

#include <filesystem>
#include <string_view>

#include "engine/core/Result.h"

namespace vm {

class DataDir {
 public:
  // From --data-dir; wins over the environment.
  static void SetRoot(const std::filesystem::path& root);
  // The set root, else $XDG_DATA_HOME/vaultmire, else $HOME/.local/share/vaultmire; empty when none
  // of those is known. Not created by this call.
  static std::filesystem::path Root();
  // "name" or "/name" (as game code writes it) to a path inside the root, creating the root.
  static Result<std::filesystem::path> PathOf(std::string_view fileName);
  static void ResetForTests();
};

}  // namespace vm
