/*
 * Deactivates the owning object as soon as the component is created, unless the application
 * reports a desktop.
 */
#include "game/core/DesktopOnly.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Application.h"

namespace vaultmire {

void DesktopOnly::OnCreated() {
  if (!vm::Application::onDesktop()) object().SetActive(false);
}

}  // namespace vaultmire

using vaultmire::DesktopOnly;

VM_REGISTER_COMPONENT(DesktopOnly) {}
