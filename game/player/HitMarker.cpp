/*
 * Turns two running counters into fading marks. OnLateFrame compares each counter with the value
 * last seen and stamps the time of a change; Paint then works out both alphas afresh from those
 * stamps, so no fade state is carried between frames.
 */
#include "game/player/HitMarker.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/levels/LevelController.h"
#include "game/player/PlayerGuns.h"

namespace vaultmire {

namespace {

constexpr vm::SceneLookup<PlayerGuns> kPlayer{"Player"};
constexpr vm::SceneLookup<LevelController> kLevel{"Game Manager"};
constexpr vm::DescendantLookup<vm::Image> kKillImage{"KillMarker"};

}  // namespace

void HitMarker::OnFirstFrame() {
  const vm::Scene& scene = object().scene();
  if (vm::SceneObject* player = kPlayer.Find(scene)) guns_ = player->GetComponent<PlayerGuns>();
  if (vm::SceneObject* level = kLevel.Find(scene)) level_ = level->GetComponent<LevelController>();
  if (!hitImage) hitImage = GetComponent<vm::Image>();
  if (!killImage) killImage = kKillImage.GetBelow<vm::Image>(object());
  // Read before the first Paint, which overwrites the alpha; the fades scale this value.
  if (hitImage) baseHitAlpha_ = hitImage->color.a;
  if (killImage) baseKillAlpha_ = killImage->color.a;
  // Starting from the present counts keeps earlier hits and kills from flashing.
  hits_ = guns_ ? guns_->shotsHit : 0;
  kills_ = level_ ? level_->kills : 0;
  Paint();
}

float HitMarker::Fade(float since, float seconds) {
  // Written as a negated test so that a NaN duration also gives 0. With seconds 0.2 and since 0.05
  // the result is 0.75.
  if (!(seconds > 0) || since < 0 || since >= seconds) return 0;
  return 1 - since / seconds;
}

float HitMarker::hitShown() const { return Fade(vm::Time::time() - hitAt_, hitSeconds); }
float HitMarker::killShown() const { return Fade(vm::Time::time() - killAt_, killSeconds); }

void HitMarker::OnLateFrame() {
  const float now = vm::Time::time();
  // Several hits in one frame restart the flash once.
  if (guns_ && guns_->shotsHit != hits_) {
    hits_ = guns_->shotsHit;
    hitAt_ = now;
  }
  if (level_ && level_->kills != kills_) {
    // The count is taken over even when the kill falls outside the window, so a later hit cannot
    // claim it.
    kills_ = level_->kills;
    // Hits are handled first, so a shot that strikes and kills in the same frame gives a gap of 0.
    // With killWindow 0.3, a kill seen 0.25 s after the hit shows, one after 0.4 s does not.
    if (now - hitAt_ <= killWindow) killAt_ = now;
  }
  Paint();
}

void HitMarker::Paint() {
  if (hitImage) hitImage->color.a = baseHitAlpha_ * hitShown();
  if (killImage) killImage->color.a = baseKillAlpha_ * killShown();
}

}  // namespace vaultmire

using vaultmire::HitMarker;

VM_REGISTER_COMPONENT(HitMarker) {
  using vm::Need;
  c.LooksUp(vaultmire::kPlayer, Need::Optional());
  c.LooksUp(vaultmire::kLevel, Need::Optional());
  c.LooksUpChild(vaultmire::kKillImage, Need::Optional());
  c.Field<&HitMarker::hitSeconds>("hitSeconds");
  c.Field<&HitMarker::killSeconds>("killSeconds");
  c.Field<&HitMarker::killWindow>("killWindow");
}
