#pragma once
// TextureCache: the engine's images uploaded once each, by the texture they came from.

#include <unordered_map>

#include "engine/render-model/Texture.h"
#include "render/GlObject.h"

namespace vm::render {

class TextureCache {
 public:
  TextureCache() = default;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // 0 for an empty texture or none.
  unsigned Get(const Texture* texture);
  // Rows from the top as in vm::Texture; one byte a pixel becomes white with that alpha.
  static GlTexture Upload(int width, int height, const unsigned char* pixels, bool alphaOnly);

 private:
  std::unordered_map<const Texture*, GlTexture> textures_;
};

}  // namespace vm::render
