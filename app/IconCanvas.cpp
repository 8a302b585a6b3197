/*
 * Samples shape functions at every pixel into a row-major buffer of distances, then turns that
 * buffer into RGBA. Every pixel starts far outside, so a new canvas is clear. Order matters: a cut
 * removes only what was added before it, and a later add can fill the hole again.
 */
#include "app/IconCanvas.h"

#include <algorithm>
#include <cstdint>

namespace vaultmire {
namespace {

constexpr float kFar = 1e9f;

// Half covered on the edge itself, full from half a pixel inside, none from half a pixel outside.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

std::uint8_t Byte(float fraction) { return static_cast<std::uint8_t>(fraction * 255.0f + 0.5f); }

}  // namespace

IconCanvas::IconCanvas(int width, int height)
    : width_(width), height_(height), distance_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kFar) {}

template <class Combine>
void IconCanvas::Apply(const IconShape& shape, Combine combine) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      float& d = distance_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
      d = combine(d, shape(vm::Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)));
    }
}

void IconCanvas::Add(const IconShape& shape) {
  Apply(shape, [](float have, float shape) { return std::min(have, shape); });
}

void IconCanvas::Cut(const IconShape& shape) {
  Apply(shape, [](float have, float shape) { return std::max(have, -shape); });
}

// The white over its rim, in straight alpha as PNG keeps it; clear pixels are black so that
// filtering at the rim's outer edge does not lighten it.
vm::Texture IconCanvas::ToTexture(std::string name) const {
  vm::Texture t;
  t.name = std::move(name);
  t.width = width_;
  t.height = height_;
  t.rgba.resize(distance_.size() * 4);
  for (std::size_t i = 0; i < distance_.size(); ++i) {
    const float white = Coverage(distance_[i]);
    const float rim = kRimAlpha * Coverage(distance_[i] - kRimWidth);
    const float alpha = white + rim * (1 - white);
    // Straight alpha needs the white's share of the total: at distance 0, white is 0.5 and alpha
    // 0.675, giving grey 189. Clear pixels skip the division, which would be 0/0.
    const std::uint8_t grey = alpha > 0 ? Byte(white / alpha) : 0;
    t.rgba[i * 4 + 0] = t.rgba[i * 4 + 1] = t.rgba[i * 4 + 2] = grey;
    t.rgba[i * 4 + 3] = Byte(alpha);
  }
  return t;
}

}  // namespace vaultmire
