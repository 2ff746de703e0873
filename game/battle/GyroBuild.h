#pragma once
// How a gyro's row in the gyro table ("wt", "mspd", "atk", "amr", "cr") and its model's size
// become its body and its handling. A row's class is T = the mean of its five stats over
// kReference; its character is each stat over that mean (s / mean). A row whose stats are all
// kReference gets the scene's default body and exactly the speeds, bounce and spin gain the match
// hands over.
//   mass          = default mass x T^3 x (wt / mean)^0.2      (heavier: shoved less)
//   radius/height = the model's rim radius and crown height at the model's display scale
//   paceFactor    = (mspd / mean)^0.1                 x base and full-spin speed
//   hitFactor     = T^2 x (atk / mean)^0.2             x base and full-spin bounce (how hard it shoves)
//   chargeFactor  = sqrt(cr / mean)                    x full-spin bounce only (the payoff of full spin)
//   guardFactor   = 1 / (T^2 x (amr / mean)^0.2)       x every shove it receives
//   spinGain      = T^2.5                              x spin power gained per frame
//   bounciness    = default bounciness x guardFactor, at most 0.9 (armour absorbs the rebound)
// The class grows with the price along the shop and decides most of a fight, so a dearer gyro is
// the stronger one whoever steers it; the character gives each family its lean without
// overturning that order (a steep pace lean would make the fast families the weak ones: a fast
// gyro steered by a thumb leaves the floor sooner). Giga rows carry half as much again of every
// stat as their Kilo rows: a Giga form is heavier, hits harder, shrugs off more and winds up
// sooner than its Kilo form at the same pace.
#include <string>

class B_GyroDetail;

struct GyroBuild {
    static constexpr float kReference = 35.0f;
    static constexpr float kMassClass = 3.0f;
    static constexpr float kHitClass = 2.0f;
    static constexpr float kGuardClass = 2.0f;
    static constexpr float kSpinClass = 2.5f;
    static constexpr float kCharacter = 0.2f;
    static constexpr float kPaceCharacter = 0.1f;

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
    float spinGain = 1.0f;    // x the spin power gained per frame

    // The build of a row, with the model's rim radius and crown height (model units) shown at
    // `visualScale`. No row: the default body at the model's size, all factors 1.
    static GyroBuild Of(const B_GyroDetail* row, float modelRadius, float modelHeight, float visualScale);
    // The row of a variant id in the loaded gyro table, or none.
    static const B_GyroDetail* RowOf(const std::string& variantId);
};
