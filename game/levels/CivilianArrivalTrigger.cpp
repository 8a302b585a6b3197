/*
 * Waits for a collider tagged Civilian, then has the level controller run its enemy management and
 * shuts itself down. The first frame finds the controller and hides the volume's mesh, which
 * leaves the collider working.
 */
#include "game/levels/CivilianArrivalTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render-model/MeshRenderer.h"
#include "game/core/GameManager.h"
#include "game/levels/LevelController.h"

namespace vaultmire {

void CivilianArrivalTrigger::OnFirstFrame() {
  // Where there is a GameManager, its controller replaces the one set in the scene.
  if (GameManager* gm = GameManager::Instance()) levelController = gm->GetComponent<LevelController>();
  if (auto* mesh = GetComponent<vm::MeshRenderer>()) mesh->SetEnabled(false);
}

void CivilianArrivalTrigger::OnTriggerEntered(vm::Collider& other) {
  if (fired_ || !other.object().CompareTag("Civilian")) return;
  // Once: entries already reported in this step still arrive after the collider is off.
  fired_ = true;
  if (levelController) levelController->TriggerManageEnemies();
  if (auto* volume = GetComponent<vm::Collider>()) volume->SetEnabled(false);
}

}  // namespace vaultmire

using vaultmire::CivilianArrivalTrigger;

VM_REGISTER_COMPONENT(CivilianArrivalTrigger) { c.Field<&CivilianArrivalTrigger::levelController>("levelController"); }
