/*
 * Registers the four fade widths by name; the component is plain data without behaviour.
 */
#include "engine/ui/SoftEdges.h"

#include "engine/core/ComponentRegistry.h"

namespace vm {

VM_REGISTER_COMPONENT(SoftEdges) {
  c.Field<&SoftEdges::left>("left");
  c.Field<&SoftEdges::bottom>("bottom");
  c.Field<&SoftEdges::right>("right");
  c.Field<&SoftEdges::top>("top");
}

}  // namespace vm
