#pragma once
// SettingsKeys: every key the game keeps in the settings store, with who writes and reads it.
// The names are stored on players' devices and must never change.

#include <string_view>

namespace vaultmire {

struct SettingsKeys {
  // int: the highest level number completed on the map; absent before its first win, only ever
  // raised. Written by the level controller on a win, read by the menu.
  static constexpr std::string_view kForestLevelsCompleted = "ForestLevelsCompleted";
  static constexpr std::string_view kCityLevelsCompleted = "CityLevelsCompleted";
  // float: the look sensitivity the pause panel's slider saved.
  static constexpr std::string_view kSensitivity = "sensitivity";
  // int 1: the rewarded video's explanation has been shown once.
  static constexpr std::string_view kRewardExplained = "rewShown";
  // strings kept by the cross-promotion.
  static constexpr std::string_view kPromote = "promote";
  static constexpr std::string_view kLastTime = "lastTime";

  static constexpr std::string_view LevelsCompleted(bool isCity) {
    return isCity ? kCityLevelsCompleted : kForestLevelsCompleted;
  }
};

}  // namespace vaultmire
