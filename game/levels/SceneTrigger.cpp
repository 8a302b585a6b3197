/*
 * Passes the first arrival of an object tagged "Civilian" on to the controller found on the
 * GameManager's object, with the volume's own mesh hidden from the first frame.
 */
#include "game/levels/SceneTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render-model/MeshRenderer.h"
#include "game/core/GameManager.h"
#include "game/levels/LEVELCNTRL.h"

namespace vaultmire {

void SceneTrigger::OnFirstFrame() {
  if (GameManager* gm = GameManager::Instance()) cntrl = gm->GetComponent<LEVELCNTRL>();
  if (auto* mesh = GetComponent<vm::MeshRenderer>()) mesh->SetEnabled(false);
}

void SceneTrigger::OnTriggerEntered(vm::Collider& other) {
  // Other objects leave the collider on, so the trigger still waits for a civilian.
  if (!other.object().CompareTag("Civilian")) return;
  if (cntrl) cntrl->TriggerManageEnemies();
  // Once: the volume leaves the world with its collider.
  if (auto* volume = GetComponent<vm::Collider>()) volume->SetEnabled(false);
}

}  // namespace vaultmire

using vaultmire::SceneTrigger;

VM_REGISTER_COMPONENT(SceneTrigger) { c.Field<&SceneTrigger::cntrl>("cntrl"); }
