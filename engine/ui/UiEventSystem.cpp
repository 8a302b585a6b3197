/*
 * Routes touches and the left mouse button to the UI element under them. OnInput first brings
 * queued layouts up to date, then turns input into PointerDown, PointerDrag and PointerUp. A press
 * searches the enabled canvases for the topmost catching element and stores it in a pointer slot;
 * later drags and the release go to that stored element, wherever the pointer is. Targets are held
 * as Refs and resolved again for each event, because an object can go away while it is held.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutQueue.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace vm {
namespace {

// Passes over disabled components, so a disabled Button does not hide an enabled one after it.
template <class T>
T* LiveComponent(const SceneObject& o) {
  for (const auto& c : o.components())
    if (auto* found = dynamic_cast<T*>(c.get()); found && found->isActiveAndEnabled()) return found;
  return nullptr;
}

PointerHandler* LiveHandler(Component& c) {
  auto* handler = dynamic_cast<PointerHandler*>(&c);
  return handler && handler->CatchesPointers() && c.isActiveAndEnabled() ? handler : nullptr;
}

template <class Call>
void ForEachHandler(SceneObject& o, Call call) {
  // By index: a handler may add components.
  for (std::size_t i = 0; i < o.components().size(); ++i)
    if (PointerHandler* handler = LiveHandler(*o.components()[i])) call(*handler);
}

bool HasLiveHandler(const SceneObject& o) {
  for (const auto& c : o.components())
    if (LiveHandler(*c)) return true;
  return false;
}

enum class Catch { None, Accept, Refuse };

// Refuse differs from None: a control that is not interactable still takes the hit, so the press
// does not fall through to what lies beneath. Button is tested before Slider, and both before an
// Image with a handler.
Catch CatchOf(const SceneObject& o) {
  if (const Button* b = LiveComponent<Button>(o)) return b->interactable ? Catch::Accept : Catch::Refuse;
  if (const Slider* s = LiveComponent<Slider>(o)) return s->interactable ? Catch::Accept : Catch::Refuse;
  const Image* image = LiveComponent<Image>(o);
  if (image && image->raycastTarget && HasLiveHandler(o)) return Catch::Accept;
  return Catch::None;
}

struct Found {
  SceneObject* object = nullptr;
  bool refused = false;
};

// What the walk needs of one object, from a single pass over its components: the classes are
// final, so comparing types is enough and much cheaper than casting.
struct Layout {
  bool isCanvas = false;
  const RectTransform* rect = nullptr;
  CanvasGroup::Combined group;
};

Layout LayoutOf(const SceneObject& o, CanvasGroup::Combined above) {
  Layout layout;
  layout.group = above;
  for (const auto& c : o.components()) {
    const Component& component = *c;
    const std::type_info& type = typeid(component);
    if (type == typeid(Canvas)) {
      layout.isCanvas = true;
    } else if (type == typeid(RectTransform)) {
      if (!layout.rect) layout.rect = static_cast<const RectTransform*>(c.get());
    } else if (type == typeid(CanvasGroup) && c->isActiveAndEnabled()) {
      const auto& g = static_cast<const CanvasGroup&>(*c);
      // Flags are only ever combined with "and", so a group can switch off what is under it but
      // never switch back on what a group above turned off.
      layout.group.interactable = layout.group.interactable && g.interactable;
      layout.group.blocksRaycasts = layout.group.blocksRaycasts && g.blocksRaycasts;
    }
  }
  return layout;
}

// Depth first, so the last element found under the point is the one drawn on top. Areas are in the
// canvas's reference pixels; a canvas below the root is a layer of its own and is skipped here.
void Walk(SceneObject& o, const Rect& parentArea, CanvasGroup::Combined above, bool isRoot, Vector2 point, Found& found) {
  // Returning here leaves out the whole subtree, not just this object.
  if (!o.activeInHierarchy() || o.destroyRequested()) return;
  const Layout layout = LayoutOf(o, above);
  if ((layout.isCanvas && !isRoot) || !layout.group.blocksRaycasts) return;
  // The root canvas keeps the full area it was given, even if it has a RectTransform.
  const Rect area = layout.rect && !layout.isCanvas ? layout.rect->PlaceIn(parentArea) : parentArea;
  if (area.Contains(point)) {
    const Catch c = CatchOf(o);
    // Overwrites any earlier find, which was drawn beneath. A group that is not interactable turns
    // an accepted hit into a refused one.
    if (c != Catch::None) found = {&o, c == Catch::Refuse || !layout.group.interactable};
  }
  // Children are visited even when the point misses this object, since they may reach outside its
  // rectangle.
  for (Transform* child : o.transform().children()) Walk(child->object(), area, layout.group, false, point, found);
}

}  // namespace

UiEventSystem::UiEventSystem(Engine& engine)
    : input_(engine.GetOrCreateModule<InputSystem>()), layouts_(engine.GetOrCreateModule<LayoutQueue>()) {
  // Made before this module, the input module reads the frame's pointers before they are routed.
  canvases_.reserve(16);
}

void UiEventSystem::OnInput() {
  layouts_.Flush();  // a pointer on the first frame finds the children where they will be drawn
  ReadTouches();
  ReadMouse();
}

// Held pointers are dropped without OnPointerUp or a button release.
void UiEventSystem::OnSceneUnloaded() { pointers_.fill(Pointer{}); }

void UiEventSystem::AddCanvas(Canvas& canvas) {
  // Adding a canvas twice must not list it twice; its place in the list decides ties in Raycast.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiEventSystem::RemoveCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

// Also returns elements that refuse the pointer, such as a Button that is not interactable.
SceneObject* UiEventSystem::ElementAt(Vector2 screenPoint) const { return Raycast(screenPoint).object; }

bool UiEventSystem::IsPointerHeld(int pointerId) const {
  return std::any_of(pointers_.begin(), pointers_.end(), [pointerId](const Pointer& p) { return p.held && p.id == pointerId; });
}

UiEventSystem::Hit UiEventSystem::Raycast(Vector2 screenPoint) const {
  Hit best;
  int bestOrder = 0;
  for (Canvas* canvas : canvases_) {
    SceneObject& root = canvas->object();
    // The walk starts at the canvas itself, so the groups above a nested canvas have to be brought
    // in here.
    const CanvasGroup::Combined above = root.parentObject() ? CanvasGroup::For(*root.parentObject()) : CanvasGroup::Combined{};
    if (!above.blocksRaycasts) continue;
    const Vector2 size = canvas->size();
    Found found;
    // The point is converted to reference pixels to match the areas: at scale 2, screen point
    // (300, 200) is tested as (150, 100).
    Walk(root, Rect{0, 0, size.x, size.y}, above, true, screenPoint / canvas->scaleFactor(), found);
    // ">=": of two canvases with one order, the later enabled one is on top.
    if (found.object && (!best.object || canvas->sortingOrder >= bestOrder)) {
      best = {found.object, found.refused};
      bestOrder = canvas->sortingOrder;
    }
  }
  return best;
}

UiEventSystem::Pointer* UiEventSystem::FindPointer(int id) {
  for (Pointer& p : pointers_)
    if (p.held && p.id == id) return &p;
  return nullptr;
}

void UiEventSystem::ReadTouches() {
  for (int i = 0; i < input_.touchCount(); ++i) {
    const Touch t = input_.GetTouch(i);
    switch (t.phase) {
      case TouchPhase::Began: PointerDown(t.fingerId, t.position); break;
      case TouchPhase::Moved: PointerDrag(t.fingerId, t.position, t.deltaPosition); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended: PointerUp(t.fingerId, t.position, t.deltaPosition, false); break;
      case TouchPhase::Canceled: PointerUp(t.fingerId, t.position, t.deltaPosition, true); break;
    }
  }
}

void UiEventSystem::ReadMouse() {
  const Vector2 position = input_.mousePosition();
  const Vector2 delta = input_.mouseDelta();
  if (input_.GetMouseButtonDown(0)) {
    PointerDown(kMousePointerId, position);
  } else if (input_.GetMouseButton(0) && delta != Vector2(0, 0)) {
    PointerDrag(kMousePointerId, position, delta);
  }
  // Not part of the chain above, so a press and release within one frame are both delivered, in
  // that order.
  if (input_.GetMouseButtonUp(0)) PointerUp(kMousePointerId, position, delta, false);
}

void UiEventSystem::PointerDown(int id, Vector2 position) {
  // A second down without an up (a lost event) ends the first one.
  if (FindPointer(id)) PointerUp(id, position, {0, 0}, true);
  const Hit hit = Raycast(position);
  if (!hit.object) return;
  auto slot = std::find_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return !p.held; });
  // With every slot in use, a further pointer is ignored until one is released.
  if (slot == pointers_.end()) return;
  *slot = Pointer{true, id, hit.refused, Ref<SceneObject>(hit.object), {}, 0};
  // The refused pointer keeps its slot: IsPointerHeld reports it, while its drags and release do
  // nothing.
  if (hit.refused) return;

  SceneObject& o = *hit.object;
  if (Button* button = LiveComponent<Button>(o)) {
    slot->button = Ref<Button>(button);
    // The ticket is handed back to Release when this pointer comes up.
    slot->buttonTicket = button->Press();
  }
  if (Slider* slider = LiveComponent<Slider>(o); slider && slider->interactable)
    slider->DragTo(RectTransform::ScreenAreaOf(o), position);
  const PointerEvent event{id, position, {0, 0}};
  // Checked again because the slider's listeners, run by DragTo, may have deactivated the object.
  if (o.activeInHierarchy()) ForEachHandler(o, [&](PointerHandler& h) { h.OnPointerDown(event); });
}

void UiEventSystem::PointerDrag(int id, Vector2 position, Vector2 delta) {
  Pointer* p = FindPointer(id);
  if (!p || p->refused) return;
  SceneObject* o = p->target.Get();
  // An inactive target hears nothing but keeps its slot, so drags resume if it is activated again
  // while held.
  if (!o || !o->activeInHierarchy()) return;
  if (Slider* slider = LiveComponent<Slider>(*o); slider && slider->interactable)
    slider->DragTo(RectTransform::ScreenAreaOf(*o), position);
  const PointerEvent event{id, position, delta};
  ForEachHandler(*o, [&](PointerHandler& h) { h.OnDrag(event); });
}

void UiEventSystem::PointerUp(int id, Vector2 position, Vector2 delta, bool canceled) {
  Pointer* p = FindPointer(id);
  if (!p) return;
  // The slot is copied and freed before any callback runs, so a click listener or handler that
  // asks IsPointerHeld no longer finds this pointer.
  const Pointer released = *p;
  *p = Pointer{};
  if (released.refused) return;

  SceneObject* o = released.target.Get();
  bool overSameElement = false;
  if (o && !canceled) {
    const Hit hit = Raycast(position);
    // The release is tested afresh: a click needs the same element on top, and one that stopped
    // being interactable during the hold does not get it.
    overSameElement = hit.object == o && !hit.refused;
  }
  if (Button* button = released.button.Get()) {
    // Release stands first so that it runs even when no click follows, as after a canceled touch
    // or a release elsewhere.
    if (button->Release(released.buttonTicket) && overSameElement) button->Click();
  }
  const PointerEvent event{id, position, delta};
  // Handlers hear the release wherever it happened, but not if the click has just deactivated
  // their object.
  if (o && o->activeInHierarchy()) ForEachHandler(*o, [&](PointerHandler& h) { h.OnPointerUp(event); });
}

}  // namespace vm
