#include "game/battle/GyroBuild.h"

#include <algorithm>
#include <cmath>

#include "game/content/SceneSettings.h"
#include "game/data/DatabaseManager.h"

namespace {

// A stat relative to the reference; a missing or broken stat counts as the reference.
float Ratio(int stat) { return stat > 0 ? static_cast<float>(stat) / GyroBuild::kReference : 1.0f; }

}  // namespace

GyroBuild GyroBuild::Of(const B_GyroDetail* row, float modelRadius, float modelHeight, float visualScale) {
    const SceneSettings::GyroBody& d = SceneSettings::Gyro();
    GyroBuild b;
    b.mass = d.mass;
    b.drag = d.drag;
    b.angularDrag = d.angularDrag;
    b.friction = d.friction;
    b.bounciness = d.bounciness;
    b.radius = modelRadius > 0.0f ? modelRadius * visualScale : d.radius;
    b.height = modelHeight > 0.0f ? modelHeight * visualScale : d.height;
    if (!row) return b;
    b.mass = d.mass * Ratio(row->Weight());
    b.paceFactor = std::sqrt(Ratio(row->MSPD()));
    b.hitFactor = std::sqrt(Ratio(row->Attack()));
    b.chargeFactor = std::sqrt(Ratio(row->ChargeRate()));
    b.guardFactor = std::sqrt(1.0f / Ratio(row->Armor()));
    b.bounciness = std::min(d.bounciness * b.guardFactor, 0.9f);
    return b;
}

const B_GyroDetail* GyroBuild::RowOf(const std::string& variantId) {
    auto* db = DatabaseManager::Instance();
    if (!db) return nullptr;
    for (const B_GyroDetail& row : db->gyroDetails.Collections())
        if (row.ID() == variantId) return &row;
    return nullptr;
}
