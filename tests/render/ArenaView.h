#pragma once
// The test arena (tests/data/game/arena.json) with its player and HUD, drawn offscreen at 1280x720
// before its first enemy comes: for captures of what the player sees.

#include <array>
#include <cstdlib>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/DataDir.h"
#include "engine/io/Settings.h"
#include "game/player/LookControl.h"
#include "game/player/PlayerGuns.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/core/GameEngine.h"
#include "tests/render/OffscreenFixture.h"

namespace vaultmire::test {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kCentre = 64;  // the side of the screen's central square

class ArenaView : public vm::render_test::OffscreenFixture {
 protected:
  void SetUp() override {
    vm::DataDir::SetRoot(data_.path().string());
    vm::Settings::OpenDefault();
    StartCapture(kWidth, kHeight);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(engine_.scenes().LoadSceneNow(VAULTMIRE_TEST_DATA "/game/arena.json").ok());
    Steps(2);
    vm::SceneObject* player = engine_.scene().Find("Player");
    ASSERT_NE(player, nullptr);
    guns_ = player->GetComponent<vaultmire::PlayerGuns>();
    look_ = player->GetComponent<vaultmire::LookControl>();
    ASSERT_NE(guns_, nullptr);
    ASSERT_NE(look_, nullptr);
  }
  void TearDown() override {
    vm::Settings::Close();
    vm::DataDir::ResetForTests();
    OffscreenFixture::TearDown();
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) engine_.Step(1.0 / 60);
  }
  // Out, raised and settled, with the view tipped up into the empty sky.
  void TakeOut(vaultmire::GunType g) {
    for (std::size_t i = 0; guns_->_gun != g && i < guns_->carriedGuns.size(); ++i) guns_->SwitchGuns();
    ASSERT_EQ(guns_->_gun, g);
    look_->PlayerRotation(0, 35);
    Steps(45);
  }
  // Fires once and steps until the muzzle has lit (a streaming flash may take a frame or two).
  void FireUntilLit(vaultmire::GunType g) {
    guns_->SetButton(true);
    const vm::Ref<vm::ParticleSystem>& muzzle = guns_->StateOf(g).muzzle;
    for (int i = 0; i < 4 && !(muzzle && muzzle->particleCount() > 0); ++i) Steps(1);
    guns_->SetButton(false);
    ASSERT_TRUE(muzzle && muzzle->particleCount() > 0) << "the muzzle did not flash";
  }
  vm::render::CapturedImage Capture() { return capture_->Capture(engine_); }

  vm::io_test::TempFolder data_;
  vaultmire::test::GameEngine engine_;
  vaultmire::PlayerGuns* guns_ = nullptr;
  vaultmire::LookControl* look_ = nullptr;
};

inline bool Differs(const std::array<int, 4>& a, const std::array<int, 4>& b, int tolerance) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return true;
  return false;
}

}  // namespace vaultmire::test
