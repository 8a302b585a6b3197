#pragma once
// LevelButton: one numbered button of a map's level grid. The scene gives it the locked look (not
// interactable, no number); on its first frame the stored progress of its map opens it when the
// level before it has been completed, and sets "flash" on its first child's animator when it is
// the next level to play. A level whose scene the game does not have yet stays shut and says so.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace vaultmire {

class LevelButton : public vm::Component {
 public:
  static constexpr const char* kComingSoon = "soon";

  int levelNumber = 1;    // on its map, from 1
  bool isCity = false;    // a City level (else Forest)
  std::string openSprite;          // the open button's image under content/textures/; empty: keep the image
  vm::Color openColor = vm::Color::white;  // the open button's image colour
  vm::Ref<vm::SceneObject> lockIcon;       // part of the locked look, hidden once open

  // From the map's progress ("levels completed" absent: -1).
  static bool IsOpen(int levelNumber, int completed) { return completed >= levelNumber - 1; }
  static bool IsNext(int levelNumber, int completed) { return levelNumber == completed + 1; }
  // The campaign scene this button starts, or empty past the map's list.
  std::string SceneName() const;

 protected:
  void OnFirstFrame() override;

 private:
  void ShowOpen(bool sceneExists);
  void SetFlash();
};

}  // namespace vaultmire
