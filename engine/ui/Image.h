#pragma once
// Image: a sprite (or a plain rectangle of colour when it has none) filling its RectTransform. A
// Filled image shows only fillAmount of itself, for health bars and reload rings. A scene file names
// the sprite by spriteFile, a texture under content/textures/ shown whole; it is loaded once, when
// the image is created, and one that does not load is a warning and leaves the plain rectangle.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render-model/Sprite.h"

namespace vm {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Component {
 public:
  std::shared_ptr<const Sprite> sprite;  // from spriteFile, or set by code
  std::string spriteFile;                 // a path under content/textures/; empty for none
  Color color = Color::white;
  float fillAmount = 1;       // 0..1, used by Filled images
  bool raycastTarget = true;  // with a pointer handler beside it, it catches pointers
  bool preserveAspect = false;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;

  // Clamped to 0..1; a value that is not a number counts as empty.
  void SetFillAmount(float amount);

 protected:
  void OnCreated() override;  // a scene file's fillAmount goes through the same clamp

 private:
  void LoadSpriteFile();
};

}  // namespace vm
