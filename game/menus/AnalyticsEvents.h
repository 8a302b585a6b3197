#pragma once
// AnalyticsEvents: the player's actions sent to the analytics service as named events. One set of
// values lives as long as the component and is reused by every event: a value once set stays, so
// an event that sends values also carries those set by earlier events of the same component.
// City levels are counted after the 14 Forest ones in "current_level" (1 to 26).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/AnalyticsSink.h"

namespace vm {
class Slider;
}

namespace vaultmire {

class AnalyticsEvents : public vm::Component {
 public:
  static constexpr int kForestLevels = 14;

  vm::Ref<vm::Slider> sensitivitySlider;  // the pause panel's look sensitivity

  // The scene's first one, inactive ones included; nullptr when the scene has none.
  static AnalyticsEvents* Instance();

  void ClickedRate();      // "ClickedRate", no values
  void ClickedPlay();      // "ClickedPlay" with "time_spent_in_menu"
  void ExitedSensMenu();   // "SensChanged" with "new_sens_value"
  void PauseMenuOpened();  // "PauseMenuOpened", no values
  void PlayerDiedEvent(int level, bool isCity);      // "PlayerKilled" with "current_level"
  void LevelCompletedEvent(int level, bool isCity);  // "LevelCompleted" with "current_level"

  static int CampaignLevel(int level, bool isCity) { return isCity ? level + kForestLevels : level; }
  const vm::AnalyticsValues& values() const { return values_; }

 private:
  void Send(std::string_view name, bool withValues);

  vm::AnalyticsValues values_;
};

}  // namespace vaultmire
