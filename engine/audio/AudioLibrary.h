#pragma once
// AudioLibrary: sound clips by path relative to the content's audio folder ("weapons/shot.wav"),
// each read and decoded once and shared from then on. Paths are normalised ("a/./b.wav" is
// "a/b.wav"); absolute paths and any ".." are refused, as are files over 32 MiB and anything
// WavReader refuses. Failures are not cached, so a fixed file loads on the next try.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Result.h"

namespace vm {

class AudioLibrary {
 public:
  explicit AudioLibrary(std::filesystem::path audioRoot);
  const std::filesystem::path& root() const { return root_; }

  // The clip's name is its file name without the extension.
  Result<std::shared_ptr<const AudioClip>> Load(std::string_view relativePath);
  std::size_t cachedCount() const { return loaded_.size(); }
  void Clear() { loaded_.clear(); }

 private:
  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> loaded_;
};

}  // namespace vm
