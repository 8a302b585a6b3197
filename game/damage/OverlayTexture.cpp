/*
 * Draws a tinted full-screen overlay and loads its texture on the first draw only. The outcome of
 * that one try is kept, so a later call with another path still goes by the first one.
 */
#include "game/damage/OverlayTexture.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/render-model/TextureLibrary.h"
#include "engine/ui/Overlay.h"

namespace vaultmire {

void OverlayTexture::DrawFullScreen(const vm::Component& owner, const std::string& path, vm::Color tint, int depth) {
  if (!tried_) Load(owner, path);
  if (failed_) return;
  vm::Overlay::DrawTexture(vm::Overlay::FullScreen(), texture_.get(), tint, depth);
}

void OverlayTexture::Load(const vm::Component& owner, const std::string& path) {
  tried_ = true;
  // failed_ stays false here, so DrawFullScreen goes on with no texture and the tint alone.
  if (path.empty()) return;
  auto loaded = owner.object().scene().engine().GetOrCreateModule<vm::TextureLibrary>().Load(path);
  if (loaded) {
    texture_ = *loaded;
    return;
  }
  failed_ = true;
  vm::Log::Warning("object " + vm::Quoted(owner.object().name()) + ": overlay not drawn: " + loaded.error());
}

}  // namespace vaultmire
