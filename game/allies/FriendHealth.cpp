#include "game/allies/FriendHealth.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/allies/ArmedCompanion.h"
#include "game/allies/AttackTargets.h"
#include "game/core/ButtonsHandler.h"
#include "game/core/GameManager.h"
#include "game/hud/Radar.h"
#include "game/levels/LevelController.h"

namespace vaultmire {

namespace {

constexpr vm::SceneLookup<LevelController> kLevelScript{"Game Manager"};
// The filled image inside the health panel the friend takes.
constexpr vm::ChildLookup<vm::Image> kHealthBar{"Bar"};

}  // namespace

void FriendHealth::OnFirstFrame() {
  health = maxHealth;
  anim = object().GetComponentInChildren<vm::Animator>();
  CallLater<&FriendHealth::StartTracking>(0.5f);
  TakeHealthPanel();
  asource = object().GetComponentInChildren<vm::AudioSource>();
  if (vm::SceneObject* manager = kLevelScript.Find(object().scene())) lvlController = manager->GetComponent<LevelController>();
}

void FriendHealth::TakeHealthPanel() {
  ButtonsHandler* buttons = ButtonsHandler::Instance();
  if (!buttons) return;
  healthGO = hurts.size() == 1 ? buttons->healthGirl : buttons->healthGuy;
  if (!healthGO) return;
  healthGO->SetActive(true);
  healthBar = kHealthBar.GetBelow<vm::Image>(*healthGO);
  UpdateBar();
}

// The one place a friend registers with the radar; its dot stays until the friend is destroyed.
void FriendHealth::StartTracking() {
  if (Radar* radar = Radar::Instance()) radar->TrackCivilians(object());
}

void FriendHealth::Damage(int damage) {
  // Several blows can land in the frame of the killing one, before the object is gone.
  if (dead_) return;
  health -= static_cast<float>(std::max(damage, 0));  // no healing through a negative hit
  UpdateBar();
  vm::Trace::Write("friendHit", {{"friend", object().name()}, {"damage", damage}, {"health", health}});
  if (health <= 0) {
    Die();
    return;
  }
  SetHit();
  PlayHurt();
}

void FriendHealth::UpdateBar() {
  // The image clamps the fill to 0..1, so an emptied health shows an empty bar.
  if (healthBar) healthBar->SetFillAmount(health / maxHealth);
}

void FriendHealth::SetHit() {
  if (vm::Time::time() <= lastHitTime) return;
  if (anim) anim->SetTrigger("hit");
  lastHitTime = vm::Time::time() + hitDelay;
}

void FriendHealth::PlayHurt() {
  if (vm::Time::time() <= lastHurttime || !asource || hurts.empty()) return;
  asource->PlayOneShot(hurts[static_cast<std::size_t>(vm::Random::Range(0, static_cast<int>(hurts.size())))]);
  lastHurttime = vm::Time::time() + hurtDelay;
}

void FriendHealth::Die() {
  dead_ = true;
  vm::Trace::Write("friendDied", {{"friend", object().name()}});
  if (lvlController) lvlController->ShowBanner("Friend died");
  if (GameManager* gm = GameManager::Instance()) gm->CallLater("GameOver", kGameOverDelay);
  if (anim) anim->SetTrigger("die");
  LeaveTargets();
  if (waypoint) waypoint->transform().SetParent(nullptr);
  ReleaseArmedPart();
  object().scene().Destroy(object());
}

void FriendHealth::LeaveTargets() {
  AttackTargets* civilians = AttackTargets::Instance();
  if (!civilians) return;
  std::erase_if(civilians->targets, [this](const vm::Ref<vm::SceneObject>& t) { return t == &object(); });
}

void FriendHealth::ReleaseArmedPart() {
  if (object().childCount() == 0) return;
  vm::SceneObject& armed = object().childObject(0);
  armed.transform().SetParent(nullptr);
  // The gun falls silent at once; the part itself stays to play the death, then goes.
  if (auto* gun = armed.GetComponent<ArmedCompanion>()) gun->StandDown();
  object().scene().Destroy(armed, kArmedPartLinger);
}

}  // namespace vaultmire

using vaultmire::FriendHealth;

VM_REGISTER_COMPONENT(FriendHealth) {
  using vaultmire::ButtonsHandler;
  using vm::Need;
  c.LooksUp(vaultmire::kLevelScript, Need::Required());
  // A friend with one hurt clip takes the girl's panel, any other the guy's.
  c.LooksUpUnder<&ButtonsHandler::healthGuy>(vaultmire::kHealthBar, Need::Required());
  c.LooksUpUnder<&ButtonsHandler::healthGirl>(vaultmire::kHealthBar, Need::Required());
  c.Field<&FriendHealth::maxHealth>("maxHealth");
  c.Field<&FriendHealth::health>("health");
  c.Field<&FriendHealth::waypoint>("waypoint");
  c.Field<&FriendHealth::hitDelay>("hitDelay");
  c.Field<&FriendHealth::hurtDelay>("hurtDelay");
  c.Field<&FriendHealth::hurts>("hurts");
  c.Method<&FriendHealth::Damage>("Damage");
  c.Method<&FriendHealth::SetHit>("SetHit");
  c.Method<&FriendHealth::StartTracking>("StartTracking");
}
