#pragma once
// The seven-day login calendar, one tab of the rewards screen. On every calendar day on which
// the game is refreshed, the next day of the calendar is claimed and paid automatically; after
// day 7 it starts again at day 1. Its refresh is also where a new day is noticed: the daily
// quests are reset then. It feeds the home screen's next reward and its countdown.
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Image.h"
#include "game/core/GameManagerTypes.h"
#include "game/data/B_Rewards.h"
#include "game/progression/LocalDay.h"

namespace eng {
class UiText;
}

class ListDailyLogin;

class DailyLoginUI : public eng::Component {
public:
    std::vector<eng::Ref<ListDailyLogin>> listDailyLogin;  // settings: the seven days
    std::vector<B_DailyLogin> bDailyLogin;                  // the table of the last refresh
    eng::SpritePtr lockedSprite, canClaimedSprite, claimedSprite;              // days 1 to 6
    eng::SpritePtr lockedSpriteDay7, canClaimedSpriteDay7, claimedSpriteDay7;  // day 7
    std::vector<bool> isCanClaim, isClaimed;
    bool canClaim = false;
    int64_t dayTimeSpan = 0;
    double secondsUntilMidnight = 0.0;
    bool alreadyCheckNextReward = false;
    std::vector<eng::UiText*> labelDay;  // settings: the day captions

    static constexpr size_t kDays = 7;

    void Start() override;  // the day captions

    void RefreshDailyLogin(std::vector<B_DailyLogin> dailyLogin, bool check, bool resetCountDownDay);
    void SetNextReward();
    void UnlockDailyLogin(const std::string& newDailyLogin, int day, GameManagerTypes::REWARD_TYPE type, int quantity,
                          const std::string& gyroID);
    // A gyro of the table not owned yet, drawn at random (Giga forms included); empty when every
    // gyro is owned.
    static std::string GetFreeGyro();

    // The elements of `input` in a random order, drawn by a generator seeded from the clock;
    // `input` is left empty.
    template <class T>
    static std::vector<T> ShuffleList(std::vector<T>& input) {
        std::vector<T> output;
        output.reserve(input.size());
        std::mt19937_64 random(static_cast<uint64_t>(LocalDay::Now().time_since_epoch().count()));
        while (!input.empty()) {
            std::uniform_int_distribution<size_t> pick(0, input.size() - 1);
            const size_t index = pick(random);
            output.push_back(std::move(input[index]));
            input.erase(input.begin() + static_cast<std::ptrdiff_t>(index));
        }
        return output;
    }

private:
    int64_t questsResetFor_ = -1;  // the day whose quests this run has reset
    bool warnedTableSize_ = false;
};
