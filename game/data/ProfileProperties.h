#pragma once
// The player's profile as the game controller exposes it: the loaded record and one property per
// field. Getters read the record; every setter writes its field, saves the whole profile and does
// the follow-up work of that field (screens, reward refresh, audio, rate-us). GameManager derives
// from this, so the properties keep their names there (GameManager::Instance()->Bit()); code that
// needs the profile only includes this header and reaches it through ProfileProperties::Instance().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Sequence.h"
#include "game/data/UserData.h"

class ProfileProperties {
public:
    // The game controller's profile (the controller is created when missing, as by
    // GameManager::Instance()); none once shutdown has begun.
    static ProfileProperties* Instance();
    // The profile of the controller in the scene, if there is one (never creates it).
    static ProfileProperties* Find(bool includeInactive = false);

    std::shared_ptr<UserData> userData;  // loaded by the start-up sequence

    // ---- Links to the screens and the audio ------------------------------------------------
    // Calls out of the controller into subsystems that register themselves here; a link that is
    // not set is skipped. The start-up's wait for the screens rides along with the setters' links.
    struct Links {
        std::function<eng::Sequence()> uiManagerInit;     // UIManager::Init, awaited by the start-up
        std::function<void(int level)> showPlayerLevel;   // home and result screens: level, level + 1
        std::function<void()> showRateUs;                 // UIManager::ShowRateUs (guards itself)
        std::function<void(int bit)> showBit;             // result screen and shop
        std::function<void(int crystal)> showCrystal;     // result screen and shop
        std::function<void()> refreshRewards;             // UIManager's RefreshRewarded(false, false)
        std::function<void()> switchSfx;                  // AudioManager::SwitchSfx
        std::function<void()> switchBgm;                  // AudioManager::SwitchBgm
    };
    Links links;

    const std::string& PlayerName() const;
    void SetPlayerName(const std::string& value);
    int32_t LevelPlayer() const;
    void SetLevelPlayer(int32_t value);
    int32_t CurrentXpPoint() const;
    void SetCurrentXpPoint(int32_t value);
    int32_t Bit() const;
    void SetBit(int32_t value);  // a rise of the balance also counts as Bit gathered today
    int32_t Crystal() const;
    void SetCrystal(int32_t value);
    const std::string& GyroIdEquipped() const;
    void SetGyroIdEquipped(const std::string& value);
    const std::vector<std::string>& GyroColledted() const;
    void SetGyroColledted(const std::vector<std::string>& value);
    const std::vector<std::string>& UnlockedAchievements() const;
    void SetUnlockedAchievements(const std::vector<std::string>& value);
    const std::vector<std::string>& UnlockedDailyQuests() const;
    void SetUnlockedDailyQuests(const std::vector<std::string>& value);
    const std::vector<std::string>& UnlockedDailyLogins() const;
    void SetUnlockedDailyLogins(const std::vector<std::string>& value);
    int32_t KillCount() const;
    void SetKillCount(int32_t value);
    int32_t LoginCount() const;
    void SetLoginCount(int32_t value);
    int32_t LastLogin() const;
    void SetLastLogin(int32_t value);
    int32_t DailyKill() const;
    void SetDailyKill(int32_t value);
    int32_t DailyWin() const;
    void SetDailyWin(int32_t value);
    int32_t DailyUseMaxSpinPower() const;
    void SetDailyUseMaxSpinPower(int32_t value);
    int32_t DailyCollectXp() const;
    void SetDailyCollectXp(int32_t value);
    int32_t DailyBattleTime() const;
    void SetDailyBattleTime(int32_t value);
    int32_t DailyCollectBit() const;
    void SetDailyCollectBit(int32_t value);
    int32_t UpgradeGyroCount() const;
    void SetUpgradeGyroCount(int32_t value);
    int32_t UseMaxSpinPowerCount() const;
    void SetUseMaxSpinPowerCount(int32_t value);
    int32_t CompleteDailyMissionCount() const;
    void SetCompleteDailyMissionCount(int32_t value);
    int32_t LastDayLogin() const;
    void SetLastDayLogin(int32_t value);
    int64_t LastDateLogin() const;
    void SetLastDateLogin(int64_t value);
    bool IsSfxOn() const;
    void SetIsSfxOn(bool value);
    bool IsBgmOn() const;
    void SetIsBgmOn(bool value);
    bool IsVibrateOn() const;
    void SetIsVibrateOn(bool value);
    bool isAlreadyRateUs() const;
    void SetIsAlreadyRateUs(bool value);
    // Levels 0 to 1, applied to the playing sound at once; `save` false while a slider is
    // dragged (the release saves).
    float MusicVolume() const;
    void SetMusicVolume(float value, bool save = true);
    float SfxVolume() const;
    void SetSfxVolume(float value, bool save = true);
    // The window mode, applied at once where there is a window.
    bool IsFullscreen() const;
    void SetIsFullscreen(bool value);
    bool IsControlsHintShown() const;
    void SetIsControlsHintShown(bool value);

    // Level-up rule, for the experience bar: when the experience reaches the "xn" of the current
    // level's stage row, the experience drops to 0 (the rest is lost) and the level rises by one.
    // At most one level per call; true when it rose.
    bool ApplyLevelUp();

protected:
    ProfileProperties() = default;
    ~ProfileProperties() = default;

private:
    UserData& Profile();
    const UserData& Profile() const;
    void SaveProfile();
    void RefreshRewards();
    void SetCounter(int32_t UserData::*field, int32_t value);
};
