/*
 * Keeps one program-wide pointer to the advert service, with a do-nothing instance behind it.
 */
#include "engine/services/AdMediation.h"

namespace vm {

namespace {
AdMediation* installed = nullptr;
}  // namespace

bool AdMediation::IsReady(Kind, std::string_view) const { return false; }
void AdMediation::Show(Kind, std::string_view) {}

// Hands out the raw installed pointer, so call Use(nullptr) before that service is destroyed.
AdMediation& AdMediation::Current() {
  static AdMediation none;
  return installed ? *installed : none;
}

void AdMediation::Use(AdMediation* service) { installed = service; }

}  // namespace vm
