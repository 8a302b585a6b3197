/*
 * Each frame advances a round counter, writes that round's data through the settings, the progress
 * keeper and the serializer, and logs the result. The size and letters of the settings text come
 * from the round number by fixed arithmetic, so a test can rebuild the expected text from the
 * number and the size limits. OnFirstFrame has to read both counters back before the first round,
 * or the numbering would start over.
 */
#include "tests/kit/ContinuousSaver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/core/ComponentRegistry.h"
#include "engine/io/DataDir.h"
#include "engine/io/Log.h"
#include "engine/io/Serializer.h"
#include "engine/io/Settings.h"
#include "game/menus/ProgressKeeper.h"
#include "game/menus/SettingsKeys.h"

namespace vaultmire::test {
namespace {

// A small mixing step, so neighbouring rounds share no run of letters.
std::uint64_t Mixed(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  return x;
}

}  // namespace

std::string ContinuousSaver::Filler(long round, std::size_t bytes) {
  // A block of letters drawn from the round, repeated: cheap to make, so the rounds' time goes to saving.
  std::string block(61, 'a');
  // Mixed turns 0 into 0, so the added 1 gives round 0 a non-zero starting state.
  std::uint64_t state = Mixed(static_cast<std::uint64_t>(round) + 1);
  for (char& letter : block) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top five bits give 0 to 31, folded into the alphabet: 30 becomes 4, the letter 'e'. The
    // low bits of such a generator repeat in short cycles, so they are not used.
    letter = static_cast<char>('a' + (state >> 59) % 26);
  }
  std::string text = std::to_string(round) + ":";
  text.reserve(bytes + block.size());
  while (text.size() < bytes) text += block;
  // Trims the last block to the exact length but keeps the number and colon whole: round 123 with
  // 2 bytes still gives "123:".
  text.resize(std::max(bytes, std::to_string(round).size() + 1));
  return text;
}

std::optional<long> ContinuousSaver::RoundOf(std::string_view filler) {
  long round = 0;
  const auto [end, error] = std::from_chars(filler.data(), filler.data() + filler.size(), round);
  // The end of the text is tested before *end is read. "12:abc" gives 12, while "12", ":abc" and
  // "12x" give nothing; the letters after the colon are not checked.
  if (error != std::errc() || end == filler.data() || end == filler.data() + filler.size() || *end != ':') return std::nullopt;
  return round;
}

std::vector<std::string> ContinuousSaver::UnlockList(int unlock) {
  std::vector<std::string> levels;
  for (int level = 1; level <= unlock; ++level) levels.push_back(std::to_string(level));
  return levels;
}

// Spread evenly on a log scale, so small files come as often as large ones.
std::size_t ContinuousSaver::SizeFor(long round) const {
  // At least 1, so the ratio below never divides by zero.
  const double smallest = std::max(1, smallestBytes);
  const double largest = std::max(smallestBytes, largestBytes);
  // The shift leaves 53 bits and the divisor is 2 to the 53rd, so u runs from 0 up to but not
  // including 1. With the default limits, u = 0.5 gives about 24495 bytes.
  const double u = static_cast<double>(Mixed(static_cast<std::uint64_t>(round)) >> 11) / 9007199254740992.0;
  return static_cast<std::size_t>(std::lround(smallest * std::pow(largest / smallest, u)));
}

void ContinuousSaver::OnFirstFrame() {
  round_ = RoundOf(vm::Settings::GetString(kRoundKey)).value_or(0);
  unlock_ = vm::Settings::GetInt(SettingsKeys::kForestLevelsCompleted, 0);
}

void ContinuousSaver::OnFrame() {
  ++round_;
  vm::Settings::SetString(kRoundKey, Filler(round_, SizeFor(round_)));
  // The first test also keeps the modulo from dividing by zero; 0 or less turns the unlocks off.
  if (unlockEvery > 0 && round_ % unlockEvery == 0) vm::Settings::SetInt(SettingsKeys::kForestLevelsCompleted, ++unlock_);
  ProgressKeeper* progress = ProgressKeeper::keeper();
  if (!progress || !progress->Save()) vm::Log::Error("ContinuousSaver: the progress was not saved");
  const vm::Result<std::filesystem::path> list = vm::DataDir::PathOf(kListFile);
  // A failed path lookup becomes a failed status, so one check below covers both the lookup and
  // the write.
  const vm::Status written = list ? vm::Serializer::WriteStringList(*list, UnlockList(unlock_)) : vm::Status(vm::Error{list.error()});
  if (!written) vm::Log::Error("ContinuousSaver: the unlock list was not saved: " + written.error());
  vm::Log::Info("ContinuousSaver: saved round " + std::to_string(round_) + ", unlock " + std::to_string(unlock_));
}

VM_REGISTER_COMPONENT_ON_DEMAND(ContinuousSaver, RegisterContinuousSaver) {
  c.Field<&ContinuousSaver::smallestBytes>("smallestBytes");
  c.Field<&ContinuousSaver::largestBytes>("largestBytes");
  c.Field<&ContinuousSaver::unlockEvery>("unlockEvery");
}

}  // namespace vaultmire::test
