#pragma once
// A component with every kind of field a scene file can set, and a record of what its hooks saw:
// the scene loader's tests read what a file put into it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MethodBinding.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

namespace vm {
class ObjectTemplate;
class SceneObject;
}  // namespace vm

namespace vm::test {

enum class Mood { Calm = 0, Angry = 5 };

class LoaderProbe : public Component {
 public:
  int count = 0;
  float speed = 0;
  bool armed = false;
  std::string label;
  Mood mood = Mood::Calm;
  Vector2 size{0, 0};
  Vector3 offset{0, 0, 0};
  Quaternion turn{1, 0, 0, 0};
  Color tint;
  std::vector<int> steps;
  Ref<SceneObject> target;
  Ref<LoaderProbe> partner;
  const ObjectTemplate* spawn = nullptr;
  std::vector<Ref<SceneObject>> waypoints;
  MethodBinding onPoke;
  int poked = 0;  // the sum of Poke's arguments

  void Poke(int amount) { poked += amount; }

  // As OnCreated found them: a scene must be whole and resolved before the first OnCreated runs.
  SceneObject* targetAtCreated = nullptr;
  int partnerCountAtCreated = -1;

  // "created Player", "enabled Player", ... in the order the hooks ran, across all probes.
  static std::vector<std::string>& Hooks();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;
};

// Registers the class for scene files; called by TestKit::Register, never at program start.
void RegisterLoaderProbe();

}  // namespace vm::test
