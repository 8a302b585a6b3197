#pragma once
// Smooth 2D gradient noise for terrain, flicker and camera shake.
//
// Deterministic and the same on every run: the lattice hash is a fixed table. The result lies in
// [0, 1], is exactly 0.5 on every integer lattice point and varies smoothly in between, with
// features about one unit across. Scale the inputs to change feature size.

namespace vm {

float PerlinNoise(float x, float y);

}  // namespace vm
