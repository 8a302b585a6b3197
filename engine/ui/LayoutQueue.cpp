/*
 * Skips queued groups whose Ref no longer resolves or that are disabled, and empties the queue
 * even when nothing was rebuilt.
 */
#include "engine/ui/LayoutQueue.h"

#include "engine/ui/VerticalLayoutGroup.h"

namespace vm {

void LayoutQueue::Add(VerticalLayoutGroup& group) { pending_.emplace_back(group); }

void LayoutQueue::Flush() {
  for (const Ref<VerticalLayoutGroup>& ref : pending_)
    if (VerticalLayoutGroup* group = ref.Get(); group && group->isActiveAndEnabled()) group->RebuildIfChanged();
  pending_.clear();
}

}  // namespace vm
