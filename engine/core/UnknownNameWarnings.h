#pragma once
// UnknownNameWarnings: a call or message by a name that nothing there has is written as a warning,
// once per name and receiver, so a call made every frame cannot flood the log:
//   unknown name "Explod" in a call or message on ThrownGrenade       (a component's registered type)
//   unknown name "Explod" in a call or message on "Barrel"            (a message no component on it has)
// It stays a warning: level scripts leave out calls they have no use for.

#include <set>
#include <string>
#include <string_view>

namespace vm {

class UnknownNameWarnings {
 public:
  // On a component: `receiver` is its registered type name.
  void OnComponent(std::string_view name, std::string_view receiver);
  // On an object none of whose components has the name: `objectName` is printed quoted.
  void OnObject(std::string_view name, std::string_view objectName);

 private:
  struct Key {
    std::string name;
    std::string receiver;
    bool object;
  };
  struct KeyView {
    std::string_view name;
    std::string_view receiver;
    bool object;
  };
  struct Less {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      if (a.object != b.object) return a.object < b.object;
      if (a.name != b.name) return std::string_view(a.name) < std::string_view(b.name);
      return std::string_view(a.receiver) < std::string_view(b.receiver);
    }
  };

  void Warn(const KeyView& key);

  std::set<Key, Less> warned_;
};

}  // namespace vm
