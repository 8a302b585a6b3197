/*
 * Creation, enabling, first-frame and destruction hooks append to one list shared by all
 * recorders, so a test can compare their order across objects. The frame and physics hooks only
 * count, which keeps that list short.
 */
#pragma once
// A component that writes every hook it hears into a shared journal, as "object.Hook".

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace vmtest {

// Static, so lines stay from one test to the next until someone clears them.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class HookRecorder : public vm::Component {
 public:
  int frames = 0;
  int physicsSteps = 0;
  int calls = 0;
  int lastArg = 0;

  void Ping() { ++calls; Note("Ping"); }
  void Take(int value) { lastArg = value; Note("Take"); }

 protected:
  void OnCreated() override { Note("OnCreated"); }
  void OnEnabled() override { Note("OnEnabled"); }
  void OnDisabled() override { Note("OnDisabled"); }
  void OnFirstFrame() override { Note("OnFirstFrame"); }
  void OnFrame() override { ++frames; }
  void OnPhysicsStep() override { ++physicsSteps; }
  void OnDestroyed() override { Note("OnDestroyed"); }

  void Note(const char* hook) { Journal().push_back(object().name() + "." + hook); }
};

}  // namespace vmtest
