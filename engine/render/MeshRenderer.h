#pragma once
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

// Draws a mesh with a material at its object's world transform.
class MeshRenderer : public Component {
public:
    MeshRenderer();
    MeshRenderer(MeshPtr mesh, MaterialPtr material);
    ~MeshRenderer() override;

    MeshPtr mesh;
    MaterialPtr material;
    // Higher orders draw later: over the others for transparent surfaces; for
    // opaque ones it only saves work (give huge backdrops like water a high order).
    int sortingOrder = 0;
};

}  // namespace eng
