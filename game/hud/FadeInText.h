#pragma once
// FadeInText: a group of texts, invisible from its first frame, that fades in after a delay in
// steps of 0.05 of alpha and then stays.

#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace vm {
class CanvasGroup;
}

namespace vaultmire {

class FadeInText : public vm::Component {
 public:
  static constexpr float kAlphaStep = 0.05f;

  float delay = 0;         // seconds invisible
  float timeStep = 0.05f;  // seconds between steps: 20 of them to full
  vm::Ref<vm::CanvasGroup> cg;

  vm::Routine FadeIn();

 protected:
  void OnFirstFrame() override;
};

}  // namespace vaultmire
