/*
 * Fills the game-over panel whenever it is enabled. The enable handler reads the loss reason and
 * the end stats straight from the game manager, so both must be set before the panel is activated;
 * a later change shows only at the next enable. The labels are looked up by name below the panel,
 * and the registration at the end declares those same look-ups to the engine as optional.
 */
#include "game/core/GameOverReport.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Lookup.h"
#include "engine/ui/RichTextLabel.h"

namespace vaultmire {

namespace {

using vm::RichTextLabel;
constexpr vm::DescendantLookup<RichTextLabel> kReason{"Reason"};
constexpr vm::DescendantLookup<RichTextLabel> kTime{"timeN"};
constexpr vm::DescendantLookup<RichTextLabel> kKills{"killsN"};
constexpr vm::DescendantLookup<RichTextLabel> kShots{"shotsN"};
constexpr vm::DescendantLookup<RichTextLabel> kHeadshots{"headshotsN"};
constexpr vm::DescendantLookup<RichTextLabel> kAccuracy{"accuracyN"};

}  // namespace

// None leaves the switch and shares the fallback text with values outside the enum. With no
// default label, a compiler can warn when a new reason has no case.
std::string_view GameOverReport::Text(GameManager::LossReason reason) {
  switch (reason) {
    case GameManager::LossReason::PlayerDied: return "You died";
    case GameManager::LossReason::FriendDied: return "Your friend died";
    case GameManager::LossReason::TooManyEscaped: return "Too many escaped";
    case GameManager::LossReason::None: break;
  }
  return "Game over";
}

void GameOverReport::OnEnabled() {
  const GameManager* gm = GameManager::Instance();
  const vm::SceneObject& panel = object();
  if (RichTextLabel* reason = kReason.GetBelow<RichTextLabel>(panel))
    reason->SetText(Text(gm ? gm->lossReason : GameManager::LossReason::None));
  // Without a manager the reason label has already got its fallback text, and the stats labels
  // keep the text they had.
  if (!gm) return;
  const StatsLabels labels{kTime.GetBelow<RichTextLabel>(panel), kKills.GetBelow<RichTextLabel>(panel),
                           kShots.GetBelow<RichTextLabel>(panel), kHeadshots.GetBelow<RichTextLabel>(panel),
                           kAccuracy.GetBelow<RichTextLabel>(panel)};
  FillStatsLabels(labels, gm->endStats);
}

}  // namespace vaultmire

using vaultmire::GameOverReport;

VM_REGISTER_COMPONENT(GameOverReport) {
  using vm::Need;
  c.LooksUpChild(vaultmire::kReason, Need::Optional());
  c.LooksUpChild(vaultmire::kTime, Need::Optional());
  c.LooksUpChild(vaultmire::kKills, Need::Optional());
  c.LooksUpChild(vaultmire::kShots, Need::Optional());
  c.LooksUpChild(vaultmire::kHeadshots, Need::Optional());
  c.LooksUpChild(vaultmire::kAccuracy, Need::Optional());
}
