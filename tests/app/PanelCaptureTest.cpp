// The captured mouse and the panels that want a pointer: a panel showing (or the look pad gone, as
// when the player dies) lets go of the mouse; play coming back through the panel's own button
// captures it again, so the view turns without another click.

#include <gtest/gtest.h>

#include "app/KeyboardMouseMapper.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerPanel.h"
#include "tests/app/HudFixture.h"

namespace {

using vaultmire::KeyboardMouseMapper;

// A full-screen panel with a close button at 600,400 (bottom-left, reference pixels y up).
struct PanelCloser {
  vm::SceneObject* panel = nullptr;
  void Close() { panel->SetActive(false); }
};

class PanelCapture : public apptest::HudFixture {
 protected:
  PanelCapture() {
    panel = &vmtest::AddRect(canvasComponent->object(), "Panel", vmtest::At(0, 0, 1280, 720));
    panel->AddComponent<vm::Image>();
    panel->AddComponent<vm::PointerPanel>();
    vm::Button* close = vmtest::AddRect(*panel, "Close", vmtest::At(600, 400, 80, 40)).AddComponent<vm::Button>();
    closer.panel = panel;
    close->clicked.Subscribe(vm::Event<>::Handler::Bind<&PanelCloser::Close>(closer));
    panel->SetActive(false);
    Play();
  }
  void Feed(const SDL_Event& e) { mapper.Handle(e, engine.scene()); }
  // A frame of the window: its events already fed, the mapper's own update, then the engine.
  void Play(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      mapper.Update(engine.scene());
      Frame();
    }
  }
  void Click(int x, int y) {  // window pixels, y down
    Feed(MouseButton(true, SDL_BUTTON_LEFT, x, y));
    Play();
    Feed(MouseButton(false, SDL_BUTTON_LEFT, x, y));
    Play();
  }
  void CaptureInPlayArea() { Click(300, 300); }
  vm::Vector2 LookAfterMotion() {
    const vm::Vector2 before = padMoves.total;
    Feed(MouseMotion(0, 0, 20, 0));
    Play();
    return padMoves.total - before;
  }

  KeyboardMouseMapper mapper;
  vm::SceneObject* panel = nullptr;
  PanelCloser closer;
};

TEST_F(PanelCapture, APanelReleasesTheMouseAndItsButtonCapturesItAgain) {
  CaptureInPlayArea();
  ASSERT_TRUE(mapper.captured());
  panel->SetActive(true);  // a pause, a game over: the game shows it
  Play(2);
  EXPECT_FALSE(mapper.captured()) << "the panel's buttons need the pointer";
  EXPECT_EQ(vm::Input::touchCount(), 0) << "no finger left on the look pad or the fire button";

  Click(640, 300);  // the close button: 600..680 across, 280..320 down the window
  EXPECT_FALSE(panel->activeSelf()) << "the released pointer clicked the panel's button";
  Play();
  EXPECT_TRUE(mapper.captured()) << "captured again without a second click";
  EXPECT_GT(LookAfterMotion().x, 0) << "and the mouse turns the view at once";
  EXPECT_EQ(clicks["FireRight"].count, 0) << "the click on the panel fired nothing";
}

TEST_F(PanelCapture, EscapeThenResumeCapturesAgainButTabStaysReleased) {
  struct Case {
    SDL_Keycode key;
    bool capturedAfterPanel;
  };
  for (const Case c : {Case{SDLK_ESCAPE, true}, Case{SDLK_TAB, false}}) {
    SCOPED_TRACE(c.key);
    CaptureInPlayArea();
    Feed(Key(true, c.key));
    Feed(Key(false, c.key));
    panel->SetActive(true);
    Play(3);
    EXPECT_FALSE(mapper.captured());
    Click(640, 300);
    Play();
    EXPECT_EQ(mapper.captured(), c.capturedAfterPanel);
    Feed(Key(true, SDLK_TAB));
    Feed(Key(false, SDLK_TAB));
    Play(3);
  }
}

TEST_F(PanelCapture, ALookPadGoneReleasesAndItsReturnCapturesAgain) {
  CaptureInPlayArea();
  ASSERT_TRUE(mapper.captured());
  pad->object().SetActive(false);  // the player died: the HUD is hidden
  Play(2);
  EXPECT_FALSE(mapper.captured());
  EXPECT_TRUE(mapper.recapturePending());
  Play(5);
  EXPECT_FALSE(mapper.captured()) << "nothing to capture for while no pad shows";
  pad->object().SetActive(true);  // the level restarted
  Play();
  EXPECT_TRUE(mapper.captured());
  EXPECT_GT(LookAfterMotion().x, 0);
}

}  // namespace
