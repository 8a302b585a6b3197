/*
 * Writes records, record lists and string lists to files and reads them back, then feeds the
 * readers files they must refuse. The round trips go through Serializer on both sides, while the
 * bad files are built here as raw CBOR, so the expected format does not depend on the writer. Each
 * bad file runs through ReadError, which flattens the three differently typed readers into one
 * error text.
 */
#include "engine/io/Serializer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

#include "tests/engine/io/TempFolder.h"

namespace vm {
namespace {

using io_test::TempFolder;
using nlohmann::json;
using testing::HasSubstr;

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Builds the four-key map the readers expect, so a bad file can get one part wrong and keep the
// rest valid. For example, version 2 around an empty record can only be refused for its version.
std::string Envelope(const std::string& kind, json data, int version = 1) {
  return Text(json::to_cbor({{"format", "vaultmire"}, {"kind", kind}, {"version", version}, {"data", data}}));
}

std::string RandomBytes(std::size_t count) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(1234);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

// The values sit at the edges of their types: both ends of int64, the smallest positive double,
// and 0.1, which has no exact binary form and so shows any rounding on the way through the file.
const Record kRecord = {
    {"name", std::string("Zoë \"quoted\"")},
    {"empty", std::string()},
    {"level", std::int64_t{12}},
    {"lowest", std::numeric_limits<std::int64_t>::min()},
    {"highest", std::numeric_limits<std::int64_t>::max()},
    {"health", 0.1},
    {"tiny", std::numeric_limits<double>::denorm_min()},
    {"alive", true},
    {"cursed", false},
};

TEST(SerializerTest, RecordRoundTripsEveryValueType) {
  TempFolder folder;
  ASSERT_TRUE(Serializer::WriteRecord(folder / "slot.dat", kRecord));
  Result<Record> read = Serializer::ReadRecord(folder / "slot.dat");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, kRecord);
}

TEST(SerializerTest, RecordListRoundTripsIncludingEmptyRecordsAndEmptyLists) {
  TempFolder folder;
  // The first list is empty; the second has an empty record between two filled ones, so a reader
  // that dropped it would return two records and not three.
  const std::vector<std::vector<Record>> lists = {{}, {kRecord, {}, {{"x", 1.5}}}};
  for (const std::vector<Record>& records : lists) {
    ASSERT_TRUE(Serializer::WriteRecordList(folder / "list.dat", records));
    Result<std::vector<Record>> read = Serializer::ReadRecordList(folder / "list.dat");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, records);
  }
}

TEST(SerializerTest, StringListRoundTripsKeepingOrderAndEmptyStrings) {
  TempFolder folder;
  // The length 10 covers "nul", the NUL byte and "inside" (3 + 1 + 6); without it the string would
  // stop after "nul". The repeated "b" shows that duplicates are kept.
  const std::vector<std::vector<std::string>> lists = {{}, {"b", "", "a", "b", std::string("nul\0inside", 10)}};
  for (const std::vector<std::string>& strings : lists) {
    ASSERT_TRUE(Serializer::WriteStringList(folder / "unlocks.dat", strings));
    Result<std::vector<std::string>> read = Serializer::ReadStringList(folder / "unlocks.dat");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, strings);
  }
}

TEST(SerializerTest, WritesAreAtomicAndReplaceTheOldFile) {
  TempFolder folder;
  ASSERT_TRUE(Serializer::WriteStringList(folder / "a.dat", {"old"}));
  ASSERT_TRUE(Serializer::WriteStringList(folder / "a.dat", {"new"}));
  // Two saves leave one name in the folder, so no temporary file stays behind.
  EXPECT_THAT(folder.Names(), testing::ElementsAre("a.dat"));
  EXPECT_EQ(*Serializer::ReadStringList(folder / "a.dat"), std::vector<std::string>{"new"});
  // The writer reports failure when the parent folder does not exist and does not create it.
  EXPECT_FALSE(Serializer::WriteRecord(folder / "missing" / "a.dat", kRecord));
}

enum class Reader { Record, Records, Strings };

// One refused input, with the reader that must refuse it. An empty fragment matches any error, for
// cases where only the refusal counts.
struct BadFile {
  const char* name;
  std::string bytes;
  Reader reader;
  const char* fragment;  // part of the error that says what is wrong
};

std::string ValidRecordFile() { return Envelope("record", {{"a", 1}, {"b", "some text to cut"}}); }

std::vector<BadFile> BadFiles() {
  // Cutting this file short, or adding to it, leaves a start that parses, so the reader has to
  // notice the wrong end.
  std::string valid = ValidRecordFile();
  // A parser that calls itself for each level could run out of stack here. The innermost array is
  // also never completed.
  std::string deep(100000, '\x81');  // arrays in arrays, one byte a level
  // The cases with huge lengths claim far more content than the few bytes behind them; a reader
  // that reserved memory for the claim first could exhaust it before noticing. Item numbers in
  // errors count from zero, so in {"a", 3} the bad entry is "item 1". The last case is one byte
  // over kMaxFileBytes.
  return {
      {"empty file", "", Reader::Record, "damaged"},
      {"truncated", valid.substr(0, valid.size() / 2), Reader::Record, "damaged"},
      {"one byte short", valid.substr(0, valid.size() - 1), Reader::Record, "damaged"},
      {"trailing junk", valid + "x", Reader::Record, "damaged"},
      {"random bytes", RandomBytes(4096), Reader::Record, ""},
      {"json text", json::parse(R"({"format":"vaultmire","kind":"record","version":1,"data":{}})").dump(),
       Reader::Record, ""},
      {"cbor map of another shape", Text(json::to_cbor({{"a", 1}})), Reader::Record, "not a Vaultmire"},
      {"cbor array", Text(json::to_cbor({1, 2})), Reader::Record, "not a Vaultmire"},
      {"record read as strings", valid, Reader::Strings, "record"},
      {"strings read as record", Envelope("strings", {"a"}), Reader::Record, "strings"},
      {"records read as record", Envelope("records", json::array()), Reader::Record, "records"},
      {"newer version", Envelope("record", json::object(), 2), Reader::Record, "version"},
      {"no data", Text(json::to_cbor({{"format", "vaultmire"}, {"kind", "record"}, {"version", 1}})), Reader::Record,
       "data"},
      {"record not a map", Envelope("record", {1, 2}), Reader::Record, "map"},
      {"null value", Envelope("record", {{"a", nullptr}}), Reader::Record, "unsupported"},
      {"array value", Envelope("record", {{"a", {1, 2}}}), Reader::Record, "unsupported"},
      {"map value", Envelope("record", {{"a", {{"b", 1}}}}), Reader::Record, "unsupported"},
      {"byte string value", Envelope("record", {{"a", json::binary({1, 2})}}), Reader::Record, "unsupported"},
      {"integer past int64", Envelope("record", {{"a", std::numeric_limits<std::uint64_t>::max()}}), Reader::Record,
       "range"},
      {"list item not a record", Envelope("records", {json::object(), 3}), Reader::Records, "record 1"},
      {"list item not a string", Envelope("strings", {"a", 3}), Reader::Strings, "item 1"},
      {"4-billion-element array", "\x9a\xff\xff\xff\xff", Reader::Strings, "damaged"},
      {"4-billion-byte string", "\x7a\xff\xff\xff\xff", Reader::Strings, "damaged"},
      {"4-billion-byte byte string", "\x5a\xff\xff\xff\xff", Reader::Strings, "damaged"},
      {"4-billion-entry map", "\xba\xff\xff\xff\xff", Reader::Record, "damaged"},
      {"2^64-element array", "\x9b\xff\xff\xff\xff\xff\xff\xff\xff", Reader::Strings, "damaged"},
      {"huge string inside a valid envelope start", valid.substr(0, 10) + "\x7b\xff\xff\xff\xff\xff\xff\xff\xff",
       Reader::Record, "damaged"},
      {"deep nesting", deep, Reader::Record, "damaged"},
      {"over 4 MiB", std::string(Serializer::kMaxFileBytes + 1, '\0'), Reader::Record, "bytes"},
  };
}

// Returns an empty string when the read succeeds, so a failure with an empty message would count
// as a success here.
std::string ReadError(const std::filesystem::path& path, Reader reader) {
  switch (reader) {
    case Reader::Record: {
      Result<Record> read = Serializer::ReadRecord(path);
      return read ? "" : read.error();
    }
    case Reader::Records: {
      Result<std::vector<Record>> read = Serializer::ReadRecordList(path);
      return read ? "" : read.error();
    }
    case Reader::Strings: {
      Result<std::vector<std::string>> read = Serializer::ReadStringList(path);
      return read ? "" : read.error();
    }
  }
  // Reached only for a value outside the three enumerators; it gives each path a return value.
  return "";
}

TEST(SerializerTest, RefusesBadFilesWithAnErrorNamingTheFileAndTheProblem) {
  TempFolder folder;
  for (const BadFile& bad : BadFiles()) {
    SCOPED_TRACE(bad.name);
    std::filesystem::path path = folder / "bad.dat";
    // The same path serves all cases. WriteBytes truncates, so a long earlier case leaves no tail
    // behind a shorter one, and it closes the file before the read begins.
    TempFolder::WriteBytes(path, bad.bytes);
    std::string error = ReadError(path, bad.reader);
    // ASSERT ends the whole loop at the first file that reads successfully; the trace above names
    // the case.
    ASSERT_FALSE(error.empty()) << "read succeeded";
    EXPECT_THAT(error, HasSubstr(path.string()));
    EXPECT_THAT(error, HasSubstr(bad.fragment));
  }
}

TEST(SerializerTest, RefusesAMissingFileNamingIt) {
  TempFolder folder;
  std::string error = ReadError(folder / "never-written.dat", Reader::Strings);
  EXPECT_THAT(error, HasSubstr("never-written.dat"));
}

}  // namespace
}  // namespace vm
