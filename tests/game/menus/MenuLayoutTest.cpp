// The menu's layout on a desktop window and on a wide high-density phone: on every panel the
// buttons a player can see lie fully on screen, none overlaps another, and each is at least 48
// points tall (a point being 1/160 inch, the size a thumb can hit).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Rect.h"
#include "tests/game/menus/MenuScene.h"

namespace {

bool Overlap(const vm::Rect& a, const vm::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class MenuLayout : public vaultmire::test::MenuScene {};

TEST_F(MenuLayout, ButtonsFitTheScreenApartAndThumbSized) {
  struct Screen {
    int width, height;
    float dpi;
  };
  const Screen screens[] = {{1280, 720, 96}, {2340, 1080, 400}, {1024, 768, 96}};  // the game plays in landscape
  const char* panels[] = {"Canvas/Main", "Canvas/Map", "Canvas/ForestLevels", "Canvas/CityLevels"};
  vm::Settings::SetInt("ForestLevelsCompleted", 10);  // every kind of button showing
  for (const Screen& s : screens) {
    vm::Application::SetScreen(s.width, s.height, s.dpi);
    OpenMenu();
    Seconds(2.5f);  // the main buttons are up
    const float pixelsPerPoint = s.dpi / 160;
    for (const char* panel : panels) {
      SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " " + panel);
      std::vector<std::pair<std::string, vm::Rect>> seen;
      for (vm::Button* b : Object(panel).GetComponentsInChildren<vm::Button>()) {
        if (!b->object().activeInHierarchy()) continue;
        seen.emplace_back(b->object().name(), vm::RectTransform::ScreenAreaOf(b->object()));
      }
      ASSERT_GE(seen.size(), 3u);
      for (std::size_t i = 0; i < seen.size(); ++i) {
        const auto& [name, r] = seen[i];
        EXPECT_GE(r.x, 0) << name;
        EXPECT_GE(r.y, 0) << name;
        EXPECT_LE(r.x + r.width, static_cast<float>(s.width)) << name;
        EXPECT_LE(r.y + r.height, static_cast<float>(s.height)) << name;
        EXPECT_GE(r.height / pixelsPerPoint, 48) << name;
        for (std::size_t j = i + 1; j < seen.size(); ++j) EXPECT_FALSE(Overlap(r, seen[j].second)) << name << " and " << seen[j].first;
      }
    }
  }
}

}  // namespace
