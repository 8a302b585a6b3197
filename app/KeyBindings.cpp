/*
 * Holds one key per action, starting from a table of defaults that saved settings can override.
 * The table, the key array and the KeyAction values share one index. Loading also writes to the
 * settings store, wherever a saved name gives no usable key.
 */
#include "app/KeyBindings.h"

#include <SDL2/SDL_keyboard.h>

#include <string>

#include "engine/io/Settings.h"

namespace vaultmire {
namespace {

struct Default {
  const char* setting;
  SDL_Keycode key;
};

// Rows must stay in KeyAction's order: Reload has value 4 and takes the fifth row.
constexpr std::array<Default, KeyBindings::kActionCount> kDefaults{{
    {"input.key.moveForward", SDLK_w},
    {"input.key.moveBack", SDLK_s},
    {"input.key.moveLeft", SDLK_a},
    {"input.key.moveRight", SDLK_d},
    {"input.key.reload", SDLK_r},
    {"input.key.switchWeapon", SDLK_q},
    {"input.key.grenade", SDLK_g},
    {"input.key.releasePointer", SDLK_TAB},
    {"input.key.pause", SDLK_ESCAPE},
    {"input.key.fullScreen", SDLK_F11},
    {"input.key.frameStats", SDLK_F3},
    {"input.key.jump", SDLK_SPACE},
}};

}  // namespace

KeyBindings::KeyBindings() {
  for (int i = 0; i < kActionCount; ++i) keys_[i] = kDefaults[i].key;
}

const char* KeyBindings::SettingName(KeyAction action) { return kDefaults[static_cast<int>(action)].setting; }
SDL_Keycode KeyBindings::DefaultKey(KeyAction action) { return kDefaults[static_cast<int>(action)].key; }

KeyBindings KeyBindings::Load() {
  KeyBindings bindings;
  for (int i = 0; i < kActionCount; ++i) {
    const auto action = static_cast<KeyAction>(i);
    const std::string name = vm::Settings::GetString(SettingName(action));
    const SDL_Keycode key = name.empty() ? SDLK_UNKNOWN : SDL_GetKeyFromName(name.c_str());
    if (key != SDLK_UNKNOWN) {
      bindings.Bind(action, key);
    } else {
      // The constructor has already bound the default, so only the setting needs writing. This
      // replaces an unrecognised name as well as an empty one.
      vm::Settings::SetString(SettingName(action), SDL_GetKeyName(DefaultKey(action)));
    }
  }
  return bindings;
}

// If two actions share a key, the one declared earlier in KeyAction wins and the other cannot be
// reached by it.
std::optional<KeyAction> KeyBindings::ActionOf(SDL_Keycode key) const {
  for (int i = 0; i < kActionCount; ++i)
    if (keys_[i] == key) return static_cast<KeyAction>(i);
  return std::nullopt;
}

}  // namespace vaultmire
