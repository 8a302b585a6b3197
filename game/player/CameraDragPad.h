#pragma once
// CameraDragPad: a drag area on an image that turns the main camera while a finger held on it
// moves. The finger is found by its id, which need not be its place in the touch list.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace vaultmire {

class CameraDragPad : public vm::Component, public vm::PointerHandler {
 public:
  float xSensitivity = 1;
  float ySensitivity = 1;
  int m_Id = -1;
  vm::Ref<vm::SceneObject> target;  // "Main Camera", taken on the first frame

  void OnPointerDown(const vm::PointerEvent& event) override;
  void OnPointerUp(const vm::PointerEvent& event) override;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  bool dragging_ = false;
};

}  // namespace vaultmire
