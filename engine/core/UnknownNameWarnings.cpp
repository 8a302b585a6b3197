/*
 * Both entry points build one key of name, receiver and an object flag, so a type and an object
 * with the same name are warned about separately.
 */
#include "engine/core/UnknownNameWarnings.h"

#include "engine/io/Log.h"

namespace vm {

void UnknownNameWarnings::OnComponent(std::string_view name, std::string_view receiver) {
  Warn({name, receiver, false});
}

void UnknownNameWarnings::OnObject(std::string_view name, std::string_view objectName) {
  Warn({name, objectName, true});
}

void UnknownNameWarnings::Warn(const KeyView& key) {
  // The lookup compares views, so a repeated call builds no strings.
  if (warned_.find(key) != warned_.end()) return;
  warned_.insert(Key{std::string(key.name), std::string(key.receiver), key.object});
  std::string on = key.object ? "\"" + std::string(key.receiver) + "\"" : std::string(key.receiver);
  Log::Warning("unknown name \"" + std::string(key.name) + "\" in a call or message on " + on);
}

}  // namespace vm
