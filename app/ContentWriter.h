#pragma once
// ContentWriter: writes a file the tool makes into a content folder, making folders as needed.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "engine/core/Result.h"

namespace vaultmire {

class ContentWriter {
 public:
  // `relative` uses '/'; the file is replaced whole.
  static vm::Status Write(const std::filesystem::path& folder, std::string_view relative,
                          std::span<const std::uint8_t> bytes);
};

}  // namespace vaultmire
