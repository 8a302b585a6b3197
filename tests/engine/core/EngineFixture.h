#pragma once
// A test's own engine, stepped whole frames at a time. A frame is 1/60 s, as the headless runner
// steps, unless the test picks a length whose sums are exact (a quarter second) or that suits what
// it checks. Test fixtures derive from EngineFixture after testing::Test (the game's fixtures from
// GameFixture, the same on the game's engine); the benchmarks' worlds derive from it too.
// OwnContentFixture gives the engine a content folder of the test's own.

#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/io/Log.h"
#include "tests/engine/io/TempFolder.h"

namespace vm::test {

struct EngineFixtureOptions {
  double frame = 1.0 / 60.0;  // every frame's length, in seconds of real time
  bool quietLog = false;      // the log is not echoed to stderr while the fixture lives
};

template <class EngineType>
class BasicEngineFixture {
 public:
  explicit BasicEngineFixture(EngineFixtureOptions options = {}, EngineOptions engineOptions = {})
      : engine(std::move(engineOptions)), options_(options) {
    if (options_.quietLog) Log::SetEchoToStderr(false);
  }
  ~BasicEngineFixture() {
    if (options_.quietLog) Log::SetEchoToStderr(true);
  }
  BasicEngineFixture(const BasicEngineFixture&) = delete;
  BasicEngineFixture& operator=(const BasicEngineFixture&) = delete;

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(options_.frame);
  }
  // The whole number of frames nearest to `s` seconds.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s * framesPerSecond_))); }

  mutable EngineType engine;  // a fixture's const helpers look objects up in it

 private:
  EngineFixtureOptions options_;
  float framesPerSecond_ = static_cast<float>(1.0 / options_.frame);  // 60 exactly for the 1/60 s frame
};

class EngineFixture : public BasicEngineFixture<Engine> {
 public:
  using BasicEngineFixture::BasicEngineFixture;
};

// Made before the engine that reads it and removed after it: a base ahead of EngineFixture.
struct OwnContentFolder {
  io_test::TempFolder content;
};

// An engine whose content folder is the test's own, empty until the test writes files into it.
class OwnContentFixture : public OwnContentFolder, public EngineFixture {
 public:
  explicit OwnContentFixture(EngineFixtureOptions options = {})
      : EngineFixture(options, EngineOptions{content.path()}) {}
};

}  // namespace vm::test
