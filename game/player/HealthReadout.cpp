#include "game/player/HealthReadout.h"

#include <charconv>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/TextLabel.h"
#include "game/player/PlayerHealth.h"

namespace vaultmire {

namespace {

constexpr vm::SceneLookup<PlayerHealth> kPlayer{"Player"};

}  // namespace

void HealthReadout::OnFirstFrame() {
  if (vm::SceneObject* player = kPlayer.Find(object().scene())) health_ = player->GetComponent<PlayerHealth>();
  label_ = GetComponent<vm::TextLabel>();
  OnLateFrame();
}

void HealthReadout::OnLateFrame() {
  // A dead player's object is gone: the label keeps its last figure, which by then reads 0.
  if (!health_ || !label_) return;
  const float h = health_->health;
  const int value = h > 0 ? static_cast<int>(std::ceil(h)) : 0;  // a scratch of 0.4 left still reads 1
  if (value == shown_) return;
  shown_ = value;
  char digits[16];
  label_->SetText(std::string_view(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits)));
}

}  // namespace vaultmire

using vaultmire::HealthReadout;

VM_REGISTER_COMPONENT(HealthReadout) { c.LooksUp(vaultmire::kPlayer, vm::Need::Optional()); }
