/*
 * Judges a trace path without opening or changing anything. A path where nothing exists passes at
 * once, so the tests after that deal with an existing file, and the first one that matches names
 * the reason for the refusal.
 */
#include "app/TraceTarget.h"

#include <system_error>

namespace vaultmire {
namespace fs = std::filesystem;
namespace {

// Whether the existing file `file` lies inside the folder `root` (both as the system resolves them).
bool Inside(const fs::path& file, const fs::path& root) {
  if (root.empty()) return false;
  std::error_code error;
  const fs::path folder = fs::weakly_canonical(root, error);
  if (error) return false;
  const fs::path real = fs::weakly_canonical(file, error);
  if (error) return false;
  const fs::path relative = real.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

vm::Status TraceTarget::Check(const fs::path& trace, const fs::path& scene, const fs::path& contentRoot,
                              const fs::path& dataRoot) {
  const std::string named = "trace file " + vm::Quoted(trace.string());
  std::error_code error;
  const fs::file_status status = fs::status(trace, error);
  if (!fs::exists(status)) return vm::Status::Ok();
  if (!fs::is_regular_file(status)) return vm::Error{named + " exists and is not a regular file"};
  // A scene given by name, with no such file, makes this false rather than throwing.
  if (fs::equivalent(trace, scene, error)) return vm::Error{named + " is the scene file"};
  if (Inside(trace, contentRoot)) return vm::Error{named + " is a content file"};
  if (Inside(trace, dataRoot)) return vm::Error{named + " is a file of the data folder (settings and saves)"};
  return vm::Status::Ok();
}

}  // namespace vaultmire
