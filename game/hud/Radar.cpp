/*
 * Lends a fixed stock of radar dots to the objects that ask for one. The three public requests
 * differ only in the set they draw from and all end in HandOut, which makes sure the dots are
 * collected and gives the target to the first free one. From then on the dot follows its target
 * and frees itself, so the radar keeps no record of who has which.
 */
#include "game/hud/Radar.h"

#include "engine/core/CachedComponent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Lookup.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/hud/RadarDot.h"

namespace vaultmire {

namespace {

constexpr vm::SceneLookup<> kPlayer{"Player"};
constexpr vm::TagLookup<RadarDot> kRedDots{"reddot"};
constexpr vm::TagLookup<RadarDot> kBlueDots{"bluedot"};
constexpr vm::TagLookup<RadarDot> kGunDots{"gundot"};

std::vector<vm::Ref<RadarDot>> DotsOf(const vm::TagLookup<RadarDot>& tag, const vm::Scene& scene) {
  std::vector<vm::Ref<RadarDot>> dots;
  // A tagged object without a RadarDot is left out.
  for (vm::SceneObject* o : tag.All(scene))
    if (RadarDot* dot = o->GetComponent<RadarDot>()) dots.emplace_back(dot);
  return dots;
}

}  // namespace

Radar* Radar::Instance() { return vm::FindCachedComponent<Radar>(vm::Engine::Current()); }

void Radar::OnFirstFrame() { CollectDots(); }

// Whoever asks first, the radar's first frame or a gun lying in the level on the same frame, finds
// the dots and parks them all; later asks keep what is handed out.
void Radar::CollectDots() {
  // Collecting again would send dots already in use back to their origin, and they would count as
  // free.
  if (collected_) return;
  collected_ = true;
  if (vm::SceneObject* p = kPlayer.Find(object().scene())) player = &p->transform();
  redDots = DotsOf(kRedDots, object().scene());
  blueDots = DotsOf(kBlueDots, object().scene());
  gunDots = DotsOf(kGunDots, object().scene());
  // Whether a dot is free is read from its position, so each must be parked before the first is
  // handed out.
  for (auto* kind : {&redDots, &blueDots, &gunDots})
    for (vm::Ref<RadarDot>& dot : *kind) dot->Initialize();
}

void Radar::GotNewEnemy(vm::SceneObject& newEnemy) { HandOut(redDots, newEnemy); }

void Radar::TrackCivilians(vm::SceneObject& t) { HandOut(blueDots, t); }

void Radar::TrackGun(vm::SceneObject& g) { HandOut(gunDots, g); }

void Radar::HandOut(std::vector<vm::Ref<RadarDot>>& dots, vm::SceneObject& target) {
  CollectDots();
  for (vm::Ref<RadarDot>& dot : dots) {
    // Nothing here checks whether the target already has a dot, so asking twice takes two.
    if (!dot || !dot->IsFree()) continue;
    dot->TargetAquired(target, radarDistanceSqr);
    return;
  }
}

}  // namespace vaultmire

using vaultmire::Radar;

VM_REGISTER_COMPONENT(Radar) {
  using vm::Need;
  c.LooksUp(vaultmire::kPlayer, Need::Required());
  c.LooksUpTagged(vaultmire::kRedDots, Need::Required());
  c.LooksUpTagged(vaultmire::kBlueDots, Need::Required());
  c.LooksUpTagged(vaultmire::kGunDots, Need::Required());
  // Squared: 2500 is a range of 50 metres. A dot gets the value when it is handed out, so a change
  // reaches later targets only.
  c.Field<&Radar::radarDistanceSqr>("radarDistanceSqr");
}
