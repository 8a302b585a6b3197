#include "engine/math/PerlinNoise.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/math/Scalar.h"

namespace vm {

namespace {

// A shuffle of 0..255 fixed at compile time, so the noise field never changes between builds.
constexpr std::array<std::uint8_t, 256> MakePermutation() {
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i);
  std::uint64_t state = 0x5eed'2d15'0a11'7eedULL;
  for (int i = 255; i > 0; --i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const int j = static_cast<int>((state >> 33) % static_cast<std::uint64_t>(i + 1));
    const std::uint8_t swap = table[i];
    table[i] = table[j];
    table[j] = swap;
  }
  return table;
}

constexpr std::array<std::uint8_t, 256> kPermutation = MakePermutation();

int Hash(int x, int y) { return kPermutation[(kPermutation[x & 255] + y) & 255]; }

// 6t^5 - 15t^4 + 10t^3: flat first and second derivatives at the lattice, so no visible seams.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Eight gradients: the axes and the diagonals.
float Gradient(int hash, float x, float y) {
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}

// Wraps the lattice cell into the table. fmod is exact, so huge coordinates stay well defined.
int Cell(float floored) {
  const int cell = static_cast<int>(std::fmod(floored, 256.0f));
  return cell < 0 ? cell + 256 : cell;
}

}  // namespace

float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int ix = Cell(fx);
  const int iy = Cell(fy);
  const float dx = x - fx;
  const float dy = y - fy;

  const float n00 = Gradient(Hash(ix, iy), dx, dy);
  const float n10 = Gradient(Hash(ix + 1, iy), dx - 1.0f, dy);
  const float n01 = Gradient(Hash(ix, iy + 1), dx, dy - 1.0f);
  const float n11 = Gradient(Hash(ix + 1, iy + 1), dx - 1.0f, dy - 1.0f);

  const float u = Fade(dx);
  const float v = Fade(dy);
  const float bottom = LerpUnclamped(n00, n10, u);
  const float top = LerpUnclamped(n01, n11, u);
  // With diagonal gradients the raw value stays within [-1, 1]; map that onto [0, 1].
  const float raw = LerpUnclamped(bottom, top, v);
  return Clamp01(raw * 0.5f + 0.5f);
}

}  // namespace vm
