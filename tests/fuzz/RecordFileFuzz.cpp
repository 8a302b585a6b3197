// The record files (save slots, unlock lists) read back through each of the three readers; a file
// one of them accepts must write back and read to the same content.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "engine/io/Log.h"
#include "engine/io/Serializer.h"
#include "tests/fuzz/ScratchFolder.h"

using vaultmire::fuzz::ScratchFolder;

namespace {

// Plain == on doubles would mislead here: a NaN differs from itself, and -0.0 equals 0.0 even if
// the sign was lost. Comparing the 64 bits accepts the first and catches the second.
bool SameValue(const vm::RecordValue& a, const vm::RecordValue& b) {
  // Checked first because std::get<double>(b) below throws if b holds another alternative.
  if (a.index() != b.index()) return false;
  if (const double* d = std::get_if<double>(&a)) return std::bit_cast<std::uint64_t>(*d) == std::bit_cast<std::uint64_t>(std::get<double>(b));
  return a == b;
}

bool SameRecord(const vm::Record& a, const vm::Record& b) {
  // The loop tests only i against its end, so equal sizes are what keep j inside b.
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if (i->first != j->first || !SameValue(i->second, j->second)) return false;
  return true;
}

// Aborts rather than asserts, so a broken check still stops the run in a build with NDEBUG.
void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vm::Log::SetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = ScratchFolder::Write("record.cbor", data, size);
  const auto copy = ScratchFolder::Root() / "copy.cbor";
  // The three readers get the same bytes in separate blocks, so a refusal by one skips only its
  // own round trip.
  if (vm::Result<vm::Record> record = vm::Serializer::ReadRecord(file)) {
    Require(vm::Serializer::WriteRecord(copy, *record).ok());
    vm::Result<vm::Record> again = vm::Serializer::ReadRecord(copy);
    Require(again && SameRecord(*record, *again));
  }
  if (vm::Result<std::vector<vm::Record>> list = vm::Serializer::ReadRecordList(file)) {
    Require(vm::Serializer::WriteRecordList(copy, *list).ok());
    vm::Result<std::vector<vm::Record>> again = vm::Serializer::ReadRecordList(copy);
    // The sizes must match before the loop indexes both lists by the same i.
    Require(again && again->size() == list->size());
    for (std::size_t i = 0; again && i < list->size(); ++i) Require(SameRecord((*list)[i], (*again)[i]));
  }
  if (vm::Result<std::vector<std::string>> strings = vm::Serializer::ReadStringList(file)) {
    Require(vm::Serializer::WriteStringList(copy, *strings).ok());
    vm::Result<std::vector<std::string>> again = vm::Serializer::ReadStringList(copy);
    Require(again && *again == *strings);
  }
  return 0;
}
