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
  const Ammo a = AmmoOf(_gun);
  if (a.clip && *a.clip < *a.size) StartRoutine<&PlayerGuns::Reload>();
}

// Aim mode is left for the reload but remembered as on until its end, where it is cleared.
void PlayerGuns::LeaveAimForReload() {
  if (!zoomOn) return;
  DesetZoom();
  zoomOn = true;
}

// Takes what the clip lacks, at most what the reserve holds.
void PlayerGuns::Refill(Gun g) {
  const Ammo a = AmmoOf(g);
  const int n = std::clamp(*a.size - *a.clip, 0, std::max(*a.reserve, 0));
  *a.reserve -= n;
  *a.clip += n;
  ShowAmmo(g);
}

vm::Routine PlayerGuns::Reload() {
  // One reload at a time, counted from the request: a second one within its first 0.1 s would
  // otherwise run a second sequence beside it.
  if (reloading || reloadRunning_) co_return;
  reloadRunning_ = true;
  co_await vm::WaitSeconds{kReloadLead};
  const Gun g = _gun;  // a switch during the wait reloads the new gun
  const Ammo a = AmmoOf(g);
  if (!a.clip || *a.reserve <= 0) {
    reloadRunning_ = false;
    co_return;
  }
  switch (g) {
    case Gun::shotGun:
      LeaveAimForReload();
      reloading = true;
      co_await vm::WaitSeconds{0.1f};
      Play(clips_.reloadShotgun);
      Trigger("hide");
      co_await vm::WaitSeconds{2.5f};
      Trigger("show");
      co_await vm::WaitSeconds{0.2f};
      break;
    case Gun::sniper:
      reloading = true;
      co_await vm::WaitSeconds{0.1f};
      Play(clips_.reload);
      if (zoomScrpt) zoomScrpt->SetSlider();
      Trigger("hide");
      co_await vm::WaitSeconds{2.0f};
      Trigger("show");
      break;
    case Gun::pistol:
      Play(clips_.reload);
      LeaveAimForReload();
      reloading = true;
      Trigger("hide");
      co_await vm::WaitSeconds{0.1f};
      co_await vm::WaitSeconds{2.0f};
      Trigger("show");
      break;
    default:  // ak47
      LeaveAimForReload();
      reloading = true;
      co_await vm::WaitSeconds{0.1f};
      Play(clips_.reload);
      Trigger("hide");
      co_await vm::WaitSeconds{2.0f};
      Trigger("show");
      break;
  }
  reloading = false;
  if (g != Gun::sniper) zoomOn = false;
  Refill(g);
  reloadRunning_ = false;
}

// ---- pickups ----------------------------------------------------------------------------------------

void PlayerGuns::Notice(const char* text) {
  if (ammorecTM) ammorecTM->SetText(text);
  if (ammorecText) ammorecText->SetActive(true);
}

void PlayerGuns::AmmoReceived(int t, int ammo) {
  Play(clips_.getAmmo);
  switch (t) {
    case 0:
      Notice("+Ammo");
      shotgunTotAmmo += 12;
      sniperTotAmmo += 12;
      ak47TotAmmo += 50;
      if (_gun == Gun::ak47 || _gun == Gun::sniper) {
        ReloadIfEmpty(_gun);
        ShowAmmo(_gun);
      } else if (_gun == Gun::shotGun) {
        ShowAmmo(_gun);
        ReloadIfEmpty(_gun);
      }
      break;
    case 1:
      Notice("+Grenade");
      ++grenadeAmmo;
      WriteInt(grenText.Get(), grenadeAmmo);
      if (grenBtn) grenBtn->interactable = true;
      break;
    case 2: AddWeapon(Gun::shotGun, ammo + 16); break;
    case 3: AddWeapon(Gun::ak47, ammo + 50); break;
    case 4: AddWeapon(Gun::sniper, ammo + 24); break;
    default: break;
  }
}

void PlayerGuns::AddWeapon(Gun g, int reserve) {
  if (switchGunsImg) switchGunsImg->interactable = true;
  carriedGuns.push_back(g);
  // A box's extra reserve may be set below zero; the reserve itself never is.
  *AmmoOf(g).reserve = std::max(reserve, 0);
  // The bound is read again each pass, as the index moves with every switch.
  for (int k = 0; k < static_cast<int>(carriedGuns.size()) - carriedGunIndex; ++k) SwitchGuns();
}

// ---- grenades ---------------------------------------------------------------------------------------

void PlayerGuns::SetGrens() {
  WriteInt(grenText.Get(), grenadeAmmo);
  if (grenadeAmmo == 0 && grenBtn) grenBtn->interactable = false;
}

void PlayerGuns::OnTouchBegan() {
  const float now = vm::Time::time();
  if (!(now > grenadeDelay) || reloading || grenadeAmmo <= 0) return;
  if (grenTimerObj) grenTimerObj->SetActive(true);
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
  if (grenTimerObj) grenTimerObj->SetActive(false);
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
  if (grenadeAmmo == 0 && grenBtn) grenBtn->interactable = false;
}

}  // namespace vaultmire
