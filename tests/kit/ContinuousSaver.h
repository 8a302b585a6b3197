#pragma once
// Saves the player's files over and over, one round a frame, for a test that kills the game in the
// middle of a write. Each round goes through the same store code the game's saves use:
//   1. the settings store: key "saveRound" = Filler(round, n bytes), n between smallestBytes and
//      largestBytes, spread evenly on a log scale, so the whole file's content follows from the
//      round it names;
//   2. every unlockEvery rounds, the "ForestLevelsCompleted" unlock is raised by one;
//   3. the progress file, through the scene's ProgressKeeper;
//   4. the unlock list "unlocks.dat": the level numbers "1" to the unlock, through the serializer.
// After the four it logs "ContinuousSaver: saved round R, unlock U". The round and the unlock carry on
// from what the store holds when the scene starts.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace vaultmire::test {

class ContinuousSaver : public vm::Component {
 public:
  static constexpr std::string_view kRoundKey = "saveRound";
  static constexpr std::string_view kListFile = "unlocks.dat";

  int smallestBytes = 3000;
  int largestBytes = 200000;
  int unlockEvery = 5;

  // "R:" then letters that depend on R only, `bytes` long in all (never shorter than "R:").
  static std::string Filler(long round, std::size_t bytes);
  // The round a filler names, or nothing when the text is no filler at all.
  static std::optional<long> RoundOf(std::string_view filler);
  static std::vector<std::string> UnlockList(int unlock);

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  std::size_t SizeFor(long round) const;

  long round_ = 0;
  int unlock_ = 0;
};

// Registers the class for scene files; called by TestKit::Register, never at program start.
void RegisterContinuousSaver();

}  // namespace vaultmire::test
