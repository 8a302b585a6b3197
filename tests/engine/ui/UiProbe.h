#pragma once
// A component that UI bindings call in the tests; it writes each call into its log.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MethodBinding.h"

namespace vmtest {

class UiProbe : public vm::Component {
 public:
  std::vector<std::string> log;

  void Note(std::string what) { log.push_back(what); }
  void Hold(bool down) { log.push_back(down ? "hold:true" : "hold:false"); }
  void Value(float v);
  void AxisX(float v);
  void AxisY(float v);

  // A binding to one of the methods above, with a fixed text argument when given one.
  vm::MethodBinding Bind(const char* method, const char* text = nullptr);
};

}  // namespace vmtest
