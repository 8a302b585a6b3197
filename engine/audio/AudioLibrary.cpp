#include "engine/audio/AudioLibrary.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "engine/audio/WavReader.h"

namespace vm {
namespace {

Result<std::string> NormalisePath(std::string_view relativePath) {
  if (relativePath.empty()) return Error{"empty audio path"};
  if (relativePath.find('\0') != std::string_view::npos) return Error{"audio path holds a NUL character"};
  const std::filesystem::path path(relativePath);
  if (path.has_root_path()) return Error{"absolute audio path \"" + std::string(relativePath) + "\" refused"};
  for (const auto& part : path)
    if (part == "..") return Error{"audio path \"" + std::string(relativePath) + "\" leaves the audio folder"};
  std::string normal = path.lexically_normal().generic_string();
  if (normal.empty() || normal == "." || normal.back() == '/')
    return Error{"audio path \"" + std::string(relativePath) + "\" names no file"};
  return normal;
}

Result<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return Error{"not found"};
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return Error{"cannot read its size: " + error.message()};
  // Checked before reading, so a huge file never becomes a huge allocation.
  if (size > WavReader::kMaxFileBytes) return Error{"file of " + std::to_string(size) + " bytes is over the 32 MiB limit"};
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return Error{"cannot read it"};
  return bytes;
}

}  // namespace

AudioLibrary::AudioLibrary(std::filesystem::path audioRoot) : root_(std::move(audioRoot)) {}

Result<std::shared_ptr<const AudioClip>> AudioLibrary::Load(std::string_view relativePath) {
  if (auto cached = loaded_.find(relativePath); cached != loaded_.end()) return cached->second;
  Result<std::string> normal = NormalisePath(relativePath);
  if (!normal) return Error{normal.error()};
  if (auto cached = loaded_.find(*normal); cached != loaded_.end()) return cached->second;

  const std::filesystem::path file = root_ / *normal;
  const std::string where = "audio \"" + *normal + "\" (" + file.string() + "): ";
  Result<std::vector<std::uint8_t>> bytes = ReadFile(file);
  if (!bytes) return Error{where + bytes.error()};
  Result<AudioClip> clip = WavReader::Decode(*bytes, std::filesystem::path(*normal).stem().string());
  if (!clip) return Error{where + clip.error()};
  auto shared = std::make_shared<const AudioClip>(std::move(*clip));
  loaded_.emplace(*normal, shared);
  return std::shared_ptr<const AudioClip>(shared);
}

}  // namespace vm
