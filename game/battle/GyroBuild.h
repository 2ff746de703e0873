#pragma once
// How a gyro's row in the gyro table ("wt", "mspd", "atk", "amr", "cr") and its model's size
// become its body and its handling. A row's class is T = the mean of its five stats over
// kReference; its character is each stat over that mean (s / mean). A row whose stats are all
// kReference gets the scene's default body and exactly the speeds and bounce the match hands over.
//   mass          = default mass x T x sqrt(wt / mean)           (heavier: shoved less)
//   radius/height = the model's rim radius and crown height at the model's display scale
//   paceFactor    = (mspd / mean)^0.3              x base and full-spin speed
//   hitFactor     = sqrt(T) x sqrt(atk / mean)     x base and full-spin bounce (how hard it shoves)
//   chargeFactor  = sqrt(cr / mean)                x full-spin bounce only (the payoff of full spin)
//   guardFactor   = 1 / (sqrt(T) x sqrt(amr / mean)) x every shove it receives
//   bounciness    = default bounciness x guardFactor, at most 0.9 (armour absorbs the rebound)
// The class grows with the price along the shop, and Giga rows carry half as much again of
// every stat as their Kilo rows: a Giga form is heavier, hits harder and shrugs off more than
// its Kilo form at the same pace.
#include <string>

class B_GyroDetail;

struct GyroBuild {
    static constexpr float kReference = 35.0f;

    float mass = 1.0f;
    float radius = 0.95f;
    float height = 1.1f;
    float drag = 5.0f;
    float angularDrag = 0.5f;
    float friction = 0.05f;
    float bounciness = 0.6f;
    float paceFactor = 1.0f;
    float hitFactor = 1.0f;
    float chargeFactor = 1.0f;
    float guardFactor = 1.0f;

    // The build of a row, with the model's rim radius and crown height (model units) shown at
    // `visualScale`. No row: the default body at the model's size, all factors 1.
    static GyroBuild Of(const B_GyroDetail* row, float modelRadius, float modelHeight, float visualScale);
    // The row of a variant id in the loaded gyro table, or none.
    static const B_GyroDetail* RowOf(const std::string& variantId);
};
