#pragma once
// VerticalLayoutGroup: stacks the active children that have a RectTransform from the top down,
// inside the padding, with spacing between them, in hierarchy order. Each child keeps its own size
// (its sizeDelta; with childControlWidth its width becomes the width inside the padding) and is
// anchored to the group's top left. childAlignment places the stack and each child across it.
// The layout runs when the group is enabled, at the end of any frame in which the children, their
// sizes or the group changed, and whenever Rebuild is called; until its first late pass, also
// before the UI is drawn or takes pointers if anything changed since (see LayoutQueue).

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/Alignment.h"

namespace vm {

class VerticalLayoutGroup : public Component {
 public:
  float paddingLeft = 0;
  float paddingRight = 0;
  float paddingTop = 0;
  float paddingBottom = 0;
  float spacing = 0;
  Alignment childAlignment = Alignment::UpperLeft;
  bool childControlWidth = false;

  void Rebuild();
  void RebuildIfChanged();

 protected:
  void OnEnabled() override;
  void OnLateFrame() override;

 private:
  // A digest of everything the layout reads and writes; a change in it calls for a new layout.
  std::uint64_t Signature() const;

  std::uint64_t signature_ = 0;
};

}  // namespace vm
