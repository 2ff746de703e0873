#include "game/battle/GyroBuild.h"

#include <algorithm>
#include <cmath>

#include "game/content/SceneSettings.h"
#include "game/data/DatabaseManager.h"

namespace {

// A stat; a missing or broken one counts as the reference.
float Stat(int stat) { return stat > 0 ? static_cast<float>(stat) : GyroBuild::kReference; }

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
    const float wt = Stat(row->Weight()), spd = Stat(row->MSPD()), atk = Stat(row->Attack());
    const float amr = Stat(row->Armor()), cr = Stat(row->ChargeRate());
    const float mean = (wt + spd + atk + amr + cr) / 5.0f;
    const float cls = mean / kReference;
    b.mass = d.mass * cls * std::sqrt(wt / mean);
    b.paceFactor = std::pow(spd / mean, 0.3f);
    b.hitFactor = std::sqrt(cls) * std::sqrt(atk / mean);
    b.chargeFactor = std::sqrt(cr / mean);
    b.guardFactor = 1.0f / (std::sqrt(cls) * std::sqrt(amr / mean));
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
