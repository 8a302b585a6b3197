#pragma once
// SkinnedMeshRenderer: draws a mesh the animation layer deforms. Characters swap it at run time
// (a zombie losing an arm) with SetSharedMesh; it is never statically batched.

#include "engine/render-model/MeshRendererBase.h"

namespace vm {

class SkinnedMeshRenderer : public MeshRendererBase {};

}  // namespace vm
