/*
 * Turns taps and holds into handler calls, with the bound methods run before the C++ event. Press
 * and Release count the pointers holding the button, and only the change from or to zero is
 * announced.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"

namespace vm {
namespace {

void InvokeAll(const std::vector<MethodBinding>& bindings, const MethodArg* arg) {
  // By index: a handler may add bindings.
  for (std::size_t i = 0; i < bindings.size(); ++i) arg ? bindings[i].Invoke(*arg) : bindings[i].Invoke();
}

}  // namespace

void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  InvokeAll(onClick, nullptr);
  clicked.Raise();
}

int Button::Press() {
  if (presses_++ > 0) return epoch_;
  const MethodArg down = MethodArg::Bool(true);
  InvokeAll(onPress, &down);
  pressChanged.Raise(true);
  return epoch_;
}

bool Button::Release(int ticket) {
  // A ticket from before a forced release has an older epoch, so its late release changes nothing.
  if (ticket != epoch_ || presses_ == 0) return false;
  if (--presses_ > 0) return true;
  const MethodArg up = MethodArg::Bool(false);
  InvokeAll(onPress, &up);
  pressChanged.Raise(false);
  return true;
}

void Button::OnDisabled() {
  if (presses_ == 0) return;
  // Folds all holds into one so that the release reaches zero: three fingers go 3, 1, 0 and send a
  // single false.
  presses_ = 1;
  Release(epoch_);
  ++epoch_;
}

VM_REGISTER_COMPONENT(Button) {
  c.Field<&Button::interactable>("interactable");
  c.Field<&Button::cancels>("cancels");
  c.Field<&Button::focusable>("focusable");
  c.Field<&Button::onClick>("onClick");
  c.Field<&Button::onPress>("onPress");
  c.Method<&Button::Click>("Click");
}

}  // namespace vm
