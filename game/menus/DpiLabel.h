#pragma once
// DpiLabel: a diagnostic label that shows the screen's dots per inch.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vm {
class TextLabel;
}

namespace vaultmire {

class DpiLabel : public vm::Component {
 public:
  vm::Ref<vm::TextLabel> text;  // empty: the label on its own object

 protected:
  void OnFirstFrame() override;
};

}  // namespace vaultmire
