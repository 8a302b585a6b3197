/*
 * Keeps a count of civilians and a row of life icons behind one shared instance, looked up on
 * demand. A hit that finds civils above zero lowers it and hides at most one icon, stepping i down
 * the row.
 */
#include "game/allies/CivilianMngr.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"

namespace vaultmire {

vm::Ref<CivilianMngr> CivilianMngr::instance;

CivilianMngr* CivilianMngr::Instance() {
  if (!instance) instance = vm::Engine::Current().scene().FindComponent<CivilianMngr>(true);
  return instance.Get();
}

void CivilianMngr::InjectDamage(int dama) {
  if (civils <= 0) return;
  // A large hit can go below zero: 1 less 3 leaves -2, and the check above then ignores later
  // hits.
  civils -= dama;
  // The row may hold fewer icons than injuries: past its start there is nothing left to hide.
  if (i < 0) return;
  if (i < static_cast<int>(lives.size()) && lives[static_cast<std::size_t>(i)])
    lives[static_cast<std::size_t>(i)]->SetActive(false);
  --i;
}

void CivilianMngr::Deactivate() {
  if (lives.empty() || !lives.front()) return;
  vm::Log::Info(lives.front()->name());
  lives.front()->SetActive(false);
}

}  // namespace vaultmire

using vaultmire::CivilianMngr;

VM_REGISTER_COMPONENT(CivilianMngr) {
  c.Field<&CivilianMngr::_targets>("_targets");
  c.Field<&CivilianMngr::civils>("civils");
  c.Field<&CivilianMngr::lives>("lives");
  c.Field<&CivilianMngr::i>("i");
  c.Method<&CivilianMngr::InjectDamage>("InjectDamage");
  c.Method<&CivilianMngr::Deactivate>("Deactivate");
}
