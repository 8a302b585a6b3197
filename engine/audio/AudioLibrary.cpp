/*
 * Resolves a path to a decoded clip that all callers share, going from cache to disk to decoder.
 * Only a successful decode is stored, and clips already handed out outlive Clear through their
 * shared pointers.
 */
#include "engine/audio/AudioLibrary.h"

#include <vector>

#include "engine/audio/WavReader.h"
#include "engine/io/ContentFile.h"

namespace vm {

AudioLibrary::AudioLibrary(std::filesystem::path audioRoot) : root_(std::move(audioRoot)) {}

Result<std::shared_ptr<const AudioClip>> AudioLibrary::Load(std::string_view relativePath) {
  // Keys are normalised paths, so one already in that form is found here without building a
  // string.
  if (auto cached = loaded_.find(relativePath); cached != loaded_.end()) return cached->second;
  Result<std::string> normal = ContentFile::NormalisePath(relativePath, "audio");
  if (!normal) return Error{normal.error()};
  // Catches other spellings: "a/./b.wav" misses above but matches "a/b.wav" here.
  if (auto cached = loaded_.find(*normal); cached != loaded_.end()) return cached->second;

  const std::filesystem::path file = root_ / *normal;
  const std::string where = "audio \"" + *normal + "\" (" + file.string() + "): ";
  Result<std::vector<std::uint8_t>> bytes = ContentFile::Read(file, WavReader::kMaxFileBytes);
  if (!bytes) return Error{where + bytes.error()};
  Result<AudioClip> clip = WavReader::Decode(*bytes, std::filesystem::path(*normal).stem().string());
  if (!clip) return Error{where + clip.error()};
  auto shared = std::make_shared<const AudioClip>(std::move(*clip));
  loaded_.emplace(*normal, shared);
  return std::shared_ptr<const AudioClip>(shared);
}

}  // namespace vm
