// The keyboard's and the gamepad's focus: which buttons it can reach, where each direction takes it,
// and what Submit and Cancel click.

#include "engine/ui/UiFocus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerBlocker.h"
#include "tests/engine/ui/UiScene.h"

namespace {

using Direction = vm::UiFocus::Direction;
using vmtest::At;

// A 1280x720 navigable canvas with a row of three buttons, one below the middle, and a back button:
//
//   Back
//        Left   Middle   Right
//               Below
class UiFocusTest : public ::testing::Test {
 protected:
  // The frame at the end lets the engine process the new buttons before a test asks for the focus.
  // The members, listeners_ included, already exist when Add runs in this body.
  UiFocusTest() : screen_(1280, 720) {
    canvas_ = &vmtest::AddCanvas(engine, "Canvas");
    canvas_->GetComponent<vm::Canvas>()->keyboardNavigation = true;
    Add("Back", At(20, 620, 160, 80))->cancels = true;
    Add("Left", At(240, 400, 200, 80));
    Add("Middle", At(540, 400, 200, 80));
    Add("Right", At(840, 400, 200, 80));
    Add("Below", At(540, 250, 200, 80));
    engine.Step(1.0 / 60);
  }
  vm::Button* Add(const char* name, const vmtest::Placement& where) {
    vm::SceneObject& o = vmtest::AddRect(*canvas_, name, where);
    o.AddComponent<vm::Image>();
    auto* button = o.AddComponent<vm::Button>();
    // Each listener has its own heap allocation because the subscription refers to it by address;
    // stored by value, the listeners would move when the vector grows.
    listeners_.push_back(std::make_unique<Listener>(Listener{name, &clicks}));
    button->clicked.Subscribe(vm::Event<>::Handler::Bind<&Listener::On>(*listeners_.back()));
    return button;
  }
  struct Listener {
    std::string name;
    std::vector<std::string>* clicks;
    void On() { clicks->push_back(name); }
  };
  // Gives an empty string while nothing has the focus, so a failed check prints a name instead of
  // reading through null.
  std::string Focused() const { return focus().focused() ? focus().focused()->object().name() : ""; }
  // Looking up the module needs a non-const engine, which is why that member is mutable.
  vm::UiFocus& focus() const { return engine.GetOrCreateModule<vm::UiFocus>(); }
  // The name must be that of a direct child of the canvas that carries a Button.
  vm::Button& ButtonNamed(const char* name) { return *engine.scene().Find(std::string("Canvas/") + name)->GetComponent<vm::Button>(); }

  vmtest::ScopedScreen screen_;
  mutable vm::Engine engine;
  vm::SceneObject* canvas_ = nullptr;
  std::vector<std::string> clicks;
  std::vector<std::unique_ptr<Listener>> listeners_;
};

// While the focus is hidden, Submit uses up the key to show it and clicks nothing; the second
// Submit clicks. Back starts out focused because its top edge is at 700, against 480 for the row.
TEST_F(UiFocusTest, TheFirstKeyOnlyShowsTheFocusInReadingOrder) {
  EXPECT_FALSE(focus().shown());
  EXPECT_TRUE(focus().Submit());
  EXPECT_TRUE(focus().shown());
  EXPECT_EQ(Focused(), "Back") << "highest, then leftmost";
  EXPECT_TRUE(clicks.empty()) << "a stray key clicks nothing unseen";
  EXPECT_TRUE(focus().Submit());
  EXPECT_EQ(clicks, std::vector<std::string>{"Back"});
}

TEST_F(UiFocusTest, EachDirectionGoesToTheNearestButtonThatWay) {
  struct Case {
    const char* from;
    Direction direction;
    const char* to;
  };
  const Case cases[] = {
      {"Middle", Direction::Right, "Right"}, {"Middle", Direction::Left, "Left"},
      {"Middle", Direction::Down, "Below"},  {"Below", Direction::Up, "Middle"},
      {"Right", Direction::Right, "Right"},  // nothing further: it stays
      {"Left", Direction::Up, "Back"},       {"Back", Direction::Down, "Left"},
      {"Below", Direction::Left, "Left"},
  };
  // Focus() places the focus outright, so the Move after it already travels instead of only
  // showing it. Move returns true even when nothing lies further that way: the key still counts as
  // used. Diagonal neighbours qualify too: from Below, centred at (640, 290), Left leads to the
  // button centred at (340, 440).
  for (const Case& c : cases) {
    focus().Focus(ButtonNamed(c.from));
    EXPECT_TRUE(focus().Move(c.direction));
    EXPECT_EQ(Focused(), c.to) << c.from << " " << static_cast<int>(c.direction);
  }
  EXPECT_TRUE(clicks.empty());
}

TEST_F(UiFocusTest, ShutCoveredAndHiddenButtonsArePassedBy) {
  ButtonNamed("Middle").interactable = false;
  // A panel over the right-hand button.
  vm::SceneObject& cover = vmtest::AddRect(*canvas_, "Cover", At(800, 380, 300, 120));
  // The cover spans x 800..1100 and y 380..500, all of Right's 840..1040 by 400..480.
  cover.AddComponent<vm::Image>();
  cover.AddComponent<vm::PointerBlocker>();
  engine.scene().Find("Canvas/Below")->SetActive(false);
  engine.Step(1.0 / 60);
  // Submit shows the focus on Back and Down takes it to Left, the starting point for the real
  // check.
  focus().Submit();
  focus().Move(Direction::Down);
  ASSERT_EQ(Focused(), "Left");
  EXPECT_TRUE(focus().Move(Direction::Right));
  EXPECT_EQ(Focused(), "Left") << "shut, covered and hidden buttons take no focus";
}

TEST_F(UiFocusTest, CancelClicksTheBackButtonAndAPanelChangeMovesTheFocus) {
  // Cancel needs no visible focus: it clicks the button marked cancels at once.
  EXPECT_TRUE(focus().Cancel());
  EXPECT_EQ(clicks, std::vector<std::string>{"Back"});
  focus().Submit();
  focus().Move(Direction::Down);
  ASSERT_EQ(Focused(), "Left");
  engine.scene().Find("Canvas/Left")->SetActive(false);
  engine.scene().Find("Canvas/Back")->SetActive(false);
  // The focus is checked after a frame, since its button has gone. Middle and Right remain in the
  // top row, and Middle is the one further left.
  engine.Step(1.0 / 60);
  EXPECT_EQ(Focused(), "Middle") << "the focus moves on while shown";
  EXPECT_FALSE(focus().Cancel()) << "no back button left: Esc is the game's";
}

TEST_F(UiFocusTest, APointerHidesTheFocusAndCanvasesWithoutNavigationTakeNoKeys) {
  focus().Submit();
  ASSERT_TRUE(focus().shown());
  // The mouse position plays no part; the button press alone hides the focus.
  engine.GetOrCreateModule<vm::InputSystem>().InjectMouseButton(0, true);
  engine.Step(1.0 / 60);
  EXPECT_FALSE(focus().shown());
  engine.GetOrCreateModule<vm::InputSystem>().InjectMouseButton(0, false);
  engine.Step(1.0 / 60);
  canvas_->GetComponent<vm::Canvas>()->keyboardNavigation = false;
  EXPECT_FALSE(focus().HasNavigation());
  // False tells the caller that the key was not used, so it stays available to the game.
  EXPECT_FALSE(focus().Move(Direction::Down));
  EXPECT_FALSE(focus().Submit());
  EXPECT_FALSE(focus().Cancel());
  EXPECT_TRUE(clicks.empty());
  // A button marked focusable takes it there all the same, alone.
  ButtonNamed("Right").focusable = true;
  // The first key again only shows the focus, on the one button it can reach. Left then finds
  // nothing, as the other buttons are not focusable, and Submit clicks.
  EXPECT_TRUE(focus().Move(Direction::Down));
  EXPECT_EQ(Focused(), "Right");
  EXPECT_TRUE(focus().Move(Direction::Left));
  EXPECT_EQ(Focused(), "Right");
  EXPECT_TRUE(focus().Submit());
  EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
}

}  // namespace
