#pragma once
// PointerBlocker: the ground of a panel stacked over others. Beside an Image with raycastTarget it
// catches every pointer that lands on the panel and does nothing with it, so the buttons of the
// panels beneath neither act nor take the keyboard's focus.

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace vm {

class PointerBlocker final : public Component, public PointerHandler {};

}  // namespace vm
