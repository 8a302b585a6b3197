// The real game killed with SIGKILL at random moments while it saves the settings store, the
// progress file and an unlock list over and over (tests/data/saves/continuous_saves.json). After
// every kill each file must hold the content of the last round the game reported saved, or of the
// one it was writing; no unlock may be lost or lowered; a damaged settings file is moved aside; and
// the temporary files a kill leaves are gone once the game has started again.
//
// VAULTMIRE_SAVE_KILLS sets the number of kills (200 by default; 1000 for a long run) and
// VAULTMIRE_SAVE_SEED the seed of the kill moments (printed, so a failing run can be repeated).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/Serializer.h"
#include "engine/io/SettingsFile.h"
#include "game/menus/ProgressKeeper.h"
#include "game/menus/SettingsKeys.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/kit/ContinuousSaver.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vaultmire::ProgressKeeper;
using vaultmire::SettingsKeys;
using vaultmire::test::ContinuousSaver;
using vm::io_test::TempFolder;

const fs::path kScene = fs::path(VAULTMIRE_TEST_DATA) / "saves/continuous_saves.json";
// The scene is named "41", so its progress names act 42.
const std::string kSavedAct = "42";
constexpr auto kFirstSaveTimeout = std::chrono::seconds(30);
constexpr int kNoUnlock = 0;

long FromEnvironment(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// The game running the saving scene, its standard output and error read through one pipe.
class SavingGame {
 public:
  explicit SavingGame(const fs::path& dataDir) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    readEnd_ = ends[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
    std::vector<std::string> args = {VAULTMIRE_APP, "--headless", "--scene", kScene.string(), "--seconds", "86400",
                                     "--data-dir", dataDir.string()};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
  }
  ~SavingGame() {
    if (pid_ > 0) Kill();
    if (readEnd_ >= 0) ::close(readEnd_);
  }
  SavingGame(const SavingGame&) = delete;
  SavingGame& operator=(const SavingGame&) = delete;

  // Reads until the first round is reported saved, then `delay` longer, and kills the game there.
  // False when no round came (the game failed or exited; its output says why).
  bool KillAfterFirstSave(std::chrono::microseconds delay) {
    std::optional<Clock::time_point> killAt;
    const Clock::time_point giveUp = Clock::now() + kFirstSaveTimeout;
    while (pid_ > 0) {
      const Clock::time_point now = Clock::now();
      if (!killAt && output_.find("ContinuousSaver: saved round") != std::string::npos) killAt = now + delay;
      const Clock::time_point until = killAt.value_or(giveUp);
      if (now >= until) break;
      if (!ReadFor(std::chrono::duration_cast<std::chrono::milliseconds>(until - now) + std::chrono::milliseconds(1)))
        break;  // the pipe closed: the game has ended on its own
    }
    Kill();
    // What the game wrote before it died is still in the pipe.
    for (const Clock::time_point drainUntil = Clock::now() + std::chrono::seconds(5);
         Clock::now() < drainUntil && ReadFor(std::chrono::milliseconds(100));) {
    }
    return killAt.has_value() && killedBySignal_;
  }

  const std::string& output() const { return output_; }

 private:
  // False once the pipe is closed.
  bool ReadFor(std::chrono::milliseconds wait) {
    pollfd poll{readEnd_, POLLIN, 0};
    if (::poll(&poll, 1, static_cast<int>(wait.count())) <= 0) return true;
    char buffer[65536];
    const ssize_t n = ::read(readEnd_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  void Kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    killedBySignal_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    pid_ = -1;
  }

  pid_t pid_ = -1;
  int readEnd_ = -1;
  bool killedBySignal_ = false;
  std::string output_;
};

// What the game last reported saved, from its log.
struct Reported {
  long round = 0;
  int unlock = 0;
};

std::optional<Reported> LastReported(const std::string& output) {
  static const std::regex line("ContinuousSaver: saved round (\\d+), unlock (\\d+)");
  std::optional<Reported> last;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
    last = Reported{std::stol((*it)[1]), std::stoi((*it)[2])};
  return last;
}

// What the files held after one kill.
struct Held {
  long round = 0;
  int unlock = 0;
  int listed = 0;
};

struct Tally {
  int kills = 0;
  int withTemporary = 0;
  int damaged = 0;
  int torn = 0;
  int lost = 0;
  int lowered = 0;
  int staleKept = 0;
  int notMovedAside = 0;
  std::size_t smallest = SIZE_MAX;
  std::size_t largest = 0;
};

std::set<std::string> TemporaryFiles(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".tmp-") != std::string::npos) names.insert(entry.path().filename());
  return names;
}

bool HasDamagedCopy(const fs::path& folder, const std::string& bytes) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("settings.json.damaged") && TempFolder::ReadBytes(entry.path()) == bytes)
      return true;
  return false;
}

class SavesUnderKill : public ::testing::Test {
 protected:
  fs::path Data() const { return data.path(); }
  fs::path File(const std::string& name) const { return data / name; }

  // One start, a kill `delay` after the first reported round, and the check of every file against
  // the round and unlock reported and against what the files held after the previous kill.
  void KillOnceAndCheck(std::chrono::microseconds delay) {
    const std::set<std::string> staleBefore = TemporaryFiles(Data());
    SavingGame game(Data());
    ASSERT_TRUE(game.KillAfterFirstSave(delay)) << "the game saved nothing before the kill:\n" << game.output();
    ++tally.kills;
    ASSERT_EQ(game.output().find("[error]"), std::string::npos) << game.output();
    const std::optional<Reported> reported = LastReported(game.output());
    ASSERT_TRUE(reported.has_value());
    // Checked before the next start, which removes them.
    const std::set<std::string> temporary = TemporaryFiles(Data());
    if (!temporary.empty()) ++tally.withTemporary;
    for (const std::string& name : staleBefore) {
      if (!temporary.contains(name)) continue;
      ++tally.staleKept;
      ADD_FAILURE() << name << " was left by a game killed earlier and is still there after a start";
    }
    if (damagedSettings) {
      if (!HasDamagedCopy(Data(), *damagedSettings)) {
        ++tally.notMovedAside;
        ADD_FAILURE() << "the damaged settings file was not moved aside";
      }
      damagedSettings.reset();
    }
    CheckSettings(*reported);
    CheckProgress();
    CheckUnlockList(*reported);
  }

  void CheckSettings(const Reported& reported) {
    const std::string bytes = TempFolder::ReadBytes(File("settings.json"));
    tally.smallest = std::min(tally.smallest, bytes.size());
    tally.largest = std::max(tally.largest, bytes.size());
    const vm::Result<vm::SettingValues> values =
        vm::SettingsFile::Parse(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!values) {
      ++tally.damaged;
      damagedSettings = bytes;
      ADD_FAILURE() << "settings.json is damaged after a kill: " << values.error();
      return;
    }
    const auto text = values->find(ContinuousSaver::kRoundKey);
    const auto unlock = values->find(SettingsKeys::kForestLevelsCompleted);
    const std::string* filler = text == values->end() ? nullptr : std::get_if<std::string>(&text->second);
    const std::optional<long> round = filler ? ContinuousSaver::RoundOf(*filler) : std::nullopt;
    const int* unlockedValue = unlock == values->end() ? &kNoUnlock : std::get_if<int>(&unlock->second);
    if (!round || *filler != ContinuousSaver::Filler(*round, filler->size()) || !unlockedValue) {
      ++tally.torn;
      ADD_FAILURE() << "settings.json holds a value no round wrote";
      return;
    }
    const int unlocked = *unlockedValue;
    // The last round reported saved, or the next one caught between its settings write and its report.
    if (*round != reported.round && *round != reported.round + 1) {
      ++tally.lost;
      ADD_FAILURE() << "settings.json holds round " << *round << " after round " << reported.round << " was saved";
    }
    if (unlocked < held.unlock || (unlocked != reported.unlock && unlocked != reported.unlock + 1)) {
      ++tally.lowered;
      ADD_FAILURE() << "settings.json holds unlock " << unlocked << " after unlock " << reported.unlock
                    << " was saved (" << held.unlock << " after the previous kill)";
    }
    held.round = *round;
    held.unlock = unlocked;
  }

  void CheckProgress() {
    const vm::Result<vm::Record> record = vm::Serializer::ReadRecord(File(std::string(ProgressKeeper::kFileName.substr(1))));
    if (!record) {
      ++tally.damaged;
      ADD_FAILURE() << "the progress file is damaged after a kill: " << record.error();
      return;
    }
    const vm::Record expected = {{std::string(ProgressKeeper::kActField), kSavedAct}};
    if (*record != expected) {
      ++tally.torn;
      ADD_FAILURE() << "the progress file holds a record no save wrote";
    }
  }

  void CheckUnlockList(const Reported& reported) {
    const vm::Result<std::vector<std::string>> list = vm::Serializer::ReadStringList(File(std::string(ContinuousSaver::kListFile)));
    if (!list) {
      ++tally.damaged;
      ADD_FAILURE() << "the unlock list is damaged after a kill: " << list.error();
      return;
    }
    const int listed = static_cast<int>(list->size());
    if (*list != ContinuousSaver::UnlockList(listed)) {
      ++tally.torn;
      ADD_FAILURE() << "the unlock list holds a list no save wrote";
      return;
    }
    // Written after the settings' unlock in each round: the reported one, or the next one's.
    if (listed < held.listed || listed > held.unlock || (listed != reported.unlock && listed != reported.unlock + 1)) {
      ++tally.lowered;
      ADD_FAILURE() << "the unlock list holds " << listed << " levels after unlock " << reported.unlock << " was saved ("
                    << held.listed << " after the previous kill, " << held.unlock << " in the settings)";
    }
    held.listed = listed;
  }

  TempFolder data;
  Held held;
  Tally tally;
  std::optional<std::string> damagedSettings;  // the bytes a start must move aside
};

TEST_F(SavesUnderKill, EveryFileHoldsTheLastSavedOrTheNextContentAndNoUnlockIsLost) {
  const long kills = FromEnvironment("VAULTMIRE_SAVE_KILLS", 200);
  const auto seed = static_cast<unsigned>(FromEnvironment("VAULTMIRE_SAVE_SEED", std::random_device{}()));
  std::mt19937 random(seed);
  // A round of four saves takes some milliseconds; kills fall anywhere in the first few rounds.
  std::uniform_int_distribution<int> delay(0, 30'000);
  const Clock::time_point start = Clock::now();
  for (long i = 0; i < kills && !HasFatalFailure(); ++i) KillOnceAndCheck(std::chrono::microseconds(delay(random)));
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("seed %u: %d kills in %.1f s, %d (%.0f %%) left a temporary file; damaged %d, torn %d, lost %d, lowered %d, "
              "stale temporary files kept %d, damaged files not moved aside %d; settings files %zu to %zu bytes; "
              "last round %ld, unlock %d\n",
              seed, tally.kills, seconds, tally.withTemporary, 100.0 * tally.withTemporary / std::max(1, tally.kills),
              tally.damaged, tally.torn, tally.lost, tally.lowered, tally.staleKept, tally.notMovedAside, tally.smallest,
              tally.largest, held.round, held.unlock);
  EXPECT_EQ(tally.kills, kills);
  // Fewer would mean the kills missed the writes, and the test proved little.
  EXPECT_GE(tally.withTemporary * 10, tally.kills) << "seed " << seed;
}

// A settings file that is not whole when the game starts is kept under a free name, never over an
// earlier one, and the store starts again from empty.
TEST_F(SavesUnderKill, ADamagedSettingsFileIsMovedAsideUnderAFreeName) {
  const std::string whole =
      vm::SettingsFile::Format({{std::string(ContinuousSaver::kRoundKey), ContinuousSaver::Filler(7, 5000)}});
  const std::string planted[] = {whole.substr(0, whole.size() / 2), whole.substr(0, 40)};
  const char* asideNames[] = {"settings.json.damaged", "settings.json.damaged-2"};
  for (int i = 0; i < 2; ++i) {
    TempFolder::WriteBytes(File("settings.json"), planted[i]);
    SavingGame game(Data());
    ASSERT_TRUE(game.KillAfterFirstSave(std::chrono::microseconds(0))) << game.output();
    EXPECT_NE(game.output().find("is damaged"), std::string::npos) << game.output();
    for (int j = 0; j <= i; ++j) EXPECT_EQ(TempFolder::ReadBytes(File(asideNames[j])), planted[j]) << asideNames[j];
    EXPECT_NE(game.output().find("ContinuousSaver: saved round 1, unlock 0"), std::string::npos)
        << "the store did not start empty:\n" << game.output();
  }
}

}  // namespace
