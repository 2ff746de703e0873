// The profile properties of the game controller. Every setter writes its field, then does its
// follow-up work in a fixed order; "Save" stores the whole profile durably.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/GameManager.h"

#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"
#include "game/core/Tarvo.h"
#include "game/data/DatabaseManager.h"
#include "game/core/Saturating.h"

namespace {
const UserData kNoProfile;  // what the getters read before the start-up has loaded the profile
}

UserData& GameManager::Profile() {
    if (!userData) {
        // A setter ran before the start-up sequence: load the stored profile now rather than
        // save a blank one over it.
        Tarvo::LogWarning("GameManager: profile changed before the start-up loaded it; loading it now");
        userData = std::make_shared<UserData>(UserData::Load());
    }
    return *userData;
}

const UserData& GameManager::Profile() const { return userData ? *userData : kNoProfile; }

void GameManager::SaveProfile() { Profile().Save(); }

void GameManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    if (auto* store = eng::GetService<eng::SettingsStore>()) store->Commit();
}

void GameManager::RefreshRewards() {
    if (links.refreshRewards) links.refreshRewards();
}

const std::string& GameManager::PlayerName() const { return Profile().playerName; }
void GameManager::SetPlayerName(const std::string& value) {
    Profile().playerName = value;
    SaveProfile();
}

int32_t GameManager::LevelPlayer() const { return Profile().levelPlayer; }
void GameManager::SetLevelPlayer(int32_t value) {
    Profile().levelPlayer = value;
    if (links.showPlayerLevel) links.showPlayerLevel(value);
    SaveProfile();
    if (value == 4 && links.showRateUs) links.showRateUs();
}

int32_t GameManager::CurrentXpPoint() const { return Profile().currentXpPoint; }
void GameManager::SetCurrentXpPoint(int32_t value) {
    Profile().currentXpPoint = value;
    SaveProfile();
}

int32_t GameManager::Bit() const { return Profile().bit; }
void GameManager::SetBit(int32_t value) {
    const int64_t gained = static_cast<int64_t>(value) - Profile().bit;
    Profile().bit = value;
    // Only a rise counts as Bit gathered today; spending takes nothing away from it.
    if (gained > 0) {
        const int64_t today = static_cast<int64_t>(Profile().dailyCollectBit) + gained;
        SetDailyCollectBit(static_cast<int32_t>(std::min<int64_t>(today, std::numeric_limits<int32_t>::max())));
    }
    if (links.showBit) links.showBit(value);
    SaveProfile();
}

int32_t GameManager::Crystal() const { return Profile().crystal; }
void GameManager::SetCrystal(int32_t value) {
    Profile().crystal = value;
    if (links.showCrystal) links.showCrystal(value);
    SaveProfile();
}

const std::string& GameManager::GyroIdEquipped() const { return Profile().gyroIdEquipped; }
void GameManager::SetGyroIdEquipped(const std::string& value) {
    Profile().gyroIdEquipped = value;
    SaveProfile();
}

const std::vector<std::string>& GameManager::GyroColledted() const { return Profile().gyroCollected; }
void GameManager::SetGyroColledted(const std::vector<std::string>& value) {
    Profile().gyroCollected = value;
    SaveProfile();
}

const std::vector<std::string>& GameManager::UnlockedAchievements() const { return Profile().unlockedAchievements; }
void GameManager::SetUnlockedAchievements(const std::vector<std::string>& value) {
    Profile().unlockedAchievements = value;
    SaveProfile();
}

const std::vector<std::string>& GameManager::UnlockedDailyQuests() const { return Profile().unlockedDailyQuests; }
void GameManager::SetUnlockedDailyQuests(const std::vector<std::string>& value) {
    Profile().unlockedDailyQuests = value;
    SaveProfile();
}

const std::vector<std::string>& GameManager::UnlockedDailyLogins() const { return Profile().unlockedDailyLogins; }
void GameManager::SetUnlockedDailyLogins(const std::vector<std::string>& value) {
    Profile().unlockedDailyLogins = value;
    SaveProfile();
}

// Counters that achievements and daily quests read: save, then refresh the rewards.
void GameManager::SetCounter(int32_t UserData::*field, int32_t value) {
    Profile().*field = value;
    SaveProfile();
    RefreshRewards();
}

int32_t GameManager::KillCount() const { return Profile().killCount; }
void GameManager::SetKillCount(int32_t value) { SetCounter(&UserData::killCount, value); }
int32_t GameManager::LoginCount() const { return Profile().loginCount; }
void GameManager::SetLoginCount(int32_t value) { SetCounter(&UserData::loginCount, value); }
int32_t GameManager::DailyKill() const { return Profile().dailyKill; }
void GameManager::SetDailyKill(int32_t value) { SetCounter(&UserData::dailyKill, value); }
int32_t GameManager::DailyWin() const { return Profile().dailyWin; }
void GameManager::SetDailyWin(int32_t value) { SetCounter(&UserData::dailyWin, value); }
int32_t GameManager::DailyUseMaxSpinPower() const { return Profile().dailyUseMaxSpinPower; }
void GameManager::SetDailyUseMaxSpinPower(int32_t value) { SetCounter(&UserData::dailyUseMaxSpinPower, value); }
int32_t GameManager::DailyCollectXp() const { return Profile().dailyCollectXp; }
void GameManager::SetDailyCollectXp(int32_t value) { SetCounter(&UserData::dailyCollectXp, value); }
int32_t GameManager::DailyBattleTime() const { return Profile().dailyBattleTime; }
void GameManager::SetDailyBattleTime(int32_t value) { SetCounter(&UserData::dailyBattleTime, value); }
int32_t GameManager::DailyCollectBit() const { return Profile().dailyCollectBit; }
void GameManager::SetDailyCollectBit(int32_t value) { SetCounter(&UserData::dailyCollectBit, value); }
int32_t GameManager::UpgradeGyroCount() const { return Profile().upgradeGyroCount; }
void GameManager::SetUpgradeGyroCount(int32_t value) { SetCounter(&UserData::upgradeGyroCount, value); }
int32_t GameManager::UseMaxSpinPowerCount() const { return Profile().useMaxSpinPowerCount; }
void GameManager::SetUseMaxSpinPowerCount(int32_t value) { SetCounter(&UserData::useMaxSpinPowerCount, value); }
int32_t GameManager::CompleteDailyMissionCount() const { return Profile().completeDailyMissionCount; }
void GameManager::SetCompleteDailyMissionCount(int32_t value) { SetCounter(&UserData::completeDailyMissionCount, value); }

int32_t GameManager::LastLogin() const { return Profile().lastLogin; }
void GameManager::SetLastLogin(int32_t value) {
    Profile().lastLogin = value;
    SaveProfile();
}

int32_t GameManager::LastDayLogin() const { return Profile().lastDayLogin; }
void GameManager::SetLastDayLogin(int32_t value) {
    Profile().lastDayLogin = value;
    SaveProfile();
}

int64_t GameManager::LastDateLogin() const { return Profile().lastDateLogin; }
void GameManager::SetLastDateLogin(int64_t value) {
    Profile().lastDateLogin = value;
    SaveProfile();
}

bool GameManager::IsSfxOn() const { return Profile().isSfxOn; }
void GameManager::SetIsSfxOn(bool value) {
    Profile().isSfxOn = value;
    if (links.switchSfx) links.switchSfx();
    SaveProfile();
}

bool GameManager::IsBgmOn() const { return Profile().isBgmOn; }
void GameManager::SetIsBgmOn(bool value) {
    Profile().isBgmOn = value;
    if (links.switchBgm) links.switchBgm();
    SaveProfile();
}

bool GameManager::IsVibrateOn() const { return Profile().isVibrateOn; }
void GameManager::SetIsVibrateOn(bool value) {
    Profile().isVibrateOn = value;
    SaveProfile();
}

float GameManager::MusicVolume() const { return Profile().musicVolume; }
void GameManager::SetMusicVolume(float value, bool save) {
    Profile().musicVolume = std::clamp(std::isfinite(value) ? value : 1.0f, 0.0f, 1.0f);
    if (links.switchBgm) links.switchBgm();
    if (save) SaveProfile();
}

float GameManager::SfxVolume() const { return Profile().sfxVolume; }
void GameManager::SetSfxVolume(float value, bool save) {
    Profile().sfxVolume = std::clamp(std::isfinite(value) ? value : 1.0f, 0.0f, 1.0f);
    if (links.switchSfx) links.switchSfx();
    if (save) SaveProfile();
}

bool GameManager::IsFullscreen() const { return Profile().isFullscreen; }
void GameManager::SetIsFullscreen(bool value) {
    Profile().isFullscreen = value;
    if (auto* mode = eng::GetService<eng::WindowMode>(); mode && mode->fullscreen() != value) mode->SetFullscreen(value);
    SaveProfile();
}

bool GameManager::IsControlsHintShown() const { return Profile().isControlsHintShown; }
void GameManager::SetIsControlsHintShown(bool value) {
    Profile().isControlsHintShown = value;
    SaveProfile();
}

bool GameManager::isAlreadyRateUs() const { return Profile().isAlreadyRateUs; }
void GameManager::SetIsAlreadyRateUs(bool value) {
    Profile().isAlreadyRateUs = value;
    SaveProfile();
}

bool GameManager::ApplyLevelUp() {
    auto* db = DatabaseManager::Instance();
    const B_Stage* stage = db ? db->stages.GetStage(LevelPlayer()) : nullptr;
    if (!stage || CurrentXpPoint() < stage->ExperieceNeed()) return false;
    SetCurrentXpPoint(0);
    SetLevelPlayer(SatAdd(LevelPlayer(), 1));
    return true;
}
