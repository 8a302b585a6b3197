/*
 * Builds a Sprite only after its texture, rectangle, pivot and scale have each passed a check; the
 * first failure returns as an Error that says what was wrong.
 */
#include "engine/render-model/Sprite.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace vm {
namespace {

std::string RectText(const SpriteRect& r) {
  char text[160];
  std::snprintf(text, sizeof text, "(%g, %g, %g x %g)", r.x, r.y, r.width, r.height);
  return text;
}

// Written so NaN fails every test.
Status CheckRect(const Texture& texture, const SpriteRect& r) {
  if (!(r.width > 0 && r.height > 0)) return Error{"sprite rectangle " + RectText(r) + " is empty"};
  // Edges may touch the texture's border: in a 256 wide texture, x = 192 with width 64 ends at 256
  // and passes, while width 65 does not.
  const bool inside = r.x >= 0 && r.y >= 0 && r.x + r.width <= float(texture.width) &&
                      r.y + r.height <= float(texture.height);
  if (!inside)
    return Error{"sprite rectangle " + RectText(r) + " is outside texture '" + texture.name + "' of " +
                 std::to_string(texture.width) + "x" + std::to_string(texture.height)};
  return Status::Ok();
}

}  // namespace

Result<Sprite> MakeSprite(std::shared_ptr<const Texture> texture, SpriteRect rect, Vector2 pivot,
                          float pixelsPerUnit) {
  // Must come first, as CheckRect dereferences the texture.
  if (!texture || texture->empty()) return Error{"sprite has no texture"};
  if (Status valid = CheckRect(*texture, rect); !valid) return Error{valid.error()};
  if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) return Error{"sprite pivot is not a finite point"};
  // The negated comparison catches NaN along with zero and negatives; isfinite then catches
  // infinity.
  if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit))
    return Error{"sprite pixels per unit " + std::to_string(pixelsPerUnit) + " is not a positive number"};
  Sprite sprite;
  sprite.texture = std::move(texture);
  sprite.rect = rect;
  sprite.pivot = pivot;
  sprite.pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

}  // namespace vm
