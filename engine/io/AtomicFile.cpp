/*
 * Replaces a file by writing a temporary one beside it, flushing that to disk and renaming it over
 * the target, so a reader opens either the old content or the new. The temporary's name carries
 * the writer's pid, which lets RemoveLeftovers tell a dead writer's file from one still being
 * written. Write runs that sweep first, then WriteTemporary, the rename and SyncFolder, in that
 * order. Read checks type and size on the opened descriptor before it allocates.
 */
#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

namespace vm {
namespace {

std::string Describe(const std::filesystem::path& path, std::string_view what, int error) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

// Unique within the process (counter) and across processes (pid), so two writers never share one.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
  static unsigned counter = 0;
  std::string suffix = ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
  return path.string() + suffix;
}

// The writer's pid of `name` when it is a temporary file of `fileName` ("settings.json.tmp-PID-N").
std::optional<long> LeftoverWriter(std::string_view name, std::string_view fileName) {
  const std::string prefix = std::string(fileName) + ".tmp-";
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  const std::size_t dash = name.find('-');
  // Both numbers must be there: "812-3" has its dash at 3 and goes on, while "-3", "812" and
  // "812-" are turned away.
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size()) return std::nullopt;
  const std::string_view pid = name.substr(0, dash);
  const std::string_view count = name.substr(dash + 1);
  const auto digits = [](std::string_view text) { return text.find_first_not_of("0123456789") == text.npos; };
  // Nine digits fit even a 32-bit long, so stol below cannot overflow and throw.
  if (!digits(pid) || !digits(count) || pid.size() > 9) return std::nullopt;
  return std::stol(std::string(pid));
}

// Signal 0 delivers nothing and only asks whether the process exists; EPERM means it does but may
// not be signalled. A pid since reused by another process also counts as running, so that leftover
// waits for a later sweep.
bool ProcessRuns(long pid) { return pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// write may take fewer bytes than asked: of 10 bytes, 6 and then 4 bring `done` to 10. An
// interrupted call is repeated, and empty input succeeds without a call.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int AtomicFile::RemoveLeftovers(const std::filesystem::path& path) {
  const std::string fileName = path.filename().string();
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  int removed = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::optional<long> writer = LeftoverWriter(it->path().filename().string(), fileName);
    if (!writer || ProcessRuns(*writer) || !it->is_regular_file(error)) continue;
    std::error_code gone;
    if (std::filesystem::remove(it->path(), gone)) ++removed;
  }
  return removed;
}

namespace {

Status WriteTemporary(const std::filesystem::path& temporary, std::span<const std::uint8_t> bytes) {
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Error{Describe(temporary, "cannot create", errno)};
  // The flush must come before the caller's rename, or a power cut could leave the target's name
  // on a file whose data never reached the disk.
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // Saved now because close may change errno; a close error is reported only when nothing failed
  // before it.
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) return Error{Describe(temporary, "cannot write", error)};
  return Status::Ok();
}

// Makes the rename itself survive a power cut; a failure here is not worth failing the save over.
void SyncFolder(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

Result<std::vector<std::uint8_t>> ReadOpen(int fd, const std::filesystem::path& path, std::size_t maxBytes) {
  struct stat info {};
  // Asking the descriptor, not the path, makes the checks hold for the very file read below, even
  // if the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0) return Error{Describe(path, "cannot read", errno)};
  if (!S_ISREG(info.st_mode)) return Error{"cannot read " + path.string() + ": not a regular file"};
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    return Error{"refusing " + path.string() + ": " + std::to_string(info.st_size) + " bytes, more than the " +
                 std::to_string(maxBytes) + " allowed"};
  }
  // The length is fixed here, so a file that grows during the read yields only its first st_size
  // bytes and stays within maxBytes.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Error{Describe(path, "cannot read", errno)};
    if (n == 0) break;  // shrank while reading: keep what is there
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

Status AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  // A folder listing costs little beside the flush below.
  RemoveLeftovers(path);
  std::filesystem::path temporary = TemporaryPathFor(path);
  if (Status written = WriteTemporary(temporary, bytes); !written) {
    ::unlink(temporary.c_str());
    return written;
  }
  // rename swaps the target in one step but only within one file system, hence a temporary in the
  // same folder.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    // Kept because unlink may overwrite errno.
    int error = errno;
    ::unlink(temporary.c_str());
    return Error{Describe(path, "cannot replace", error)};
  }
  SyncFolder(path);
  return Status::Ok();
}

Status AtomicFile::Write(const std::filesystem::path& path, std::string_view text) {
  return Write(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Result<std::vector<std::uint8_t>> AtomicFile::Read(const std::filesystem::path& path, std::size_t maxBytes) {
  // Non-blocking so a named pipe put in place of a save file is refused instead of hanging the game.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Error{"file not found: " + path.string()};
    return Error{Describe(path, "cannot open", errno)};
  }
  // ReadOpen leaves the descriptor open on each of its returns, so the one close below covers them
  // all.
  Result<std::vector<std::uint8_t>> result = ReadOpen(fd, path, maxBytes);
  ::close(fd);
  return result;
}

}  // namespace vm
