#pragma once
// Where content sits inside a rectangle: text in a label, children in a layout group.

namespace vm {

enum class Alignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// 0 at the left edge, 1 at the right.
inline float HorizontalFraction(Alignment a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 at the bottom edge, 1 at the top.
inline float VerticalFraction(Alignment a) { return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace vm
