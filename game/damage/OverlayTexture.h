#pragma once
// OverlayTexture: the texture a full-screen overlay names in its field, loaded from the content's
// texture folder on first use and drawn over the whole screen. An empty name draws a plain rectangle
// of the tint. A name that does not load is reported once and draws nothing: a plain rectangle in
// its place would hide the game behind an opaque tint.

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render-model/Texture.h"

namespace vm {
class Component;
}

namespace vaultmire {

class OverlayTexture {
 public:
  void DrawFullScreen(const vm::Component& owner, const std::string& path, vm::Color tint, int depth);

 private:
  void Load(const vm::Component& owner, const std::string& path);

  bool tried_ = false;
  bool failed_ = false;
  std::shared_ptr<const vm::Texture> texture_;  // kept while drawn: the draw list holds a plain pointer
};

}  // namespace vaultmire
