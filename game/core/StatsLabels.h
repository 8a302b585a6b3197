#pragma once
// The texts of the level-completed panel, each a function of its inputs. They write into a string
// the caller keeps, so a label that already holds a text reuses its buffer.

#include <string>

namespace vm {
class RichTextLabel;
}

namespace vaultmire {

// Whole seconds (truncated) as minutes, a colon and two-digit seconds: 125.9 s gives "2:05".
void FormatLevelTime(float seconds, std::string& out);
// "0 %" with no shot fired, else hits / fired x 100 truncated, then " %": 3 of 7 gives "42 %".
void FormatAccuracy(int shotsHit, int shotsFired, std::string& out);
void FormatCount(int value, std::string& out);

struct LevelStats {
  float seconds = 0;
  int kills = 0;
  int shotsFired = 0;
  int shotsHit = 0;
  int headshots = 0;
};

// The five labels of the panel; any of them may be missing.
struct StatsLabels {
  vm::RichTextLabel* time = nullptr;
  vm::RichTextLabel* kills = nullptr;
  vm::RichTextLabel* shots = nullptr;
  vm::RichTextLabel* headshots = nullptr;
  vm::RichTextLabel* accuracy = nullptr;
};

void FillStatsLabels(const StatsLabels& labels, const LevelStats& stats);

}  // namespace vaultmire
