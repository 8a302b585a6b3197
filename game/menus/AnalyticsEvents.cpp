/*
 * Turns menu and level actions into named analytics events. The public methods store their value,
 * if they have one, in the shared set and pass the event name to Send, which hands it to the
 * analytics module with or without that set.
 */
#include "game/menus/AnalyticsEvents.h"

#include "engine/core/CachedComponent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/services/Analytics.h"
#include "engine/time/Time.h"
#include "engine/ui/Slider.h"

namespace vaultmire {

AnalyticsEvents* AnalyticsEvents::Instance() {
  return vm::FindCachedComponent<AnalyticsEvents>(vm::Engine::Current(), true);
}

void AnalyticsEvents::Send(std::string_view name, bool withValues) {
  // The module is created by the first event if the engine does not have it yet.
  vm::Analytics& analytics = vm::Engine::Current().GetOrCreateModule<vm::Analytics>();
  if (withValues) analytics.SendEvent(name, values_);
  else analytics.SendEvent(name);
}

void AnalyticsEvents::ClickedRate() { Send("ClickedRate", false); }

void AnalyticsEvents::ClickedPlay() {
  // The cast cuts the fraction off: 12.9 is sent as 12.
  values_.insert_or_assign("time_spent_in_menu", static_cast<int>(vm::Time::time()));
  Send("ClickedPlay", true);
}

void AnalyticsEvents::ExitedSensMenu() {
  // With no slider linked the event still goes out, with 0 as its value.
  values_.insert_or_assign("new_sens_value", sensitivitySlider ? sensitivitySlider->value : 0.0f);
  Send("SensChanged", true);
}

void AnalyticsEvents::PauseMenuOpened() { Send("PauseMenuOpened", false); }

void AnalyticsEvents::PlayerDiedEvent(int level, bool isCity) {
  // City level 3 is sent as 3 + 14 = 17; LevelCompletedEvent overwrites the same key.
  values_.insert_or_assign("current_level", CampaignLevel(level, isCity));
  Send("PlayerKilled", true);
}

void AnalyticsEvents::LevelCompletedEvent(int level, bool isCity) {
  values_.insert_or_assign("current_level", CampaignLevel(level, isCity));
  Send("LevelCompleted", true);
}

}  // namespace vaultmire

using vaultmire::AnalyticsEvents;

VM_REGISTER_COMPONENT(AnalyticsEvents) {
  c.Field<&AnalyticsEvents::sensitivitySlider>("sensitivitySlider");
  c.Method<&AnalyticsEvents::ClickedRate>("ClickedRate");
  c.Method<&AnalyticsEvents::ClickedPlay>("ClickedPlay");
  c.Method<&AnalyticsEvents::ExitedSensMenu>("ExitedSensMenu");
  c.Method<&AnalyticsEvents::PauseMenuOpened>("PauseMenuOpened");
}
