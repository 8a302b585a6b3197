/*
 * Vets relative paths by their text alone, without touching the disk, and reads whole files under
 * a size limit. Read does not repeat the path checks, so a path from data has to go through
 * NormalisePath first. Read's messages do not name the file, which leaves that to the caller.
 */
#include "engine/io/ContentFile.h"

#include <fstream>
#include <system_error>

namespace vm {

Result<std::string> ContentFile::NormalisePath(std::string_view relativePath, std::string_view kind) {
  const std::string quoted = Quoted(relativePath);
  const std::string what(kind);
  if (relativePath.empty()) return Error{"empty " + what + " path"};
  if (relativePath.find('\0') != std::string_view::npos) return Error{what + " path holds a NUL character"};
  const std::filesystem::path path(relativePath);
  if (path.has_root_path()) return Error{"absolute " + what + " path " + quoted + " refused"};
  // Looked for before normalising, which would fold "a/../b.wav" into "b.wav" and hide it.
  for (const auto& part : path)
    if (part == "..") return Error{what + " path " + quoted + " leaves the " + what + " folder"};
  std::string normal = path.lexically_normal().generic_string();
  // "./" and "a/." normalise to "." and "a/", which name folders.
  if (normal.empty() || normal == "." || normal.back() == '/') return Error{what + " path " + quoted + " names no file"};
  return normal;
}

Result<std::vector<std::uint8_t>> ContentFile::Read(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return Error{"not found"};
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return Error{"cannot read its size: " + error.message()};
  // Checked before reading, so a huge file never becomes a huge allocation.
  if (size > maxBytes)
    return Error{"file of " + std::to_string(size) + " bytes is over the " + std::to_string(maxBytes >> 20) + " MiB limit"};
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // This also fails when the file could not be opened or shrank after its size was taken, so a
  // partial read is not returned.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return Error{"cannot read it"};
  return bytes;
}

}  // namespace vm
