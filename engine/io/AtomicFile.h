#pragma once
// Whole-file writes that never leave a half-written file behind: a crash or a full disk keeps either
// the old content or the new one. Also bounded whole-file reads for files from the player's disk.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace vm {

class AtomicFile {
 public:
  // Also removes what earlier writes of `path`, cut short by a crash, left behind (as RemoveLeftovers):
  // files that nothing reads when they open are cleaned up by their next save.
  static Status Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
  static Status Write(const std::filesystem::path& path, std::string_view text);

  // Removes the temporary files a write of `path` left behind when its process died mid-write; those
  // of a process still running are kept, it may be writing now. Returns how many were removed.
  static int RemoveLeftovers(const std::filesystem::path& path);

  // Refuses a file larger than maxBytes before reading any of it.
  static Result<std::vector<std::uint8_t>> Read(const std::filesystem::path& path, std::size_t maxBytes);
};

}  // namespace vm
