#pragma once
// ContentFile: the checks every library of content files (sound clips, textures) makes on the paths
// scene files give it, and the guarded read of such a file. Paths come from data, so they are held
// to their folder: absolute paths and any ".." are refused.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace vm {

class ContentFile {
 public:
  // The path normalised ("a/./b.wav" is "a/b.wav"), or why it is refused. `kind` names the files in
  // messages: "empty audio path", "... leaves the texture folder".
  static Result<std::string> NormalisePath(std::string_view relativePath, std::string_view kind);
  // The file's bytes; a file over maxBytes is refused before anything is read.
  static Result<std::vector<std::uint8_t>> Read(const std::filesystem::path& file, std::uintmax_t maxBytes);
};

}  // namespace vm
