/*
 * Checks the saved Forest count each time the object is enabled and, if it is high enough, hides
 * the lock, makes the button usable and starts the flashing on the first child.
 */
#include "game/levels/CityMapLock.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Settings.h"
#include "engine/ui/Button.h"

namespace vaultmire {

bool CityMapLock::CityMapOpen() {
  // A save without the key counts as locked; 9 stays locked, 10 opens.
  return vm::Settings::HasKey(kForestKey) && vm::Settings::GetInt(kForestKey) >= kForestLevelsToOpen;
}

void CityMapLock::OnEnabled() {
  if (CityMapOpen()) Unlock();
}

void CityMapLock::Unlock() {
  if (lockImage) lockImage->SetActive(false);
  if (auto* button = GetComponent<vm::Button>()) button->interactable = true;
  if (object().childCount() == 0) return;
  if (auto* animator = object().childObject(0).GetComponent<vm::Animator>()) animator->SetBool("flashMap", true);
}

}  // namespace vaultmire

using vaultmire::CityMapLock;

VM_REGISTER_COMPONENT(CityMapLock) { c.Field<&CityMapLock::lockImage>("lockImage"); }
