/*
 * Converts records, record lists and string lists to and from JSON values, with shared code for
 * the file around them. A write builds a json value, and WriteData wraps it in the envelope,
 * encodes it and hands the bytes to AtomicFile. A read runs in stages: ReadData loads, decodes and
 * checks the envelope, then Convert applies the converter for the expected kind. The first stage
 * to fail ends the read with its message.
 */
#include "engine/io/Serializer.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/io/AtomicFile.h"

namespace vm {
namespace {

using nlohmann::json;

constexpr const char* kFormat = "vaultmire";
constexpr int kVersion = 1;
// Envelope, list, record: three levels are all a valid file has; the rest is room to spare.
constexpr int kMaxDepth = 16;

// A first pass over the bytes that builds nothing. The CBOR reader recurses once per nesting level,
// so a file of a few MiB of nested array headers would otherwise overflow the stack.
struct DepthCheck {
  // Containers open at this point of the pass. A record list reaches 3: the envelope map, the data
  // array and a record map.
  int depth = 0;
  std::string problem;

  // Maps and arrays both count as a level. Level 16 passes; level 17 returns false, which makes
  // the parser stop before it goes deeper.
  bool Enter() {
    if (++depth <= kMaxDepth) return true;
    problem = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const json::string_t&) { return true; }
  bool string(json::string_t&) { return true; }
  bool binary(json::binary_t&) { return true; }
  bool start_object(std::size_t) { return Enter(); }
  bool key(json::string_t&) { return true; }
  bool end_object() { return --depth, true; }
  bool start_array(std::size_t) { return Enter(); }
  bool end_array() { return --depth, true; }
  bool parse_error(std::size_t, const std::string&, const json::exception& error) {
    problem = error.what();
    return false;
  }
};

Error FileError(const std::filesystem::path& path, const std::string& what) {
  return Error{path.string() + ": " + what};
}

// DepthCheck must finish before from_cbor runs, since from_cbor recurses in the same way with no
// depth limit of its own. Bytes left over after the first complete value also count as damage,
// because sax_parse is strict by default.
Result<json> Decode(const std::vector<std::uint8_t>& bytes) {
  DepthCheck check;
  try {
    if (!json::sax_parse(bytes.begin(), bytes.end(), &check, json::input_format_t::cbor)) {
      return Error{"damaged or truncated (" + check.problem + ")"};
    }
    // Lengths in CBOR headers are only trusted as far as the bytes behind them go, so a huge declared
    // size fails at the end of the file instead of allocating; the one size check that throws is caught.
    return json::from_cbor(bytes);
  } catch (const json::exception& error) {
    return Error{std::string("damaged or truncated (") + error.what() + ")"};
  }
}

// Type tests come before the values are used, because get on the wrong type throws and nothing on
// this path catches it. Extra members are ignored.
Status CheckEnvelope(const json& file, const std::string& kind) {
  if (!file.is_object()) return Error{"not a Vaultmire data file"};
  auto field = [&](const char* name) { return file.find(name); };
  auto format = field("format");
  if (format == file.end() || *format != kFormat) return Error{"not a Vaultmire data file"};
  auto version = field("version");
  if (version == file.end() || !version->is_number_integer()) return Error{"has no version"};
  // Numbers compare by value across signed and unsigned, so the unsigned 1 that the decoder yields
  // equals the int kVersion.
  if (*version != kVersion) return Error{"version " + version->dump() + " is not supported"};
  auto fileKind = field("kind");
  if (fileKind == file.end() || !fileKind->is_string()) return Error{"has no kind"};
  if (*fileKind != kind) return Error{"holds " + fileKind->get<std::string>() + ", not " + kind};
  if (field("data") == file.end()) return Error{"has no data"};
  return Status::Ok();
}

// Returns the payload alone. Asking for "record" in a file of kind "strings" gives the path
// followed by "holds strings, not record".
Result<json> ReadData(const std::filesystem::path& path, const std::string& kind) {
  Result<std::vector<std::uint8_t>> bytes = AtomicFile::Read(path, Serializer::kMaxFileBytes);
  if (!bytes) return Error{bytes.error()};
  Result<json> file = Decode(*bytes);
  if (!file) return FileError(path, file.error());
  if (Status envelope = CheckEnvelope(*file, kind); !envelope) return FileError(path, envelope.error());
  return std::move(file->at("data"));
}

Status WriteData(const std::filesystem::path& path, const std::string& kind, json data) {
  json file = {{"format", kFormat}, {"kind", kind}, {"version", kVersion}, {"data", std::move(data)}};
  std::vector<std::uint8_t> bytes = json::to_cbor(file);
  // The limit is the one ReadData applies, so data too big to be read back is refused before
  // AtomicFile is called.
  if (bytes.size() > Serializer::kMaxFileBytes) return FileError(path, "too large to write");
  return AtomicFile::Write(path, bytes);
}

json RecordJson(const Record& record) {
  // Starts as an empty object, because a default json is null and RecordFromJson would refuse a
  // record that had no entries.
  json object = json::object();
  for (const auto& entry : record) {
    std::visit([&](const auto& v) { object[entry.first] = v; }, entry.second);
  }
  return object;
}

// The CBOR reader yields non-negative integers as unsigned and negative ones as signed, so a
// stored int64 comes back through either case: 5 by the unsigned one, -5 by the signed one. Null,
// arrays, maps and binary data are refused by the default.
Result<RecordValue> ValueFromJson(const json& value) {
  switch (value.type()) {
    case json::value_t::string: return RecordValue(value.get<std::string>());
    case json::value_t::boolean: return RecordValue(value.get<bool>());
    case json::value_t::number_integer: return RecordValue(value.get<std::int64_t>());
    case json::value_t::number_float: return RecordValue(value.get<double>());
    case json::value_t::number_unsigned:
      // 9223372036854775807 still fits; 9223372036854775808 would turn negative in the cast below.
      if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return Error{"integer out of range"};
      }
      return RecordValue(static_cast<std::int64_t>(value.get<std::uint64_t>()));
    default: return Error{std::string("unsupported value type ") + value.type_name()};
  }
}

Result<Record> RecordFromJson(const json& object) {
  if (!object.is_object()) return Error{"a record is not a map"};
  Record record;
  for (const auto& [key, value] : object.items()) {
    Result<RecordValue> converted = ValueFromJson(value);
    if (!converted) return Error{"key '" + key + "': " + converted.error()};
    record.emplace(key, std::move(*converted));
  }
  return record;
}

Result<std::vector<Record>> RecordsFromJson(const json& array) {
  if (!array.is_array()) return Error{"the record list is not an array"};
  std::vector<Record> records;
  for (const json& object : array) {
    Result<Record> record = RecordFromJson(object);
    // The number of records converted so far is the zero-based index of the bad one: after two
    // good records the message says "record 2". One bad record refuses the whole list.
    if (!record) return Error{"record " + std::to_string(records.size()) + ": " + record.error()};
    records.push_back(std::move(*record));
  }
  return records;
}

Result<std::vector<std::string>> StringsFromJson(const json& array) {
  if (!array.is_array()) return Error{"the string list is not an array"};
  std::vector<std::string> strings;
  for (const json& value : array) {
    if (!value.is_string()) return Error{"item " + std::to_string(strings.size()) + " is not a string"};
    strings.push_back(value.get<std::string>());
  }
  return strings;
}

// Errors already in data come from ReadData and pass through unchanged. Those of the converter
// know nothing of the file, so the path is added here.
template <class T>
Result<T> Convert(const std::filesystem::path& path, Result<json> data, Result<T> (*convert)(const json&)) {
  if (!data) return Error{data.error()};
  Result<T> converted = convert(*data);
  if (!converted) return FileError(path, converted.error());
  return converted;
}

}  // namespace

Status Serializer::WriteRecord(const std::filesystem::path& path, const Record& record) {
  return WriteData(path, "record", RecordJson(record));
}

Result<Record> Serializer::ReadRecord(const std::filesystem::path& path) {
  return Convert(path, ReadData(path, "record"), RecordFromJson);
}

Status Serializer::WriteRecordList(const std::filesystem::path& path, const std::vector<Record>& records) {
  json array = json::array();
  for (const Record& record : records) array.push_back(RecordJson(record));
  return WriteData(path, "records", std::move(array));
}

Result<std::vector<Record>> Serializer::ReadRecordList(const std::filesystem::path& path) {
  return Convert(path, ReadData(path, "records"), RecordsFromJson);
}

Status Serializer::WriteStringList(const std::filesystem::path& path, const std::vector<std::string>& strings) {
  return WriteData(path, "strings", json(strings));
}

Result<std::vector<std::string>> Serializer::ReadStringList(const std::filesystem::path& path) {
  return Convert(path, ReadData(path, "strings"), StringsFromJson);
}

}  // namespace vm
