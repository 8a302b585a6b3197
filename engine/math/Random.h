#pragma once
// The game's random draws, from the running engine's stream (each engine has its own; without one,
// the process's own, seeded with 1 at program start). Gameplay replays and tests depend on a seed
// giving the same draws on every machine, so the generator and every mapping from its bits are our
// own code, not the standard library's distributions. Not thread-safe: the game runs on one thread.

#include <cstdint>

#include "engine/math/RandomStream.h"
#include "engine/math/Vector.h"

namespace vm {

class Random {
 public:
  Random() = delete;

  // Seeds the stream draws come from now.
  static void Seed(std::uint64_t seed);
  static std::uint64_t GetSeed();

  // The stream draws come from: the one last given to Use, or the process's own.
  static RandomStream& stream();
  static void Use(RandomStream* stream);  // nullptr: the process's own
  static RandomStream& processStream();

  // Uniform from a to b - 1, every value equally likely. A game rule: when the range is empty
  // (b <= a + 1) the answer is always a.
  static int Range(int a, int b);
  // Uniform between a and b, both ends included; the bounds may come in either order.
  static float Range(float a, float b);
  // Uniform in [0, 1], both ends included.
  static float value();

  // Uniform over the ball / sphere / disc of radius 1.
  static Vector3 InsideUnitSphere();
  static Vector3 OnUnitSphere();
  static Vector2 InsideUnitCircle();
};

}  // namespace vm
