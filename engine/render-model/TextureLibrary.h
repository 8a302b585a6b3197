#pragma once
// TextureLibrary: images by path relative to the content's texture folder ("gore/splatter.png"), as
// scene files name them in a component's texture field (engine.GetOrCreateModule<TextureLibrary>()).
// PNG or JPEG, told apart by their first bytes; each is read and decoded once and shared from then
// on, so what the overlay and the renderer hold stays valid. Paths are normalised; absolute paths,
// any "..", files over 32 MiB and anything the decoders refuse are errors. Failures are not cached,
// so a fixed file loads on the next try. LoadSprite hands out the whole texture as one sprite, also
// shared, for the images that name a file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/EngineModule.h"
#include "engine/core/Result.h"
#include "engine/render-model/Sprite.h"
#include "engine/render-model/Texture.h"

namespace vm {

class Engine;

class TextureLibrary final : public EngineModule {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{32} << 20;

  explicit TextureLibrary(Engine& engine);
  const std::filesystem::path& root() const { return root_; }

  // The texture's name is its normalised path.
  Result<std::shared_ptr<const Texture>> Load(std::string_view relativePath);
  // The whole texture, centred, at 100 pixels a unit.
  Result<std::shared_ptr<const Sprite>> LoadSprite(std::string_view relativePath);
  std::size_t cachedCount() const { return loaded_.size(); }

 private:
  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<const Texture>, std::less<>> loaded_;
  std::map<const Texture*, std::shared_ptr<const Sprite>> sprites_;  // their textures stay in loaded_
};

}  // namespace vm
