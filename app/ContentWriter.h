#pragma once
// ContentWriter: writes the files the tool makes (placeholder sounds, icons) into a content folder,
// making folders as needed.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace vaultmire {

struct MadeFile {
  std::string path;                 // under the content folder it belongs in, with '/'
  std::vector<std::uint8_t> bytes;  // the whole file
};

class ContentWriter {
 public:
  // `relative` uses '/'; the file is replaced whole.
  static vm::Status Write(const std::filesystem::path& folder, std::string_view relative,
                          std::span<const std::uint8_t> bytes);
  // Each file under folder; stops at the first failure.
  static vm::Status WriteAll(const std::filesystem::path& folder, const std::vector<MadeFile>& files);
};

}  // namespace vaultmire
