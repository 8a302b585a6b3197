/*
 * Puts in-memory byte buffers on disk under a folder, making the folders on the way. The batch
 * call runs the single one in list order, so files written before a failure stay there.
 */
#include "app/ContentWriter.h"

#include <fstream>
#include <system_error>

namespace vaultmire {

vm::Status ContentWriter::Write(const std::filesystem::path& folder, std::string_view relative,
                                std::span<const std::uint8_t> bytes) {
  const std::filesystem::path file = folder / relative;
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return vm::Error{"cannot make the folder " + file.parent_path().string() + ": " + error.message()};
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream buffers its output, so a full disk may only show at the flush. A failed open or
  // write leaves the stream in a failed state too, so this one test covers all three.
  if (!out.flush()) return vm::Error{"cannot write " + file.string()};
  return vm::Status::Ok();
}

vm::Status ContentWriter::WriteAll(const std::filesystem::path& folder, const std::vector<MadeFile>& files) {
  for (const MadeFile& file : files)
    if (vm::Status written = Write(folder, file.path, file.bytes); !written) return written;
  return vm::Status::Ok();
}

}  // namespace vaultmire
