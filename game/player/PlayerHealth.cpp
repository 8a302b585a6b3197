#include "game/player/PlayerHealth.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"

namespace vaultmire {

namespace {

vm::Scene& CurrentScene() { return vm::Engine::Current().scene(); }

// The health bar, the four edges a hit flashes, and the camera the death cry plays from; each is
// skipped when missing.
constexpr vm::SceneLookup<vm::Image> kHealthBar{"bar"};
constexpr vm::SceneLookup<> kBloodDown{"BloodyScreenPnlDown"};
constexpr vm::SceneLookup<> kBloodUp{"BloodyScreenPnlUp"};
constexpr vm::SceneLookup<> kBloodLeft{"BloodyScreenPnlLeft"};
constexpr vm::SceneLookup<> kBloodRight{"BloodyScreenPnlRight"};
constexpr vm::SceneLookup<vm::AudioSource> kMainCamera{"Main Camera"};

// Finds a panel while it is still active, then hides it until a hit shows it.
vm::Ref<vm::SceneObject> TakePanel(const vm::SceneLookup<>& lookup) {
  vm::SceneObject* panel = lookup.Find(CurrentScene());
  if (panel) panel->SetActive(false);
  return panel;
}

bool Showing(const vm::Ref<vm::SceneObject>& panel) { return panel && panel->activeSelf(); }

void Show(const vm::Ref<vm::SceneObject>& panel) {
  if (panel) panel->SetActive(true);
}

// An edge pair is keyed by its up or down panel: while that one shows, the pair is not shown again.
bool ShowPair(const vm::Ref<vm::SceneObject>& edge, const vm::Ref<vm::SceneObject>& side) {
  if (Showing(edge)) return false;
  Show(edge);
  Show(side);
  return true;
}

}  // namespace

void PlayerHealth::OnFirstFrame() {
  health = maxHealth;
  _transform = &transform();
  if (vm::SceneObject* barObject = kHealthBar.Find(CurrentScene())) bar = barObject->GetComponent<vm::Image>();
  bloodDown = TakePanel(kBloodDown);
  bloodUp = TakePanel(kBloodUp);
  bloodLeft = TakePanel(kBloodLeft);
  bloodRight = TakePanel(kBloodRight);
  UpdateBar();
}

void PlayerHealth::InjectDamage(vm::Vector3 enemy, int dama) {
  if (dead_) return;
  health -= static_cast<float>(std::max(dama, 0));  // no healing through a negative hit
  UpdateBar();
  point = (_transform ? *_transform : transform()).InverseTransformPoint(enemy);
  ShowBlood();
  vm::Trace::Write("playerHit", {{"damage", dama}, {"health", health}});
  if (health <= 0) Die();
}

void PlayerHealth::UpdateBar() {
  // The image clamps the fill to 0..1; a maxHealth of 0 gives -inf or NaN, both shown empty.
  if (bar) bar->SetFillAmount(health / maxHealth);
}

void PlayerHealth::ShowBlood() {
  // An attacker exactly ahead, behind or beside the player shows nothing.
  if (point.x == 0) return;
  const vm::Ref<vm::SceneObject>& side = point.x < 0 ? bloodLeft : bloodRight;
  if (point.z > 0)
    ShowPair(bloodUp, side);
  else if (point.z < 0)
    ShowPair(bloodDown, side);
}

void PlayerHealth::Die() {
  dead_ = true;
  vm::Trace::Write("playerDied");
  vm::SceneObject* camera = kMainCamera.Find(CurrentScene());
  vm::AudioSource* source = camera ? camera->GetComponent<vm::AudioSource>() : nullptr;
  if (source && !deaths.empty())
    source->PlayOneShot(deaths[static_cast<std::size_t>(vm::Random::Range(0, static_cast<int>(deaths.size())))]);
  if (GameManager* gm = GameManager::Instance()) gm->CallLater("GameOver", 0.0f);
}

}  // namespace vaultmire

using vaultmire::PlayerHealth;

VM_REGISTER_COMPONENT(PlayerHealth) {
  using vm::Need;
  c.LooksUp(vaultmire::kHealthBar, Need::Optional());
  c.LooksUp(vaultmire::kBloodDown, Need::Optional());
  c.LooksUp(vaultmire::kBloodUp, Need::Optional());
  c.LooksUp(vaultmire::kBloodLeft, Need::Optional());
  c.LooksUp(vaultmire::kBloodRight, Need::Optional());
  c.LooksUp(vaultmire::kMainCamera, Need::Optional());
  c.Field<&PlayerHealth::maxHealth>("maxHealth");
  c.Field<&PlayerHealth::health>("health");
  c.Field<&PlayerHealth::deaths>("deaths");
  c.Field<&PlayerHealth::bar>("bar");
  c.Field<&PlayerHealth::bloodDown>("bloodDown");
  c.Field<&PlayerHealth::bloodUp>("bloodUp");
  c.Field<&PlayerHealth::bloodLeft>("bloodLeft");
  c.Field<&PlayerHealth::bloodRight>("bloodRight");
}
