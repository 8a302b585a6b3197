#pragma once
// KeyBindings: which key does what, kept in the settings store as SDL key names under
// "input.key.<action>" (e.g. "input.key.reload": "R"). Missing or unknown names fall back to the
// defaults, which are written back so a player finds them in settings.json to edit.

#include <SDL2/SDL_keycode.h>

#include <array>
#include <optional>

namespace vaultmire {

enum class KeyAction { MoveForward, MoveBack, MoveLeft, MoveRight, Reload, SwitchWeapon, Grenade, ReleasePointer, Pause, FullScreen, FrameStats, Jump };

class KeyBindings {
 public:
  static constexpr int kActionCount = 12;

  KeyBindings();  // the defaults
  static KeyBindings Load();

  std::optional<KeyAction> ActionOf(SDL_Keycode key) const;
  SDL_Keycode KeyOf(KeyAction action) const { return keys_[static_cast<int>(action)]; }
  void Bind(KeyAction action, SDL_Keycode key) { keys_[static_cast<int>(action)] = key; }

  static const char* SettingName(KeyAction action);  // "input.key.moveForward"
  static SDL_Keycode DefaultKey(KeyAction action);

 private:
  std::array<SDL_Keycode, kActionCount> keys_{};
};

}  // namespace vaultmire
