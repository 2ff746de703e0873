/*
 * Both constructors enlist the component in the shared registry and the destructor withdraws it,
 * so the list follows object lifetime.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace eng {

MeshRenderer::MeshRenderer() { RenderRegistry<MeshRenderer>::Add(this); }

MeshRenderer::MeshRenderer(MeshPtr m, MaterialPtr mat) : mesh(std::move(m)), material(std::move(mat)) {
    RenderRegistry<MeshRenderer>::Add(this);
}

MeshRenderer::~MeshRenderer() { RenderRegistry<MeshRenderer>::Remove(this); }

}  // namespace eng
