/*
 * Keeps one count of enabled panels per engine, raised in OnEnabled and lowered in OnDisabled, so
 * those calls must stay paired.
 */
#include "engine/ui/PointerPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineState.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace vm {
namespace {

struct ShowingPanels {
  int count = 0;
};

}  // namespace

bool PointerPanel::AnyShowing(const Engine& engine) {
  // The state exists only once a panel has been enabled; null therefore means none is showing.
  const auto* showing = engine.FindModule<EngineState<ShowingPanels>>();
  return showing && showing->value.count > 0;
}

void PointerPanel::OnEnabled() { ++object().scene().engine().GetOrCreateState<ShowingPanels>().count; }

void PointerPanel::OnDisabled() { --object().scene().engine().GetOrCreateState<ShowingPanels>().count; }

VM_REGISTER_COMPONENT(PointerPanel) {}

}  // namespace vm
