#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/math/Scalar.h"

namespace vm {

void Image::SetFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0.0f : Clamp01(amount); }

void Image::OnCreated() { SetFillAmount(fillAmount); }

VM_REGISTER_COMPONENT(Image) {
  c.Enum<ImageType>({{"Simple", 0}, {"Filled", 1}});
  c.Enum<FillMethod>({{"Horizontal", 0}, {"Vertical", 1}, {"Radial", 2}});
  c.Field<&Image::color>("color");
  c.Field<&Image::fillAmount>("fillAmount");
  c.Field<&Image::raycastTarget>("raycastTarget");
  c.Field<&Image::preserveAspect>("preserveAspect");
  c.Field<&Image::type>("type");
  c.Field<&Image::fillMethod>("fillMethod");
  c.Method<&Image::SetFillAmount>("SetFillAmount");
}

}  // namespace vm
