/*
 * Parses only when asked: both accessors call Refresh first, which compares the public text field
 * with the copy last parsed, since that field can be assigned directly.
 */
#include "engine/ui/RichTextLabel.h"

#include "engine/core/ComponentRegistry.h"

namespace vm {

const std::string& RichTextLabel::plainText() const {
  Refresh();
  return plain_;
}

const std::vector<TextSpan>& RichTextLabel::spans() const {
  Refresh();
  return spans_;
}

void RichTextLabel::Refresh() const {
  if (parsed_ && parsedFrom_ == text) return;
  parsedFrom_ = text;
  RichText::Parse(text, plain_, spans_);
  parsed_ = true;
}

VM_REGISTER_COMPONENT(RichTextLabel) { c.BaseClass<TextLabel>(); }

}  // namespace vm
