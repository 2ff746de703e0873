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
    // The class drives what the pilot cannot steer away: weight and guard in a clash, how hard it
    // hits and how fast it winds up again. The character only leans on it (kCharacter).
    const auto lean = [mean](float stat) { return std::pow(stat / mean, kCharacter); };
    b.mass = d.mass * std::pow(cls, kMassClass) * lean(wt);
    b.paceFactor = std::pow(spd / mean, kPaceCharacter);
    b.hitFactor = std::pow(cls, kHitClass) * lean(atk);
    b.chargeFactor = std::sqrt(cr / mean);
    b.guardFactor = 1.0f / (std::pow(cls, kGuardClass) * lean(amr));
    b.spinGain = std::pow(cls, kSpinClass);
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
