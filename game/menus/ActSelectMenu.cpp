/*
 * Swaps a main panel and a play panel, and uncovers the acts the player has reached. The first
 * frame finds both panels, removes the markers of reached acts and hides the play panel; the click
 * handlers then work on the panels found there. Markers are checked that once, so progress stored
 * later does not show until the menu is loaded again.
 */
#include "game/menus/ActSelectMenu.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Lookup.h"
#include "engine/core/Scene.h"
#include "engine/io/Application.h"
#include "game/menus/ProgressKeeper.h"

namespace vaultmire {
namespace {

constexpr vm::SceneLookup<> kPlayMenu{"PlayMenu"};
constexpr vm::SceneLookup<> kMainMenu{"MainMenu"};
constexpr vm::TagLookup<> kLocked{"locked"};

}  // namespace

void ActSelectMenu::OnFirstFrame() {
  vm::Scene& scene = object().scene();
  playMenu = kPlayMenu.Find(scene);
  mainMenu = kMainMenu.Find(scene);
  // Without a keeper in the run nothing was ever saved: the first act.
  ProgressKeeper* keeper = ProgressKeeper::keeper();
  const std::string currentAct = keeper ? keeper->Load() : std::string("1");
  for (vm::SceneObject* marker : kLocked.All(scene)) {
    const vm::SceneObject* parent = marker->parentObject();
    // The marker's parent carries the act's name, and names are compared as text, so they must
    // sort in order of play. With "1" stored, act "1" is uncovered and "Level1Act2" stays locked,
    // because digits sort before letters.
    if (parent && ActReached(parent->name(), currentAct)) scene.Destroy(*marker);
  }
  if (playMenu) playMenu->SetActive(false);
}

void ActSelectMenu::OnPlayMenuClick() {
  if (mainMenu) mainMenu->SetActive(false);
  if (playMenu) playMenu->SetActive(true);
}

void ActSelectMenu::OnBackBtnClick() {
  if (playMenu) playMenu->SetActive(false);
  if (mainMenu) mainMenu->SetActive(true);
}

void ActSelectMenu::OnPlayBtnClick() {}

void ActSelectMenu::OnExitGame() { vm::Application::Quit(); }

}  // namespace vaultmire

using vaultmire::ActSelectMenu;

VM_REGISTER_COMPONENT(ActSelectMenu) {
  using vm::Need;
  c.LooksUp(vaultmire::kPlayMenu, Need::Optional());
  c.LooksUp(vaultmire::kMainMenu, Need::Optional());
  c.LooksUpTagged(vaultmire::kLocked, Need::Optional());
  c.Method<&ActSelectMenu::OnPlayMenuClick>("OnPlayMenuClick");
  c.Method<&ActSelectMenu::OnBackBtnClick>("OnBackBtnClick");
  c.Method<&ActSelectMenu::OnPlayBtnClick>("OnPlayBtnClick");
  c.Method<&ActSelectMenu::OnExitGame>("OnExitGame");
}
