#pragma once
// MeshRendererBase: what every mesh-drawing component shares: the mesh, by library name from a
// scene file or by handle from code, and the material colour. The renderer reads these each frame
// from the live ones, listed in Drawables while enabled; a disabled one is not drawn.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/math/Color.h"
#include "engine/render-model/Bounds.h"
#include "engine/render-model/Mesh.h"

namespace vm {

class MeshRendererBase : public Component {
 public:
  // A MeshLibrary name such as "primitive:box", looked up when the component is created. Code
  // that builds its own mesh calls SetSharedMesh instead.
  std::string mesh;
  Color color = Color::white;
  // Metres from the player's camera within which the part is drawn (drawTo 0: however far), so a
  // detailed part can give way to a coarser stand-in at a distance.
  float drawFrom = 0;
  float drawTo = 0;
  bool castShadows = true;  // under a sun that casts them

  bool DrawnAt(float distance) const { return distance >= drawFrom && (drawTo <= 0 || distance < drawTo); }

  const std::shared_ptr<const Mesh>& sharedMesh() const { return sharedMesh_; }
  void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { sharedMesh_ = std::move(mesh); }
  // The mesh's bounds carried through the object's transform; empty at the object's position when
  // there is no mesh.
  Bounds worldBounds() const;

 protected:
  MeshRendererBase() = default;
  void OnCreated() override;
  // Final: the renderer finds live mesh renderers only through the list these keep.
  void OnEnabled() final;
  void OnDisabled() final;

 private:
  std::shared_ptr<const Mesh> sharedMesh_;
  ComponentList<MeshRendererBase>::Entry drawEntry_;  // in Drawables::meshRenderers while live
};

}  // namespace vm
