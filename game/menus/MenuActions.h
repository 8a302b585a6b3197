#pragma once
// MenuActions: the menu's panel changes. Each action plays the click sound at once and makes its
// change `delay` seconds later by a delayed call by name, so the click is heard first. The panels
// are stacked so that hiding one reveals the next: main over map, map over the City levels, the
// City levels over the Forest levels. The City map stays shut until more than nine Forest levels
// are completed; choosing it then plays the lock's animation and shows a hint instead.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vm {
class Animation;
class AudioSource;
}  // namespace vm

namespace vaultmire {

class MenuActions : public vm::Component {
 public:
  static constexpr float kButtonsShowAfter = 2.0f;  // seconds before Play, Rate and Exit appear

  vm::Ref<vm::SceneObject> main;          // Play, Rate, Exit
  vm::Ref<vm::SceneObject> map;           // Forest, City
  vm::Ref<vm::SceneObject> cityLevels;    // the City level grid
  vm::Ref<vm::SceneObject> forestLevels;  // the Forest level grid
  vm::Ref<vm::SceneObject> play;          // hidden until kButtonsShowAfter
  vm::Ref<vm::SceneObject> rate;
  vm::Ref<vm::SceneObject> exit;
  vm::Ref<vm::SceneObject> practice;      // the practice arena's button, shown with them
  float delay = 0.2f;                     // seconds between a click and its panel change
  vm::Ref<vm::AudioSource> clickSound;    // plays its clip on every click
  vm::Ref<vm::SceneObject> cityLock;      // the lock drawn over the City map button
  vm::Ref<vm::SceneObject> lockedHint;    // shown when the locked City map is chosen; may hide itself
  bool isCityOpen = true;                 // a scene may start it shut; more than nine Forest wins open it
  vm::Ref<vm::Animation> lockAnimation;   // its own, played when the locked City map is chosen

  void Play();
  void SelectForest();
  void SelectCity();
  void MapBack();
  void CityBack();
  void ForestBack();

  // The delayed effects, by name.
  void StartPlay();
  void StartSelectForest();
  void StartSelectCity();
  void StartMapBack();
  void StartCityBack();
  void StartForestBack();
  void MainDelay();

 protected:
  void OnFirstFrame() override;

 private:
  void Click();
};

}  // namespace vaultmire
