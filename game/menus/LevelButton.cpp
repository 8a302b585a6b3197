#include "game/menus/LevelButton.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Settings.h"
#include "engine/render-model/TextureLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/GameManager.h"
#include "game/menus/SettingsKeys.h"

namespace vaultmire {

std::string LevelButton::SceneName() const {
  const GameManager* manager = GameManager::Instance();
  if (!manager) return {};
  const std::vector<std::string>& names = isCity ? manager->levelNamesCity : manager->levelNamesForest;
  if (levelNumber < 1 || levelNumber > static_cast<int>(names.size())) return {};
  return names[static_cast<std::size_t>(levelNumber - 1)];
}

void LevelButton::OnFirstFrame() {
  // A fresh map counts as none completed: its first level is open and the next to play, as the
  // scene shows it, and like any open level it stays shut while its scene is missing.
  // A value below 0 (a hand-edited file) counts as none.
  const int completed = std::max(0, vm::Settings::GetInt(SettingsKeys::LevelsCompleted(isCity), 0));
  if (IsNext(levelNumber, completed)) SetFlash();
  if (!IsOpen(levelNumber, completed)) return;
  const std::string scene = SceneName();
  ShowOpen(!scene.empty() && object().scene().engine().scenes().Resolve(scene).ok());
}

// Open: its image and its number; a level the game does not ship yet keeps its button shut.
void LevelButton::ShowOpen(bool sceneExists) {
  if (auto* image = GetComponent<vm::Image>()) {
    image->color = openColor;
    if (!openSprite.empty()) {
      auto loaded = object().scene().engine().GetOrCreateModule<vm::TextureLibrary>().LoadSprite(openSprite);
      if (loaded) image->sprite = *loaded;
    }
  }
  if (lockIcon) lockIcon->SetActive(false);
  if (auto* button = GetComponent<vm::Button>()) button->interactable = sceneExists;
  if (object().childCount() == 0) return;
  if (auto* label = object().childObject(0).GetComponent<vm::RichTextLabel>()) {
    std::string text = std::to_string(levelNumber);
    if (!sceneExists) text += std::string("\n<size=22>") + kComingSoon + "</size>";
    label->SetText(text);
  }
}

void LevelButton::SetFlash() {
  if (object().childCount() == 0) return;
  if (auto* animator = object().childObject(0).GetComponent<vm::Animator>()) animator->SetBool("flash", true);
}

}  // namespace vaultmire

using vaultmire::LevelButton;

VM_REGISTER_COMPONENT(LevelButton) {
  c.Field<&LevelButton::levelNumber>("levelNumber");
  c.Field<&LevelButton::isCity>("isCity");
  c.Field<&LevelButton::openSprite>("openSprite");
  c.Field<&LevelButton::openColor>("openColor");
  c.Field<&LevelButton::lockIcon>("lockIcon");
}
