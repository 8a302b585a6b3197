/*
 * Registers MeshRenderer as a component based on MeshRendererBase, with no fields of its own.
 */
#include "engine/render-model/MeshRenderer.h"

#include "engine/core/ComponentRegistry.h"

using vm::MeshRenderer;

VM_REGISTER_COMPONENT(MeshRenderer) { c.BaseClass<vm::MeshRendererBase>(); }
