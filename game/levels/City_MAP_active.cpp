/*
 * Compares the saved Forest count with the required number on each enabling, and on success hides
 * lockki, makes the button usable and sets flashMap on the first child's animator.
 */
#include "game/levels/City_MAP_active.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Settings.h"
#include "engine/ui/Button.h"

namespace vaultmire {

bool City_MAP_active::CityMapOpen() {
  // A missing key means locked; a count equal to the limit already opens.
  return vm::Settings::HasKey(kForestKey) && vm::Settings::GetInt(kForestKey) >= kForestLevelsToOpen;
}

void City_MAP_active::OnEnabled() {
  if (CityMapOpen()) Unlock();
}

void City_MAP_active::Unlock() {
  if (lockki) lockki->SetActive(false);
  if (auto* button = GetComponent<vm::Button>()) button->interactable = true;
  if (object().childCount() == 0) return;
  if (auto* animator = object().childObject(0).GetComponent<vm::Animator>()) animator->SetBool("flashMap", true);
}

}  // namespace vaultmire

using vaultmire::City_MAP_active;

VM_REGISTER_COMPONENT(City_MAP_active) { c.Field<&City_MAP_active::lockki>("lockki"); }
