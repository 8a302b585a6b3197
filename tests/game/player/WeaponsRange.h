#pragma once
// The shipped player, HUD and pool on flat ground (tests/data/game/weapons_range.json), with two
// shootable bodies parked behind the player: "Target", a wide board, and "Pole", a thin upright.
// The test sets the player's guns and ammunition before the first frame (Start), then places the
// bodies relative to the camera, which looks along +Z.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Transform.h"
#include "engine/render-model/Camera.h"
#include "game/damage/BodyPartHealth.h"
#include "game/player/PlayerGuns.h"
#include "game/player/SniperScope.h"
#include "tests/game/core/LevelScene.h"

namespace vaultmire::test {

inline const std::filesystem::path kWeaponsRange =
    std::filesystem::path(VAULTMIRE_TEST_DATA) / "game" / "weapons_range.json";

// One range per case: tables of cases make a fresh one each.
struct WeaponsRange {
  WeaponsRange() : ps(*level.Find("Player")->GetComponent<PlayerGuns>()), zoom(*level.Find("Player")->GetComponent<SniperScope>()) {}

  // The first frame opens carriedGuns[0]; a few more let the capsule settle on the ground.
  void Start(std::vector<GunType> guns) {
    ps.carriedGuns = std::move(guns);
    level.Frames(10);
  }

  vm::Transform& Camera() const { return level.Find("Player/RecoilLayer/Main Camera")->transform(); }

  // A body's shootable face `distance` ahead of the camera, shifted by `offset`.
  BodyPartHealth& Place(const std::string& body, float distance, vm::Vector3 offset = {0, 0, 0}) {
    vm::SceneObject* o = level.Find(body);
    const float halfDepth = body == "Pole" ? 0.05f : 0.1f;
    o->transform().SetPosition(Camera().position() + vm::Vector3(0, 0, distance + halfDepth) + offset);
    level.Frames(3);  // a moved collider reaches the physics world at its next step
    return *o->GetComponent<BodyPartHealth>();
  }

  // Holds the fire control for `seconds`, then lets go.
  void Hold(float seconds) {
    ps.SetButton(true);
    level.Seconds(seconds);
    ps.SetButton(false);
  }

  int Played(const std::string& clip) {
    auto& backend = dynamic_cast<vm::SilentAudioBackend&>(level.engine.GetOrCreateModule<vm::AudioMixer>().backend());
    int n = 0;
    for (const vm::PlayedSound& s : backend.played()) n += s.clip == clip;
    return n;
  }

  float Fov() const { return vm::Camera::main()->fieldOfView; }

  LevelScene level{kWeaponsRange};
  PlayerGuns& ps;
  SniperScope& zoom;
};

class OnTheRange : public testing::Test, public WeaponsRange {};

}  // namespace vaultmire::test
