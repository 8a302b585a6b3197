// PlayerGuns's reload, pickups and the hold-and-release grenade throw.

#include <algorithm>
#include <charconv>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "game/player/PlayerGuns.h"

#include "engine/io/Trace.h"
#include "game/player/SniperScope.h"
#include "game/pools/LevelPool.h"

namespace vaultmire {

namespace {

constexpr float kReloadLead = 0.1f;
constexpr float kGrenadeRefusal = 1.5f;
constexpr float kTimerStep = 0.05f;
constexpr float kTimerFill = 0.029f;

void WriteInt(vm::RichTextLabel* label, int value) {
  if (!label) return;
  char buf[16];
  char* end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  label->SetText(std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

}  // namespace

// ---- reload -----------------------------------------------------------------------------------------

void PlayerGuns::StartReload() {
  if (IsGun(_gun) && StateOf(_gun).clip < StateOf(_gun).clipSize) StartRoutine<&PlayerGuns::Reload>();
}

// Aim mode is left for the reload but remembered as on until its end, where it is cleared.
void PlayerGuns::LeaveAimForReload() {
  if (!zoomOn) return;
  DesetZoom();
  zoomOn = true;
}

// Takes what the clip lacks, at most what the reserve holds.
void PlayerGuns::Refill(GunType g) {
  GunState& gun = StateOf(g);
  const int n = std::clamp(gun.clipSize - gun.clip, 0, std::max(gun.reserve, 0));
  gun.reserve -= n;
  gun.clip += n;
  ShowAmmo(g);
}

// The gun lowered out of view; a scoped gun's scope comes off.
void PlayerGuns::Lower(GunType g) {
  if (GunDataOf(g).scoped && sniperScope) sniperScope->SetSlider();
  Trigger("hide");
}

vm::Routine PlayerGuns::Reload() {
  // One reload at a time, counted from the request: a second one within its first 0.1 s would
  // otherwise run a second sequence beside it.
  if (reloading || reloadRunning_) co_return;
  reloadRunning_ = true;
  co_await vm::WaitSeconds{kReloadLead};
  const GunType g = _gun;  // a switch during the wait reloads the new gun
  if (!IsGun(g) || StateOf(g).reserve <= 0) {
    reloadRunning_ = false;
    co_return;
  }
  const GunData& d = GunDataOf(g);
  const GunState& gun = StateOf(g);
  if (d.lowersAtOnce) Play(gun.reloadClip);
  if (!d.scoped) LeaveAimForReload();  // a scoped gun has its scope taken off as it is lowered
  reloading = true;
  // The reload's own animation moments (the magazine's sounds) hang on this bool.
  if (gunAnimator) gunAnimator->SetBool(kReloadingFlag, true);
  if (d.lowersAtOnce) Lower(g);
  co_await vm::WaitSeconds{d.reloadPause};
  if (!d.lowersAtOnce) {
    Play(gun.reloadClip);
    Lower(g);
  }
  co_await vm::WaitSeconds{d.reloadLowered};
  Trigger("show");
  if (d.reloadSettle > 0) co_await vm::WaitSeconds{d.reloadSettle};
  reloading = false;
  if (gunAnimator) gunAnimator->SetBool(kReloadingFlag, false);
  if (!d.scoped) zoomOn = false;
  Refill(g);
  reloadRunning_ = false;
}

// ---- pickups ----------------------------------------------------------------------------------------

void PlayerGuns::Notice(const char* text) {
  if (ammoReceivedLabel) ammoReceivedLabel->SetText(text);
  if (ammoReceivedNotice) ammoReceivedNotice->SetActive(true);
}

void PlayerGuns::AmmoReceived(PickupKind kind, GunType gun, int ammo) {
  Play(clips_.getAmmo);
  if (kind == PickupKind::ammo) {
    Notice("+Ammo");
    for (const GunType g : kGunTypes) StateOf(g).reserve += GunDataOf(g).ammoBoxRounds;
    // The gun in hand shows its new reserve, and an empty clip takes from it at once.
    if (GunDataOf(_gun).ammoBoxRounds > 0) {
      ShowAmmo(_gun);
      ReloadIfEmpty(_gun);
    }
  } else if (kind == PickupKind::grenade) {
    Notice("+Grenade");
    ++grenadeAmmo;
    WriteInt(grenText.Get(), grenadeAmmo);
    if (grenadeButton) grenadeButton->interactable = true;
  } else if (kind == PickupKind::gun && IsGun(gun)) {
    AddWeapon(gun, ammo + GunDataOf(gun).pickupRounds);
  }
}

void PlayerGuns::AddWeapon(GunType g, int reserve) {
  if (switchGunButton) switchGunButton->interactable = true;
  carriedGuns.push_back(g);
  // A box's extra reserve may be set below zero; the reserve itself never is.
  StateOf(g).reserve = std::max(reserve, 0);
  // The bound is read again each pass, as the index moves with every switch.
  for (int k = 0; k < static_cast<int>(carriedGuns.size()) - carriedGunIndex; ++k) SwitchGuns();
}

// ---- grenades ---------------------------------------------------------------------------------------

void PlayerGuns::SetGrens() {
  WriteInt(grenText.Get(), grenadeAmmo);
  if (grenadeAmmo == 0 && grenadeButton) grenadeButton->interactable = false;
}

void PlayerGuns::OnTouchBegan() {
  const float now = vm::Time::time();
  if (!(now > grenadeDelay) || reloading || grenadeAmmo <= 0) return;
  if (grenadeTimerRing) grenadeTimerRing->SetActive(true);
  if (grenTimer) grenTimer->SetFillAmount(0);
  grenTimeCR = StartRoutine<&PlayerGuns::IncreaseTimer>();
  grenPressed = true;
  gLoadTime = now;
  Trigger("hide");
  grenadeDelay = now + kGrenadeRefusal;
  // The finger that holds the grenade may swipe the look pad beneath.
  if (grenImage) grenImage->raycastTarget = false;
}

vm::Routine PlayerGuns::IncreaseTimer() {
  while (true) {
    if (grenTimer) grenTimer->SetFillAmount(grenTimer->fillAmount + kTimerFill);
    co_await vm::WaitSeconds{kTimerStep};
  }
}

void PlayerGuns::OnTouchEnded() {
  if (!grenPressed) return;
  StopRoutine(grenTimeCR);
  grenTimeCR = {};
  if (grenadeTimerRing) grenadeTimerRing->SetActive(false);
  if (grenImage) grenImage->raycastTarget = true;
  --grenadeAmmo;
  WriteInt(grenText.Get(), grenadeAmmo);
  grenPressed = false;
  Trigger("show");
  gLoadTime = std::clamp(vm::Time::time() - gLoadTime, 0.25f, 2.0f);
  const vm::Transform& me = transform();
  LevelPool* pool = LevelPool::Instance();
  // With every pooled grenade still live, the throw is spent but nothing flies.
  vm::RigidBody* body = pool ? pool->GiveGrenade(me.position() + me.forward() * 0.5f) : nullptr;
  if (body) body->AddForce(gLoadTime * (gForce * me.forward() + 0.25f * (gForce * me.up())), vm::ForceMode::Impulse);
  vm::Trace::Write("grenade", {{"strength", gLoadTime}, {"left", grenadeAmmo}, {"flew", body != nullptr}});
  if (grenadeAmmo == 0 && grenadeButton) grenadeButton->interactable = false;
}

}  // namespace vaultmire
