#pragma once
// Time: the game's view of the running engine's clock. Inside a physics step, time and deltaTime
// read the fixed step's values.

#include <cstdint>

namespace vm {

struct Clock;

class Time {
 public:
  static float time();
  static double timeAsDouble();
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float timeScale();
  static void SetTimeScale(float scale);  // any value from 0 up; it survives scene loads
  static float timeSinceLevelLoad();
  static std::int64_t frameCount();
  static float realtimeSinceStartup();
  static float maximumDeltaTime();

  // Kept for the desktop loop, which honours them.
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static int sleepTimeout();
  static void SetSleepTimeout(int value);
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  // The clock Time reads; the engine installs its own.
  static void Use(Clock* clock);
  static Clock& clock();
};

}  // namespace vm
