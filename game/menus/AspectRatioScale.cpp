#include "game/menus/AspectRatioScale.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"

namespace vaultmire {

void AspectRatioScale::OnFirstFrame() {
  // A screen not yet sized (0 high) keeps the square screen's proportions.
  const int height = vm::Screen::height();
  widthHeightRatio = height > 0 ? static_cast<float>(vm::Screen::width()) / static_cast<float>(height) : 1.0f;
  transform().SetLocalScale({scaleAtRatioOne.x, widthHeightRatio * scaleAtRatioOne.y, 1});
}

}  // namespace vaultmire

using vaultmire::AspectRatioScale;

VM_REGISTER_COMPONENT(AspectRatioScale) { c.Field<&AspectRatioScale::scaleAtRatioOne>("scaleAtRatioOne"); }
