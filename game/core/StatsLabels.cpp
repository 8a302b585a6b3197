/*
 * Turns a level's results into text and writes it straight into the labels' own strings, skipping
 * labels that are null. Each formatter replaces the whole string it is given.
 */
#include "game/core/StatsLabels.h"

#include <charconv>

#include "engine/ui/RichTextLabel.h"

namespace vaultmire {

namespace {

// A text built on the stack and then copied into the label's own buffer.
struct Digits {
  char buf[32];
  std::size_t n = 0;
  // to_chars adds no terminator and returns the end of what it wrote, so n becomes the new length
  // and the next piece follows on from there.
  void Int(int value) { n = static_cast<std::size_t>(std::to_chars(buf + n, buf + sizeof buf, value).ptr - buf); }
  void Char(char c) {
    if (n < sizeof buf) buf[n++] = c;
  }
  void CopyTo(std::string& out) const { out.assign(buf, n); }
};

}  // namespace

void FormatLevelTime(float seconds, std::string& out) {
  // Negative and NaN times both fail the comparison and show as 0:00.
  const int s = seconds > 0 ? static_cast<int>(seconds) : 0;
  Digits d;
  d.Int(s / 60);
  d.Char(':');
  // Pads the seconds to two digits: 65 s splits into 1 and 5 and reads "1:05".
  if (s % 60 < 10) d.Char('0');
  d.Int(s % 60);
  d.CopyTo(out);
}

void FormatAccuracy(int shotsHit, int shotsFired, std::string& out) {
  int percent = 0;
  // Float division keeps the fraction that integer division would drop: 1 of 3 gives 33, not 0.
  // Nothing caps the result, so 5 hits from 4 shots gives 125.
  if (shotsFired > 0) percent = static_cast<int>(static_cast<float>(shotsHit) / static_cast<float>(shotsFired) * 100.0f);
  Digits d;
  d.Int(percent);
  d.Char(' ');
  d.Char('%');
  d.CopyTo(out);
}

void FormatCount(int value, std::string& out) {
  Digits d;
  d.Int(value);
  d.CopyTo(out);
}

void FillStatsLabels(const StatsLabels& labels, const LevelStats& stats) {
  if (labels.time) FormatLevelTime(stats.seconds, labels.time->text);
  if (labels.kills) FormatCount(stats.kills, labels.kills->text);
  if (labels.shots) FormatCount(stats.shotsFired, labels.shots->text);
  if (labels.headshots) FormatCount(stats.headshots, labels.headshots->text);
  if (labels.accuracy) FormatAccuracy(stats.shotsHit, stats.shotsFired, labels.accuracy->text);
}

}  // namespace vaultmire
