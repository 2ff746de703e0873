#pragma once
// The player's whole progress: one record, stored as compact JSON under the stored-settings key
// "_data". Field order is the key order of the stored text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {
class SettingsStore;
}

class UserData {
public:
    static constexpr const char* kKey = "_data";
    static constexpr const char* kCorruptKey = "_data.corrupt";

    std::string playerName = "Gyro Player";
    int32_t levelPlayer = 1;
    int32_t currentXpPoint = 0;
    int32_t bit = 1000;
    int32_t crystal = 1000;
    std::string gyroIdEquipped = "GD001";
    std::vector<std::string> gyroCollected{"GD001"};
    std::vector<std::string> unlockedAchievements;
    std::vector<std::string> unlockedDailyQuests;
    std::vector<std::string> unlockedDailyLogins;
    int32_t loginCount = 0;
    int32_t lastLogin = 0;
    int32_t killCount = 0;
    int32_t highScore = 0;
    int32_t upgradeGyroCount = 0;
    int32_t useMaxSpinPowerCount = 0;
    int32_t completeDailyMissionCount = 0;
    int32_t dailyKill = 0;
    int32_t dailyWin = 0;
    int32_t dailyUseMaxSpinPower = 0;
    int32_t dailyCollectXp = 0;
    int32_t dailyBattleTime = 0;
    int32_t dailyCollectBit = 0;
    int32_t lastDayLogin = 0;
    int64_t lastDateLogin = 0;  // local midnight of the last login claim, 100 ns ticks since year 1
    bool isSfxOn = true;
    bool isBgmOn = true;
    bool isVibrateOn = true;
    bool isAlreadyRateUs = false;
    // Desktop settings beside the three switches: levels 0 to 1 (a switch that is off stays
    // silent whatever its level) and the window mode.
    float musicVolume = 1.0f;
    float sfxVolume = 1.0f;
    bool isFullscreen = false;
    bool isControlsHintShown = false;  // the first match's steering hint has been shown

    // The stored profile, or a new default one (not stored until the first Save). A stored text
    // that cannot be read is kept under "_data.corrupt" (never overwritten by a later one) and
    // the game goes on with defaults.
    static UserData Load();
    static UserData Load(eng::SettingsStore& store);
    // Stores the record under "_data" and hands the stored settings to their writer, which writes
    // them durably off the game thread. False while the stored settings cannot be written.
    bool Save() const;
    bool Save(eng::SettingsStore& store) const;

    bool operator==(const UserData&) const = default;

    nlohmann::ordered_json ToJson() const;
    std::string ToJsonText() const;  // compact
    // Reads a stored record: missing keys and keys of the wrong JSON type keep their defaults;
    // numbers below their valid range (level >= 1, balances and counters >= 0) are raised to it.
    // False when the text is not a JSON object.
    static bool FromJsonText(std::string_view text, UserData& out);
};
