#include "game/core/StatsLabels.h"

#include <charconv>

#include "engine/ui/RichTextLabel.h"

namespace vaultmire {

namespace {

// Appends the decimal digits of value to buf at pos.
int PutInt(char* buf, int pos, int value) {
  auto [end, ec] = std::to_chars(buf + pos, buf + 32, value);
  (void)ec;
  return static_cast<int>(end - buf);
}

}  // namespace

void FormatLevelTime(float seconds, std::string& out) {
  const int s = seconds > 0 ? static_cast<int>(seconds) : 0;
  char buf[32];
  int n = PutInt(buf, 0, s / 60);
  buf[n++] = ':';
  if (s % 60 < 10) buf[n++] = '0';
  n = PutInt(buf, n, s % 60);
  out.assign(buf, static_cast<std::size_t>(n));
}

void FormatAccuracy(int shotsHit, int shotsFired, std::string& out) {
  int percent = 0;
  if (shotsFired > 0) percent = static_cast<int>(static_cast<float>(shotsHit) / static_cast<float>(shotsFired) * 100.0f);
  char buf[32];
  int n = PutInt(buf, 0, percent);
  buf[n++] = ' ';
  buf[n++] = '%';
  out.assign(buf, static_cast<std::size_t>(n));
}

void FormatCount(int value, std::string& out) {
  char buf[32];
  const int n = PutInt(buf, 0, value);
  out.assign(buf, static_cast<std::size_t>(n));
}

void FillStatsLabels(const StatsLabels& labels, const LevelStats& stats) {
  if (labels.time) FormatLevelTime(stats.seconds, labels.time->text);
  if (labels.kills) FormatCount(stats.kills, labels.kills->text);
  if (labels.shots) FormatCount(stats.shotsFired, labels.shots->text);
  if (labels.headshots) FormatCount(stats.headshots, labels.headshots->text);
  if (labels.accuracy) FormatAccuracy(stats.shotsHit, stats.shotsFired, labels.accuracy->text);
}

}  // namespace vaultmire
