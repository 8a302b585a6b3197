/*
 * Prepares an image's state when it is created: the fill amount is brought into range and the
 * sprite is loaded from its file through the shared TextureLibrary.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/render-model/TextureLibrary.h"
#include "engine/math/Scalar.h"

namespace vm {

void Image::SetFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0.0f : Clamp01(amount); }

void Image::OnCreated() {
  // The registered field is bound straight to the member, past the setter, so a loaded value of 2
  // is brought down to 1 here.
  SetFillAmount(fillAmount);
  // A sprite already set by code wins over the file name.
  if (!spriteFile.empty() && !sprite) LoadSpriteFile();
}

void Image::LoadSpriteFile() {
  auto loaded = object().scene().engine().GetOrCreateModule<TextureLibrary>().LoadSprite(spriteFile);
  if (loaded) sprite = *loaded;
  else Log::Warning("object " + Quoted(object().name()) + ": image drawn plain: " + loaded.error());
}

VM_REGISTER_COMPONENT(Image) {
  c.Enum<ImageType>({{"Simple", 0}, {"Filled", 1}});
  c.Enum<FillMethod>({{"Horizontal", 0}, {"Vertical", 1}, {"Radial", 2}});
  c.Field<&Image::color>("color");
  c.Field<&Image::spriteFile>("spriteFile");
  c.Field<&Image::fillAmount>("fillAmount");
  c.Field<&Image::raycastTarget>("raycastTarget");
  c.Field<&Image::preserveAspect>("preserveAspect");
  c.Field<&Image::type>("type");
  c.Field<&Image::fillMethod>("fillMethod");
  c.Method<&Image::SetFillAmount>("SetFillAmount");
}

}  // namespace vm
