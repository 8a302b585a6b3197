/*
 * Holds a colour as four floats, with exact comparison, named constants and a blend built on the
 * scalar Lerp.
 */
#pragma once
// Linear RGBA colour, each channel nominally 0..1.

#include "engine/math/Scalar.h"

namespace vm {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  bool operator==(const Color&) const = default;

  // Only declared here, because Color is still incomplete inside its own body; the constexpr
  // definitions follow the struct.
  static const Color white;
  static const Color black;
  static const Color red;
  static const Color green;
  static const Color blue;
  static const Color clear;
  static const Color yellow;
  static const Color grey;
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// Transparent black, not white: halfway from white to clear is (0.5, 0.5, 0.5, 0.5), so colour
// darkens as alpha fades.
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};

// Channel-wise blend, alpha included; t clamped to 0..1.
inline Color Lerp(const Color& from, const Color& to, float t) {
  return Color{Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t),
               Lerp(from.a, to.a, t)};
}

}  // namespace vm
