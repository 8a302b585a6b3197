#pragma once
// The engine's clock: scaled game time, unscaled time, the fixed step and the frame count. Game logic
// reads time only from here (through Time), never from the wall clock.

#include <cstdint>

namespace vm {

struct Clock {
  double time = 0;             // scaled game time
  double unscaledTime = 0;
  double fixedTime = 0;        // scaled time of the last fixed step
  double realtime = 0;         // sum of the real frame times handed to the engine
  double levelLoadTime = 0;    // `time` when the current scene was loaded
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // a long stall does not become one huge step
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
  int targetFrameRate = -1;    // -1: the platform's default
  int sleepTimeout = -2;       // -1: never sleep, -2: the system's setting
};

}  // namespace vm
