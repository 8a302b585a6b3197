#pragma once
// Where a run's trace may be written. The trace file is truncated before the scene is read, so a
// mistyped --trace must not name the scene, the content or the player's saved data; and an existing
// path that is not a plain file (a pipe, a device, a folder) would block or fail half-way.

#include <filesystem>
#include <string>

#include "engine/core/Result.h"

namespace vaultmire {

class TraceTarget {
 public:
  // Ok when `trace` is a new file, or an existing regular file outside the content and data folders
  // that is not the scene given as a file.
  static vm::Status Check(const std::filesystem::path& trace, const std::filesystem::path& scene,
                          const std::filesystem::path& contentRoot, const std::filesystem::path& dataRoot);
};

}  // namespace vaultmire
