#pragma once
// The look of every gyro family: colours, lathe silhouette and rim ornaments, in a Kilo and a
// grander Giga form. Used by the gyro templates, their effects and anything that shows a gyro.
#include <glm/glm.hpp>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

// The family's colours (linear 0..1).
struct GyroFamilyLook {
    const char* headerId;   // "GH001"
    glm::vec4 body;         // main disc
    glm::vec4 accent;       // crown and ornaments
    glm::vec4 metal;        // driver tip and trims
    glm::vec3 glow;         // effects, Giga lights
};

// The meshes of one variant: a vertex-coloured body and, for Giga forms, glowing parts drawn with
// an emissive material. Both spin together.
struct GyroVisual {
    eng::MeshPtr body;
    eng::MaterialPtr bodyMaterial;
    eng::MeshPtr glow;  // none for Kilo forms
    eng::MaterialPtr glowMaterial;
    float radius = 1.0f;  // widest point of the body
    float height = 1.2f;  // top of the crown above the tip
};

class GyroModels {
public:
    static constexpr int kFamilies = 17;

    // Family 0..16 of a variant id ("GD001" -> 0, "GD051" -> 16); -1 for anything else.
    static int FamilyOfVariant(const std::string& variantId);
    // Giga forms have a variant number divisible by three (GD003, GD006, ...).
    static bool IsGiga(const std::string& variantId);
    // Family 0..16 of a family header id ("GH001" -> 0); -1 for anything else.
    static int FamilyOfHeader(const std::string& headerId);

    static const GyroFamilyLook& Look(int family);
    // Builds the meshes of a family's Kilo or Giga form (a fresh copy each call).
    static GyroVisual Build(int family, bool giga);
};
