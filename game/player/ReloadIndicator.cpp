/*
 * Shows reload progress on the HUD by polling the guns' reloading flag in the late frame and
 * reacting only when it flips. A flip to on records the time and the gun; Show then switches the
 * label's colour and the ring. While the flag stays on, the ring's fill is the elapsed time over
 * that gun's reload length.
 */
#include "game/player/ReloadIndicator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "game/player/GunData.h"
#include "game/player/PlayerGuns.h"

namespace vaultmire {

namespace {

constexpr vm::SceneLookup<PlayerGuns> kPlayer{"Player"};
constexpr vm::SceneLookup<vm::RichTextLabel> kAmmoLabel{"ammotxt"};

}  // namespace

float ReloadIndicator::ReloadSeconds(GunType g) {
  const GunData& d = GunDataOf(g);
  return d.reloadPause + d.reloadLowered + d.reloadSettle;
}

void ReloadIndicator::OnFirstFrame() {
  const vm::Scene& scene = object().scene();
  if (vm::SceneObject* player = kPlayer.Find(scene)) guns_ = player->GetComponent<PlayerGuns>();
  if (vm::SceneObject* label = kAmmoLabel.Find(scene)) count_ = label->GetComponent<vm::RichTextLabel>();
  ring_ = GetComponent<vm::Image>();
  if (count_) countColour_ = count_->color;
  // Must follow the colour read above, since Show(false) writes countColour_ back to the label.
  Show(false);
}

void ReloadIndicator::OnLateFrame() {
  const bool reloading = guns_ && guns_->reloading;
  if (reloading != showing_) {
    if (reloading) {
      startedAt_ = vm::Time::time();
      // Kept from the start, so a change of _gun during the reload does not alter the ring's
      // length.
      gun_ = guns_->_gun;
    }
    Show(reloading);
  }
  if (showing_ && ring_) {
    const float seconds = ReloadSeconds(gun_);
    // Half a second into a 2 s reload fills 0.25; a gun with no reload time gets a full ring
    // instead of a division by zero.
    ring_->SetFillAmount(seconds > 0 ? (vm::Time::time() - startedAt_) / seconds : 1.0f);
  }
}

void ReloadIndicator::Show(bool reloading) {
  showing_ = reloading;
  if (count_) count_->color = reloading ? greyed : countColour_;
  if (ring_) {
    ring_->SetFillAmount(0);
    ring_->SetEnabled(reloading);
  }
}

}  // namespace vaultmire

using vaultmire::ReloadIndicator;

VM_REGISTER_COMPONENT(ReloadIndicator) {
  using vm::Need;
  c.LooksUp(vaultmire::kPlayer, Need::Optional());
  c.LooksUp(vaultmire::kAmmoLabel, Need::Optional());
  c.Field<&ReloadIndicator::greyed>("greyed");
}
