/*
 * Turns a relative path into a shared, decoded image through two caches. Load normalises the path,
 * reads the file, decodes it and stores the result under the normalised path; LoadSprite builds on
 * Load and keys its sprites by the texture's address. That key is sound because loaded_ holds on
 * to its textures, so an address is not reused for another image.
 */
#include "engine/render-model/TextureLibrary.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/ContentFile.h"
#include "engine/render-model/ImageCodec.h"

namespace vm {

TextureLibrary::TextureLibrary(Engine& engine) : root_(engine.contentRoot() / "textures") {}

Result<std::shared_ptr<const Texture>> TextureLibrary::Load(std::string_view relativePath) {
  // Tries the path as given first, which spares normalising it when it is already in normal form.
  // Other spellings are caught by the second lookup below.
  if (auto cached = loaded_.find(relativePath); cached != loaded_.end()) return cached->second;
  Result<std::string> normal = ContentFile::NormalisePath(relativePath, "texture");
  if (!normal) return Error{normal.error()};
  if (auto cached = loaded_.find(*normal); cached != loaded_.end()) return cached->second;

  const std::filesystem::path file = root_ / *normal;
  const std::string where = "texture " + Quoted(*normal) + " (" + file.string() + "): ";
  Result<std::vector<std::uint8_t>> bytes = ContentFile::Read(file, kMaxFileBytes);
  if (!bytes) return Error{where + bytes.error()};
  Result<Texture> texture = ImageCodec::Decode(*bytes);
  if (!texture) return Error{where + texture.error()};
  texture->name = *normal;
  auto shared = std::make_shared<const Texture>(std::move(*texture));
  // Reached only after a successful decode, so errors leave no entry behind.
  loaded_.emplace(*normal, shared);
  return std::shared_ptr<const Texture>(shared);
}

Result<std::shared_ptr<const Sprite>> TextureLibrary::LoadSprite(std::string_view relativePath) {
  Result<std::shared_ptr<const Texture>> texture = Load(relativePath);
  if (!texture) return Error{texture.error()};
  // Creates a null entry on first use. The reference stays valid while the sprite is made, since
  // map nodes do not move, and a failure must erase the entry again.
  std::shared_ptr<const Sprite>& shared = sprites_[texture->get()];
  if (shared) return shared;
  const SpriteRect whole{0, 0, static_cast<float>((*texture)->width), static_cast<float>((*texture)->height)};
  Result<Sprite> sprite = MakeSprite(*texture, whole, {0.5f, 0.5f}, 100);
  if (!sprite) {
    sprites_.erase(texture->get());
    return Error{"texture " + Quoted((*texture)->name) + ": " + sprite.error()};
  }
  shared = std::make_shared<const Sprite>(std::move(*sprite));
  return shared;
}

}  // namespace vm
