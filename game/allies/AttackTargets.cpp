/*
 * Keeps the count of civilian lives and hides at most one life icon per hit, walking down the row
 * from i. Civilians report their deaths through Instance and InjectDamage, and take themselves out
 * of the public targets list.
 */
#include "game/allies/AttackTargets.h"

#include "engine/core/CachedComponent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/io/Log.h"

namespace vaultmire {

AttackTargets* AttackTargets::Instance() {
  return vm::FindCachedComponent<AttackTargets>(vm::Engine::Current(), true);
}

// With the default 3 lives and i at 1, hits of 1 hide lives[1], then lives[0]; the third only
// lowers the count.
void AttackTargets::InjectDamage(int dama) {
  if (civilianLives <= 0) return;
  civilianLives -= dama;
  // The row may hold fewer icons than injuries: past its start there is nothing left to hide.
  if (i < 0) return;
  if (i < static_cast<int>(lives.size()) && lives[static_cast<std::size_t>(i)])
    lives[static_cast<std::size_t>(i)]->SetActive(false);
  --i;
}

void AttackTargets::Deactivate() {
  if (lives.empty() || !lives.front()) return;
  vm::Log::Info(lives.front()->name());
  lives.front()->SetActive(false);
}

}  // namespace vaultmire

using vaultmire::AttackTargets;

VM_REGISTER_COMPONENT(AttackTargets) {
  c.Field<&AttackTargets::targets>("targets");
  c.Field<&AttackTargets::civilianLives>("civilianLives");
  c.Field<&AttackTargets::lives>("lives");
  c.Field<&AttackTargets::i>("i");
  c.Method<&AttackTargets::InjectDamage>("InjectDamage");
  c.Method<&AttackTargets::Deactivate>("Deactivate");
}
