/*
 * Passes what the on-screen controls ask for to the player's guns, scope and look control, or to
 * the game manager for pausing, leaving and changing levels. The player's components are held in
 * references filled by one tag search, and a handler that finds its reference empty runs that
 * search again before giving up. Handlers with no one to serve return quietly, so the component
 * also works in a scene without a player. The registration at the end publishes the panels and
 * handlers under text names.
 */
#include "game/core/ButtonsHandler.h"

#include "engine/core/CachedComponent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "game/core/GameManager.h"
#include "game/player/LookControl.h"
#include "game/player/PlayerGuns.h"
#include "game/player/SniperScope.h"

namespace vaultmire {

namespace {
// The player's parts, found again whenever one is gone; the menu has no player.
constexpr vm::TagLookup<> kPlayer{"Player"};
}  // namespace

ButtonsHandler* ButtonsHandler::Instance() {
  return vm::FindCachedComponent<ButtonsHandler>(vm::Engine::Current(), true);
}

void ButtonsHandler::OnCreated() { FindPlayer(); }

// Takes the first tagged object and fetches all three parts from it together. With nothing tagged
// it returns early and leaves the part references as they were. A player that lacks a part is
// searched again on each call that wants that part.
void ButtonsHandler::FindPlayer() {
  std::vector<vm::SceneObject*> tagged = kPlayer.All(object().scene());
  player = tagged.empty() ? nullptr : tagged.front();
  if (!player) return;
  ps = player->GetComponent<PlayerGuns>();
  scope = player->GetComponent<SniperScope>();
  rotatePad = player->GetComponent<LookControl>();
}

PlayerGuns* ButtonsHandler::Shoot() {
  if (!ps) FindPlayer();
  return ps.Get();
}

SniperScope* ButtonsHandler::Scope() {
  if (!scope) FindPlayer();
  return scope.Get();
}

void ButtonsHandler::PlayerRotation(float horizontal, float vertical) {
  // Tested twice, because the search itself may find no player.
  if (!rotatePad) FindPlayer();
  if (rotatePad) rotatePad->PlayerRotation(horizontal, vertical);
}

void ButtonsHandler::FireGun(bool setbutton) {
  if (PlayerGuns* s = Shoot()) s->SetButton(setbutton);
}

// One handler serves both ends of a press, so the caller must send true and later false for the
// gun to see the whole touch.
void ButtonsHandler::GrenadeToss(bool began) {
  PlayerGuns* s = Shoot();
  if (!s) return;
  if (began)
    s->OnTouchBegan();
  else
    s->OnTouchEnded();
}

void ButtonsHandler::Reload() {
  if (PlayerGuns* s = Shoot()) s->StartReload();
}

void ButtonsHandler::Aim() {
  if (PlayerGuns* s = Shoot()) s->ZoomGun();
}

void ButtonsHandler::SwitchGun() {
  if (PlayerGuns* s = Shoot()) s->SwitchGuns();
}

void ButtonsHandler::ScopeSliderMoved() {
  if (vaultmire::SniperScope* z = Scope()) z->zoomaa();
}

void ButtonsHandler::SensChanged() {
  if (vaultmire::SniperScope* z = Scope()) z->SensChanged();
}

void ButtonsHandler::SaveSens() {
  if (vaultmire::SniperScope* z = Scope()) z->SaveNewChange();
}

void ButtonsHandler::PauseMenu() {
  // The manager is asked for on each press rather than kept, so no pointer here can outlive it.
  if (GameManager* gm = GameManager::Instance()) gm->PauseGame();
}

void ButtonsHandler::Resume() {
  if (GameManager* gm = GameManager::Instance()) gm->ResumeGame();
}

void ButtonsHandler::Menu() {
  if (GameManager* gm = GameManager::Instance()) gm->MainMenu();
}

void ButtonsHandler::ExitGame() {
  if (GameManager* gm = GameManager::Instance()) gm->Exit();
}

void ButtonsHandler::Restart() {
  if (GameManager* gm = GameManager::Instance()) gm->RestartLevel();
}

void ButtonsHandler::NextLevel() {
  if (GameManager* gm = GameManager::Instance()) gm->NextLevel();
}

}  // namespace vaultmire

using vaultmire::ButtonsHandler;

VM_REGISTER_COMPONENT(ButtonsHandler) {
  c.LooksUpTagged(vaultmire::kPlayer, vm::Need::Optional());
  c.Field<&ButtonsHandler::pauseMenu>("pauseMenu");
  c.Field<&ButtonsHandler::loadingForest>("loadingForest");
  c.Field<&ButtonsHandler::loadingCity>("loadingCity");
  c.Field<&ButtonsHandler::sensitivityMenu>("sensitivityMenu");
  c.Field<&ButtonsHandler::gameOverMenu>("gameOverMenu");
  c.Field<&ButtonsHandler::completeMenu>("completeMenu");
  c.Field<&ButtonsHandler::healthGuy>("healthGuy");
  c.Field<&ButtonsHandler::healthGirl>("healthGirl");
  c.Field<&ButtonsHandler::sensitivitySlider>("sensitivitySlider");
  c.Method<&ButtonsHandler::FireGun>("FireGun");
  c.Method<&ButtonsHandler::GrenadeToss>("GrenadeToss");
  c.Method<&ButtonsHandler::Reload>("Reload");
  c.Method<&ButtonsHandler::Aim>("Aim");
  c.Method<&ButtonsHandler::SwitchGun>("SwitchGun");
  // Published as `Zoom`, not under its C++ name; a control bound by text depends on that spelling.
  c.Method<&ButtonsHandler::ScopeSliderMoved>("Zoom");
  c.Method<&ButtonsHandler::SensChanged>("SensChanged");
  c.Method<&ButtonsHandler::SaveSens>("SaveSens");
  c.Method<&ButtonsHandler::PauseMenu>("PauseMenu");
  c.Method<&ButtonsHandler::Resume>("Resume");
  c.Method<&ButtonsHandler::Menu>("Menu");
  c.Method<&ButtonsHandler::ExitGame>("ExitGame");
  c.Method<&ButtonsHandler::Restart>("Restart");
  c.Method<&ButtonsHandler::NextLevel>("NextLevel");
}
