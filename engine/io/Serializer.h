#pragma once
// Small game records (save slots, unlock lists) as CBOR files wrapped in an envelope
// {"format": "vaultmire", "kind": ..., "version": 1, "data": ...}. Files come from the player's disk,
// so reading treats them as untrusted: a bad file is an Error, never a crash or a huge allocation.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Result.h"

namespace vm {

using RecordValue = std::variant<std::string, std::int64_t, double, bool>;
using Record = std::map<std::string, RecordValue>;

class Serializer {
 public:
  static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

  static Status WriteRecord(const std::filesystem::path& path, const Record& record);
  static Result<Record> ReadRecord(const std::filesystem::path& path);
  static Status WriteRecordList(const std::filesystem::path& path, const std::vector<Record>& records);
  static Result<std::vector<Record>> ReadRecordList(const std::filesystem::path& path);
  static Status WriteStringList(const std::filesystem::path& path, const std::vector<std::string>& strings);
  static Result<std::vector<std::string>> ReadStringList(const std::filesystem::path& path);
};

}  // namespace vm
