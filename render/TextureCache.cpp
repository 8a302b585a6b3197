/*
 * Turns pixel arrays into GL textures, uploading an engine texture on its first request and
 * handing back the same GL name afterwards. Upload also works alone, for callers that keep the
 * texture themselves.
 */
#include "render/TextureCache.h"

#include <vector>

#include "render/Gl.h"

namespace vm::render {

unsigned TextureCache::Get(const Texture* texture) {
  // The upload reads width x height x 4 bytes, so a shorter array is refused rather than read past
  // its end.
  if (!texture || texture->empty() ||
      texture->rgba.size() < static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4)
    return 0;
  GlTexture& uploaded = textures_[texture];
  if (!uploaded) uploaded = Upload(texture->width, texture->height, texture->rgba.data(), false);
  return uploaded.get();
}

GlTexture TextureCache::Upload(int width, int height, const unsigned char* pixels, bool alphaOnly) {
  std::vector<unsigned char> expanded;
  if (alphaOnly) {
    expanded.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
    // Colour stays at 255 and only alpha is filled in: a byte of 10 becomes 255, 255, 255, 10.
    for (std::size_t i = 0; i < expanded.size() / 4; ++i) expanded[i * 4 + 3] = pixels[i];
    pixels = expanded.data();
  }
  GlTexture made = GlTexture::Make();
  glBindTexture(GL_TEXTURE_2D, made.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // There are no mipmaps, and GL's default minifying filter would need them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return made;
}

}  // namespace vm::render
