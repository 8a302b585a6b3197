/*
 * Registers SkinnedMeshRenderer as a component based on MeshRendererBase, with no fields of its
 * own.
 */
#include "engine/render-model/SkinnedMeshRenderer.h"

#include "engine/core/ComponentRegistry.h"

using vm::SkinnedMeshRenderer;

VM_REGISTER_COMPONENT(SkinnedMeshRenderer) { c.BaseClass<vm::MeshRendererBase>(); }
