#pragma once
// RichTextLabel: a TextLabel whose text carries style tags (see RichText). The renderer draws
// plainText() run by run from spans(); both follow the text whenever it changes.

#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/TextLabel.h"

namespace vm {

class RichTextLabel : public TextLabel {
 public:
  const std::string& plainText() const;
  const std::vector<TextSpan>& spans() const;

 private:
  void Refresh() const;

  // A cache of the parse, redone when the text differs from the one it was made from.
  mutable std::string parsedFrom_;
  mutable std::string plain_;
  mutable std::vector<TextSpan> spans_;
  mutable bool parsed_ = false;
};

}  // namespace vm
