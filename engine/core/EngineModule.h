#pragma once
// A service that plugs into the frame (physics, input, drawing) without the core knowing it.

namespace vm {

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void OnInput() {}                        // start of the frame
  virtual void OnPhysicsStep(float /*stepSeconds*/) {}  // after the components' OnPhysicsStep hooks
  virtual void OnAfterPhysicsStep() {}             // deliver trigger and contact events here
  virtual void OnDraw() {}                         // after OnLateFrame, before OnDrawOverlay
  virtual void OnSceneUnloaded() {}
};

}  // namespace vm
