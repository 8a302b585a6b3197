/*
 * Stacks a group's children in two passes, one adding up heights and one placing each child, and
 * uses a hash to skip the work when nothing changed. Rebuild stores the hash of the finished
 * layout; RebuildIfChanged compares it with a fresh one. Enabling lays out at once and then joins
 * LayoutQueue, and each late pass checks again.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <cstring>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutQueue.h"
#include "engine/ui/RectTransform.h"

namespace vm {
namespace {

// Both passes and Signature choose children through this, so they agree on which ones count.
RectTransform* LaidOutChild(const Transform& child) {
  const SceneObject& o = child.object();
  if (!o.activeSelf() || o.destroyRequested()) return nullptr;
  return o.GetComponent<RectTransform>();
}

class Digest {
 public:
  template <class T>
  void Add(const T& value) {
    // Hashes raw bytes, so T must be trivially copyable and free of padding, whose contents are
    // unspecified.
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 1099511628211ull;  // FNV-1a
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

void VerticalLayoutGroup::Rebuild() {
  const Rect area = RectTransform::CanvasAreaOf(object());
  const float innerWidth = area.width - paddingLeft - paddingRight;
  const float innerHeight = area.height - paddingTop - paddingBottom;
  float total = 0;
  int count = 0;
  for (const Transform* child : transform().children()) {
    if (const RectTransform* rt = LaidOutChild(*child)) {
      total += rt->sizeDelta.y;
      ++count;
    }
  }
  // The guard matters for an empty group, where count - 1 would subtract a spacing.
  if (count > 1) total += spacing * static_cast<float>(count - 1);

  // With 300 inside the padding, a total of 200 and a vertical fraction of 0.5, the stack starts
  // 50 below the top padding. A stack taller than the space makes the slack negative and
  // overflows.
  const float across = HorizontalFraction(childAlignment);
  // Distance from the group's top edge down to the top of the next child.
  float top = paddingTop + (innerHeight - total) * (1.0f - VerticalFraction(childAlignment));
  for (const Transform* child : transform().children()) {
    RectTransform* rt = LaidOutChild(*child);
    if (!rt) continue;
    // Set before size is read, so the new width also feeds left and the pivot offset.
    if (childControlWidth) rt->sizeDelta.x = innerWidth;
    const Vector2 size = rt->sizeDelta;
    const float left = paddingLeft + (innerWidth - size.x) * across;
    rt->anchorMin = rt->anchorMax = Vector2(0, 1);
    // Places the pivot, measured from the top left with y negative downwards: top 10, height 40
    // and pivot 0.5 give -50 + 20 = -30.
    rt->anchoredPosition = Vector2(left + rt->pivot.x * size.x, -(top + size.y) + rt->pivot.y * size.y);
    top += size.y + spacing;
  }
  // Taken after the writes; otherwise the layout's own changes would trigger another rebuild.
  signature_ = Signature();
}

void VerticalLayoutGroup::RebuildIfChanged() {
  if (Signature() != signature_) Rebuild();
}

void VerticalLayoutGroup::OnEnabled() {
  Rebuild();
  object().scene().engine().GetOrCreateModule<LayoutQueue>().Add(*this);
}

void VerticalLayoutGroup::OnLateFrame() { RebuildIfChanged(); }

std::uint64_t VerticalLayoutGroup::Signature() const {
  Digest d;
  d.Add(RectTransform::CanvasAreaOf(object()).size());
  d.Add(paddingLeft);
  d.Add(paddingRight);
  d.Add(paddingTop);
  d.Add(paddingBottom);
  d.Add(spacing);
  d.Add(childAlignment);
  d.Add(childControlWidth);
  for (const Transform* child : transform().children()) {
    const RectTransform* rt = LaidOutChild(*child);
    // Added even for children left out, so reordering any of them changes the digest.
    d.Add(child->object().handleId());
    if (!rt) continue;
    d.Add(rt->sizeDelta);
    d.Add(rt->pivot);
    d.Add(rt->anchorMin);
    d.Add(rt->anchorMax);
    // Includes what Rebuild writes, so a child moved by other code is put back.
    d.Add(rt->anchoredPosition);
  }
  return d.value();
}

VM_REGISTER_COMPONENT(VerticalLayoutGroup) {
  c.Field<&VerticalLayoutGroup::paddingLeft>("paddingLeft");
  c.Field<&VerticalLayoutGroup::paddingRight>("paddingRight");
  c.Field<&VerticalLayoutGroup::paddingTop>("paddingTop");
  c.Field<&VerticalLayoutGroup::paddingBottom>("paddingBottom");
  c.Field<&VerticalLayoutGroup::spacing>("spacing");
  c.Field<&VerticalLayoutGroup::childAlignment>("childAlignment");
  c.Field<&VerticalLayoutGroup::childControlWidth>("childControlWidth");
}

}  // namespace vm
