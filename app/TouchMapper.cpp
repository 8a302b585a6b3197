#include "app/TouchMapper.h"

#include "engine/input/Input.h"
#include "engine/io/Application.h"

namespace vaultmire {
namespace {

// SDL gives finger positions as fractions of the window, y down: times the screen, which is the
// drawable's size, they are drawable pixels on a high-DPI window too.
vm::Vector2 Position(const SDL_TouchFingerEvent& e) {
  return {e.x * static_cast<float>(vm::Application::screenWidth()),
          (1.0f - e.y) * static_cast<float>(vm::Application::screenHeight())};
}

}  // namespace

int TouchMapper::Find(const SDL_TouchFingerEvent& e) const {
  for (int i = 0; i < kMaxFingers; ++i)
    if (slots_[i].used && slots_[i].touch == e.touchId && slots_[i].finger == e.fingerId) return i;
  return -1;
}

int TouchMapper::Claim(const SDL_TouchFingerEvent& e) {
  for (int i = 0; i < kMaxFingers; ++i)
    if (!slots_[i].used) {
      slots_[i] = {true, e.touchId, e.fingerId};
      return i;
    }
  return -1;  // more fingers than a screen reports: the extra one is ignored
}

bool TouchMapper::Handle(const SDL_Event& event) {
  if (event.type != SDL_FINGERDOWN && event.type != SDL_FINGERMOTION && event.type != SDL_FINGERUP) return false;
  const SDL_TouchFingerEvent& e = event.tfinger;
  int id = Find(e);
  if (event.type == SDL_FINGERDOWN) {
    vm::Input::NoteInputKind(vm::InputKind::Touch);
    if (id >= 0) vm::Input::InjectTouch(id, vm::TouchPhase::Canceled, Position(e));  // a lost lift
    else id = Claim(e);
    if (id >= 0) vm::Input::InjectTouchDown(id, Position(e));
    return true;
  }
  if (id < 0) return true;  // went down before we were listening
  if (event.type == SDL_FINGERMOTION) {
    vm::Input::InjectTouchMove(id, Position(e));
  } else {
    vm::Input::InjectTouchUp(id, Position(e));
    slots_[id].used = false;
  }
  return true;
}

void TouchMapper::CancelAll() {
  for (int i = 0; i < kMaxFingers; ++i) {
    if (!slots_[i].used) continue;
    vm::Input::InjectTouch(i, vm::TouchPhase::Canceled, {0, 0});
    slots_[i].used = false;
  }
}

int TouchMapper::fingersDown() const {
  int n = 0;
  for (const Slot& s : slots_) n += s.used ? 1 : 0;
  return n;
}

}  // namespace vaultmire
