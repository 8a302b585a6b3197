/*
 * Answers the game's time queries from one shared Clock and writes its few settings back to it.
 * Every call goes through clock(), so Use takes effect at once for all readers. While inFixedStep
 * is set, time and deltaTime switch to the fixed values, which lets the same game code run in a
 * frame or a physics step.
 */
#include "engine/time/Time.h"

#include <algorithm>

#include "engine/io/Log.h"
#include "engine/time/Clock.h"

namespace vm {
namespace {
Clock& DefaultClock() {
  static Clock clock;
  return clock;
}
Clock* gClock = nullptr;
}  // namespace

void Time::Use(Clock* clock) { gClock = clock; }
// Before Use, or after Use(nullptr), readers get a static clock with default values, so calls work
// without an engine.
Clock& Time::clock() { return gClock ? *gClock : DefaultClock(); }

float Time::time() {
  const Clock& c = clock();
  return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
double Time::timeAsDouble() {
  const Clock& c = clock();
  // Keeps the precision that time() gives up: near 100000 seconds, neighbouring floats lie about
  // 0.008 apart.
  return c.inFixedStep ? c.fixedTime : c.time;
}
float Time::deltaTime() {
  const Clock& c = clock();
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledTime() { return static_cast<float>(clock().unscaledTime); }
float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return clock().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { clock().fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::timeScale() { return clock().timeScale; }

void Time::SetTimeScale(float scale) {
  if (!(scale >= 0)) {  // also catches NaN
    Log::Warning("time scale below 0 refused; using 0");
    scale = 0;
  }
  clock().timeScale = scale;
}

float Time::timeSinceLevelLoad() {
  const Clock& c = clock();
  return static_cast<float>(c.time - c.levelLoadTime);
}
std::int64_t Time::frameCount() { return clock().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(clock().realtime); }
float Time::maximumDeltaTime() { return clock().maximumDeltaTime; }
int Time::targetFrameRate() { return clock().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { clock().targetFrameRate = fps; }
int Time::sleepTimeout() { return clock().sleepTimeout; }
void Time::SetSleepTimeout(int value) { clock().sleepTimeout = value; }

}  // namespace vm
