/*
 * Registers Zoom's entry points under the names by which they can be called.
 */
#include "game/player/Zoom.h"

#include "engine/core/ComponentRegistry.h"

using vaultmire::Zoom;

VM_REGISTER_COMPONENT(Zoom) {
  c.Method<&Zoom::zoomaa>("zoomaa");
  c.Method<&Zoom::SensChanged>("SensChanged");
  c.Method<&Zoom::SaveNewChange>("SaveNewChange");
}
