#pragma once
// The gyros' tuning of the game controller: the speed and bounce every gyro of a match is given.
// The scene sets the four values; each match start scales them by its stage's MultiplierEnemy,
// always from the values the scene set (never from the last result). GameManager derives from
// this, so the fields keep their names there.
#include <optional>

class MatchTuning {
public:
    // The game controller's tuning (the controller is created when missing, as by
    // GameManager::Instance()); none once shutdown has begun.
    static MatchTuning* Instance();

    float baseSpeed = 30.0f;   // tuning settings
    float maxSpeed = 50.0f;
    float baseBounce = 1.2f;
    float maxBounce = 2.0f;

    // The four tuning settings as the scene set them, taken by the first SetDifficult.
    struct TuningBase {
        float baseSpeed, maxSpeed, baseBounce, maxBounce;
    };
    std::optional<TuningBase> tuningBase;

    // Keeps the scene's values on the first call; later calls leave them.
    void KeepTuningBase() {
        if (!tuningBase) tuningBase = TuningBase{baseSpeed, maxSpeed, baseBounce, maxBounce};
    }
    // The scene's values times `multiplier`.
    void ScaleTuning(float multiplier) {
        KeepTuningBase();
        baseSpeed = tuningBase->baseSpeed * multiplier;
        maxSpeed = tuningBase->maxSpeed * multiplier;
        baseBounce = tuningBase->baseBounce * multiplier;
        maxBounce = tuningBase->maxBounce * multiplier;
    }

protected:
    MatchTuning() = default;
    ~MatchTuning() = default;
};
