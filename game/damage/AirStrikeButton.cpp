/*
 * Shows, enables and spends the air strike reward. GiveRew reveals the button. Spawn and kill
 * reports then switch only its usable state, and a tap runs InstantiateBomber, which checks the
 * enemy list again before it spends the button. These paths share the level controller that
 * Level() finds and caches, and a missing controller counts as no live enemies.
 */
#include "game/damage/AirStrikeButton.h"

#include "engine/core/CachedComponent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Lookup.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/io/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/levels/LevelController.h"

namespace vaultmire {

namespace {

constexpr vm::SceneLookup<LevelController> kGameManager{"Game Manager"};
const vm::Quaternion kNoTurn{1, 0, 0, 0};

}  // namespace

// Gives null when no engine is running, so callers must check the result.
AirStrikeButton* AirStrikeButton::Instance() {
  vm::Engine* engine = vm::Engine::CurrentOrNull();
  return engine ? vm::FindCachedComponent<AirStrikeButton>(*engine) : nullptr;
}

void AirStrikeButton::OnFirstFrame() {
  // Called for its side effect: it fills levelController ahead of the first query.
  Level();
  if (!rewarded_) ShowImage(false);
}

LevelController* AirStrikeButton::Level() {
  // A failed lookup is not remembered as final: while the reference is empty, the next call
  // searches again.
  if (!levelController) levelController = kGameManager.Get<LevelController>(object().scene());
  return levelController.Get();
}

bool AirStrikeButton::EnemiesLive() {
  LevelController* level = Level();
  return level && !level->enemiesList.empty();
}

// The button goes with its picture: a hidden one made usable by a spawn must not catch taps.
void AirStrikeButton::ShowImage(bool shown) {
  if (auto* image = GetComponent<vm::Image>()) image->SetEnabled(shown);
  if (bombButton) bombButton->SetEnabled(shown);
}

void AirStrikeButton::SetUsable(bool usable) {
  if (bombButton) bombButton->interactable = usable;
}

// With no enemy alive at this moment the button appears but cannot be pressed; the next
// EnemySpawned makes it usable.
void AirStrikeButton::GiveRew() {
  rewarded_ = true;
  ShowImage(true);
  SetUsable(EnemiesLive());
  vm::Trace::Write("bomber", {{"phase", "rewarded"}, {"usable", EnemiesLive()}});
}

void AirStrikeButton::EnemySpawned() {
  // The spawn itself is proof of a live enemy, so this does not read the list and works even if
  // the newcomer is not in it yet.
  if (bombButton && !bombButton->interactable) SetUsable(true);
}

// Reads the list afresh, so the dead enemy must already be off it: if the last one were still
// listed, the button would stay usable.
void AirStrikeButton::EnemyKilled() { SetUsable(EnemiesLive()); }

void AirStrikeButton::InstantiateBomber() {
  if (!EnemiesLive()) {
    vm::Trace::Write("bomber", {{"phase", "refused"}});
    return;
  }
  object().SetActive(false);
  vm::Trace::Write("bomber", {{"phase", "called"}});
  // The pose hardly matters: Bomber places itself on its approach in its first frame.
  if (bomber) vm::CreateFrom(*bomber, {0, 0, 0}, kNoTurn);
}

}  // namespace vaultmire

using vaultmire::AirStrikeButton;

VM_REGISTER_COMPONENT(AirStrikeButton) {
  using vm::Need;
  // Optional, since Level() may return null and EnemiesLive() copes with that.
  c.LooksUp(vaultmire::kGameManager, Need::Optional());
  c.Field<&AirStrikeButton::bomber>("bomber");
  c.Field<&AirStrikeButton::bombButton>("bombButton");
  c.Method<&AirStrikeButton::GiveRew>("GiveRew");
  c.Method<&AirStrikeButton::EnemySpawned>("EnemySpawned");
  c.Method<&AirStrikeButton::EnemyKilled>("EnemyKilled");
  c.Method<&AirStrikeButton::InstantiateBomber>("InstantiateBomber");
}
