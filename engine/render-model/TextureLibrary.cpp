#include "engine/render-model/TextureLibrary.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/ContentFile.h"
#include "engine/render-model/ImageCodec.h"

namespace vm {

TextureLibrary::TextureLibrary(Engine& engine) : root_(engine.contentRoot() / "textures") {}

Result<std::shared_ptr<const Texture>> TextureLibrary::Load(std::string_view relativePath) {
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
  loaded_.emplace(*normal, shared);
  return std::shared_ptr<const Texture>(shared);
}

}  // namespace vm
