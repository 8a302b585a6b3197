/*
 * Moves the player between the menu's panels. Each button handler plays the click and books its
 * Start method after a delay, and that method does the switching. Going forward hides the panel in
 * front and going back shows it again, so the panel to be revealed must already be active: nothing
 * here turns on the map when main is hidden, and forestLevels is never switched.
 */
#include "game/menus/MenuActions.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Trace.h"
#include "game/levels/CityMapLock.h"

namespace vaultmire {
namespace {

void SetActive(const vm::Ref<vm::SceneObject>& object, bool active) {
  // Panels and buttons not linked in the scene are skipped, so a menu may carry just some of them.
  if (object) object->SetActive(active);
}

}  // namespace

void MenuActions::OnFirstFrame() {
  lockAnimation = GetComponent<vm::Animation>();
  if (CityMapLock::CityMapOpen()) {
    // Set to true here but never to false, so a scene that already has the field on keeps the city
    // open.
    isCityOpen = true;
    SetActive(cityLock, false);
  }
  // The main buttons are turned on by MainDelay, after this wait.
  CallLater<&MenuActions::MainDelay>(kButtonsShowAfter);
}

void MenuActions::MainDelay() {
  SetActive(play, true);
  SetActive(rate, true);
  SetActive(exit, true);
  SetActive(practice, true);
  vm::Trace::Write("menu", {{"action", "mainButtonsShown"}});
}

void MenuActions::Click() {
  if (clickSound) clickSound->Play();
}

void MenuActions::Play() {
  Click();
  // The panel changes only after the delay, which leaves time between the click and the switch.
  CallLater<&MenuActions::StartPlay>(delay);
}

void MenuActions::SelectForest() {
  Click();
  CallLater<&MenuActions::StartSelectForest>(delay);
}

void MenuActions::SelectCity() {
  Click();
  // A locked city returns before StartSelectCity is booked, so the map stays up while the lock
  // animation and the hint answer the click.
  if (!isCityOpen) {
    if (lockAnimation) lockAnimation->Play();
    SetActive(lockedHint, true);
    vm::Trace::Write("menu", {{"action", "cityLocked"}});
    return;
  }
  CallLater<&MenuActions::StartSelectCity>(delay);
}

void MenuActions::MapBack() {
  Click();
  CallLater<&MenuActions::StartMapBack>(delay);
}

void MenuActions::CityBack() {
  Click();
  CallLater<&MenuActions::StartCityBack>(delay);
}

void MenuActions::ForestBack() {
  Click();
  CallLater<&MenuActions::StartForestBack>(delay);
}

void MenuActions::StartPlay() { SetActive(main, false); }

void MenuActions::StartSelectForest() {
  SetActive(map, false);
  // The city levels must go too, or they would stay active beside the forest ones; StartForestBack
  // turns both panels on again.
  SetActive(cityLevels, false);
}

void MenuActions::StartSelectCity() { SetActive(map, false); }

void MenuActions::StartMapBack() { SetActive(main, true); }

void MenuActions::StartCityBack() { SetActive(map, true); }

void MenuActions::StartForestBack() {
  SetActive(map, true);
  SetActive(cityLevels, true);
}

}  // namespace vaultmire

using vaultmire::MenuActions;

VM_REGISTER_COMPONENT(MenuActions) {
  c.Field<&MenuActions::main>("main");
  c.Field<&MenuActions::map>("map");
  c.Field<&MenuActions::cityLevels>("cityLevels");
  c.Field<&MenuActions::forestLevels>("forestLevels");
  c.Field<&MenuActions::play>("play");
  c.Field<&MenuActions::rate>("rate");
  c.Field<&MenuActions::exit>("exit");
  c.Field<&MenuActions::practice>("practice");
  c.Field<&MenuActions::delay>("delay");
  c.Field<&MenuActions::clickSound>("clickSound");
  c.Field<&MenuActions::cityLock>("cityLock");
  c.Field<&MenuActions::lockedHint>("lockedHint");
  c.Field<&MenuActions::isCityOpen>("isCityOpen");
  // The quoted names are what the registry knows, separate from the C++ names, so renaming a
  // method need not change its string.
  c.Method<&MenuActions::Play>("Play");
  c.Method<&MenuActions::SelectForest>("SelectForest");
  c.Method<&MenuActions::SelectCity>("SelectCity");
  c.Method<&MenuActions::MapBack>("MapBack");
  c.Method<&MenuActions::CityBack>("CityBack");
  c.Method<&MenuActions::ForestBack>("ForestBack");
  c.Method<&MenuActions::StartPlay>("StartPlay");
  c.Method<&MenuActions::StartSelectForest>("StartSelectForest");
  c.Method<&MenuActions::StartSelectCity>("StartSelectCity");
  c.Method<&MenuActions::StartMapBack>("StartMapBack");
  c.Method<&MenuActions::StartCityBack>("StartCityBack");
  c.Method<&MenuActions::StartForestBack>("StartForestBack");
  c.Method<&MenuActions::MainDelay>("MainDelay");
}
