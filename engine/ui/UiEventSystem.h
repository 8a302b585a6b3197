#pragma once
// UiEventSystem: routes pointers (each finger on its own, and the mouse) to UI elements. A pointer
// going down picks the topmost element under it that takes pointers: a live Button or Slider, or an
// object with a live Image whose raycastTarget is set and a live PointerHandler. Topmost means the
// canvas with the highest sortingOrder (the later enabled one on a tie), then the element drawn
// last there: later in depth-first hierarchy order. That element keeps the pointer until it comes
// up. CanvasGroups above an element may let pointers through (blocksRaycasts false) or make it
// refuse them (interactable false); a refused pointer, like one on a non-interactable button or
// slider, is eaten: nothing below it acts and neither does the element.
//
// Pointers are handled at the start of each frame, right after the input module has read them.

#include <array>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Vector.h"

namespace vm {

class Button;
class Canvas;
class Engine;
class LayoutQueue;
class SceneObject;
class Slider;
struct PointerEvent;
struct Rect;

class UiEventSystem final : public EngineModule {
 public:
  static constexpr int kMaxPointers = InputSystem::kMaxTouches + 1;  // the fingers and the mouse

  explicit UiEventSystem(Engine& engine);

  void OnInput() override;
  void OnSceneUnloaded() override;

  // The element a pointer going down at this screen point would reach (also when it would refuse
  // it), or nullptr.
  SceneObject* ElementAt(Vector2 screenPoint) const;
  // Whether this finger (or kMousePointerId) went down on a UI element and is still held.
  bool IsPointerHeld(int pointerId) const;

 private:
  friend class Canvas;
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

  struct Hit {
    SceneObject* object = nullptr;
    bool refused = false;
  };
  struct Pointer {
    bool held = false;
    int id = 0;
    bool refused = false;
    Ref<SceneObject> target;
    Ref<Button> button;
    int buttonTicket = 0;
  };

  Hit Raycast(Vector2 screenPoint) const;
  void PointerDown(int id, Vector2 position);
  void PointerDrag(int id, Vector2 position, Vector2 delta);
  void PointerUp(int id, Vector2 position, Vector2 delta, bool canceled);
  Pointer* FindPointer(int id);
  void ReadTouches();
  void ReadMouse();

  InputSystem& input_;
  LayoutQueue& layouts_;
  std::vector<Canvas*> canvases_;  // enabled ones, in the order they were enabled
  std::array<Pointer, kMaxPointers> pointers_{};
};

}  // namespace vm
