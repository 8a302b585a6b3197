/*
 * Combines the group settings that govern one object by walking from it up to the root and folding
 * in each enabled group.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/math/Scalar.h"

namespace vm {

CanvasGroup::Combined CanvasGroup::Apply(const SceneObject& object, Combined above) {
  for (const auto& c : object.components()) {
    const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
    if (!group || !group->isActiveAndEnabled()) continue;
    // Two groups at 0.5 give 0.25. Products and logical ands come out the same in either
    // direction, so For may climb upwards.
    above.alpha *= Clamp01(group->alpha);
    above.interactable = above.interactable && group->interactable;
    above.blocksRaycasts = above.blocksRaycasts && group->blocksRaycasts;
  }
  return above;
}

CanvasGroup::Combined CanvasGroup::For(const SceneObject& object) {
  Combined combined;
  for (const SceneObject* o = &object; o; o = o->parentObject()) combined = Apply(*o, combined);
  return combined;
}

VM_REGISTER_COMPONENT(CanvasGroup) {
  c.Field<&CanvasGroup::alpha>("alpha");
  c.Field<&CanvasGroup::interactable>("interactable");
  c.Field<&CanvasGroup::blocksRaycasts>("blocksRaycasts");
}

}  // namespace vm
