#pragma once
// ReloadIndicator, on the HUD's "ReloadRing" (a ring image filled round): while the player's gun
// reloads, the ammunition count greys and the ring fills over the reload's length; both are back as
// they were once it ends. It watches the guns' reloading flag.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/player/GunType.h"

namespace vm {
class Image;
class RichTextLabel;
}  // namespace vm

namespace vaultmire {

class PlayerGuns;

class ReloadIndicator : public vm::Component {
 public:
  vm::Color greyed{0.6f, 0.6f, 0.6f, 0.7f};  // the count's colour while reloading

  // Seconds from the start of a gun's reload sequence to its refill.
  static float ReloadSeconds(GunType g);

 protected:
  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  void Show(bool reloading);

  vm::Ref<PlayerGuns> guns_;
  vm::Ref<vm::RichTextLabel> count_;
  vm::Ref<vm::Image> ring_;
  vm::Color countColour_;
  bool showing_ = false;
  float startedAt_ = 0;
  GunType gun_ = GunType::none;
};

}  // namespace vaultmire
