/*
 * Registers the label's fields and the names its alignment can take.
 */
#include "engine/ui/TextLabel.h"

#include "engine/core/ComponentRegistry.h"

namespace vm {

VM_REGISTER_COMPONENT(TextLabel) {
  // Numbers run row by row from the top, three to a row: MiddleRight is 1 * 3 + 2 = 5.
  c.Enum<Alignment>({{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
                     {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                     {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});
  c.Field<&TextLabel::text>("text");
  c.Field<&TextLabel::fontSize>("fontSize");
  c.Field<&TextLabel::color>("color");
  c.Field<&TextLabel::alignment>("alignment");
}

}  // namespace vm
