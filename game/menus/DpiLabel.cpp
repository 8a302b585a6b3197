/*
 * Writes the screen's dots per inch into a label once, on the first frame.
 */
#include "game/menus/DpiLabel.h"

#include <charconv>

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Screen.h"
#include "engine/ui/TextLabel.h"

namespace vaultmire {

void DpiLabel::OnFirstFrame() {
  vm::TextLabel* label = text ? text.Get() : GetComponent<vm::TextLabel>();
  if (!label) return;
  char digits[32];
  // to_chars writes no terminating zero, so the text's length must come from end; 96 gives two
  // characters.
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, vm::Screen::dpi());
  label->SetText(error == std::errc() ? std::string_view(digits, static_cast<std::size_t>(end - digits)) : "?");
}

}  // namespace vaultmire

using vaultmire::DpiLabel;

VM_REGISTER_COMPONENT(DpiLabel) { c.Field<&DpiLabel::text>("text"); }
