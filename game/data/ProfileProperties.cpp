// The profile properties of the game controller. Every setter writes its field, then does its
// follow-up work in a fixed order; "Save" stores the whole profile durably.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/data/ProfileProperties.h"

#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "game/core/Tarvo.h"
#include "game/data/DatabaseManager.h"
#include "game/core/Saturating.h"

namespace {
const UserData kNoProfile;  // what the getters read before the start-up has loaded the profile
}

// Setters come through this overload, which creates the profile on first use. The getters are
// const and get the other overload, which loads nothing.
UserData& ProfileProperties::Profile() {
    if (!userData) {
        // A setter ran before the start-up sequence: load the stored profile now rather than
        // save a blank one over it.
        Tarvo::LogWarning("GameManager: profile changed before the start-up loaded it; loading it now");
        userData = std::make_shared<UserData>(UserData::Load());
    }
    return *userData;
}

// Before the profile is loaded, a getter sees the default values of UserData. Reference-returning
// getters then refer to kNoProfile, and afterwards to the live profile, so their results change
// with later setter calls.
const UserData& ProfileProperties::Profile() const { return userData ? *userData : kNoProfile; }

// Writes the whole profile, not just the field last set, so changes that an earlier call left
// unsaved are stored too.
void ProfileProperties::SaveProfile() { Profile().Save(); }

void ProfileProperties::RefreshRewards() {
    // An unset link is skipped, so the setters also work while nothing is connected.
    if (links.refreshRewards) links.refreshRewards();
}

const std::string& ProfileProperties::PlayerName() const { return Profile().playerName; }
void ProfileProperties::SetPlayerName(const std::string& value) {
    Profile().playerName = value;
    SaveProfile();
}

int32_t ProfileProperties::LevelPlayer() const { return Profile().levelPlayer; }
void ProfileProperties::SetLevelPlayer(int32_t value) {
    Profile().levelPlayer = value;
    // The new level is in the profile before the link runs, so code called from it already reads
    // the new value.
    if (links.showPlayerLevel) links.showPlayerLevel(value);
    SaveProfile();
    // Tests for the value 4 itself, not for passing it: going from 3 to 5 skips the prompt, and
    // setting 4 again repeats it. The profile is stored before the prompt opens.
    if (value == 4 && links.showRateUs) links.showRateUs();
}

int32_t ProfileProperties::CurrentXpPoint() const { return Profile().currentXpPoint; }
void ProfileProperties::SetCurrentXpPoint(int32_t value) {
    Profile().currentXpPoint = value;
    SaveProfile();
}

int32_t ProfileProperties::Bit() const { return Profile().bit; }
void ProfileProperties::SetBit(int32_t value) {
    // Must be computed before the field is overwritten. The 64-bit subtraction keeps a large
    // difference between two int32_t values from overflowing.
    const int64_t gained = static_cast<int64_t>(value) - Profile().bit;
    Profile().bit = value;
    // Only a rise counts as Bit gathered today; spending takes nothing away from it.
    if (gained > 0) {
        // Going from 100 to 150 with 20 gathered today gives 70; going on from 150 to 120 leaves
        // 70. The sum is formed in 64 bits and capped at the int32_t maximum instead of wrapping.
        const int64_t today = static_cast<int64_t>(Profile().dailyCollectBit) + gained;
        // This setter saves and refreshes the rewards itself, so the new balance has to be in the
        // profile already. A rise therefore saves twice, here and at the end, and refreshes the
        // rewards before showBit runs.
        SetDailyCollectBit(static_cast<int32_t>(std::min<int64_t>(today, std::numeric_limits<int32_t>::max())));
    }
    if (links.showBit) links.showBit(value);
    SaveProfile();
}

int32_t ProfileProperties::Crystal() const { return Profile().crystal; }
void ProfileProperties::SetCrystal(int32_t value) {
    // Unlike Bit, a rise in Crystal feeds no daily counter and triggers no rewards refresh.
    Profile().crystal = value;
    if (links.showCrystal) links.showCrystal(value);
    SaveProfile();
}

const std::string& ProfileProperties::GyroIdEquipped() const { return Profile().gyroIdEquipped; }
void ProfileProperties::SetGyroIdEquipped(const std::string& value) {
    Profile().gyroIdEquipped = value;
    SaveProfile();
}

const std::vector<std::string>& ProfileProperties::GyroColledted() const { return Profile().gyroCollected; }
void ProfileProperties::SetGyroColledted(const std::vector<std::string>& value) {
    // Replaces the whole list; to add one id, a caller passes a copy of the current list with the
    // id appended. The three unlocked lists below work the same way.
    Profile().gyroCollected = value;
    SaveProfile();
}

const std::vector<std::string>& ProfileProperties::UnlockedAchievements() const { return Profile().unlockedAchievements; }
void ProfileProperties::SetUnlockedAchievements(const std::vector<std::string>& value) {
    Profile().unlockedAchievements = value;
    SaveProfile();
}

const std::vector<std::string>& ProfileProperties::UnlockedDailyQuests() const { return Profile().unlockedDailyQuests; }
void ProfileProperties::SetUnlockedDailyQuests(const std::vector<std::string>& value) {
    Profile().unlockedDailyQuests = value;
    SaveProfile();
}

const std::vector<std::string>& ProfileProperties::UnlockedDailyLogins() const { return Profile().unlockedDailyLogins; }
void ProfileProperties::SetUnlockedDailyLogins(const std::vector<std::string>& value) {
    Profile().unlockedDailyLogins = value;
    SaveProfile();
}

// Counters that achievements and daily quests read: save, then refresh the rewards.
void ProfileProperties::SetCounter(int32_t UserData::*field, int32_t value) {
    // The member pointer picks the counter, which gives the setters below one shared order of
    // steps. Saving comes first, so the counter is stored before any reward work starts.
    Profile().*field = value;
    SaveProfile();
    RefreshRewards();
}

int32_t ProfileProperties::KillCount() const { return Profile().killCount; }
// Takes the new total, not an increment, as do the other counter setters: a caller adds to the
// getter's value and passes the sum.
void ProfileProperties::SetKillCount(int32_t value) { SetCounter(&UserData::killCount, value); }
int32_t ProfileProperties::LoginCount() const { return Profile().loginCount; }
void ProfileProperties::SetLoginCount(int32_t value) { SetCounter(&UserData::loginCount, value); }
int32_t ProfileProperties::DailyKill() const { return Profile().dailyKill; }
void ProfileProperties::SetDailyKill(int32_t value) { SetCounter(&UserData::dailyKill, value); }
int32_t ProfileProperties::DailyWin() const { return Profile().dailyWin; }
void ProfileProperties::SetDailyWin(int32_t value) { SetCounter(&UserData::dailyWin, value); }
int32_t ProfileProperties::DailyUseMaxSpinPower() const { return Profile().dailyUseMaxSpinPower; }
void ProfileProperties::SetDailyUseMaxSpinPower(int32_t value) { SetCounter(&UserData::dailyUseMaxSpinPower, value); }
int32_t ProfileProperties::DailyCollectXp() const { return Profile().dailyCollectXp; }
void ProfileProperties::SetDailyCollectXp(int32_t value) { SetCounter(&UserData::dailyCollectXp, value); }
int32_t ProfileProperties::DailyBattleTime() const { return Profile().dailyBattleTime; }
void ProfileProperties::SetDailyBattleTime(int32_t value) { SetCounter(&UserData::dailyBattleTime, value); }
int32_t ProfileProperties::DailyCollectBit() const { return Profile().dailyCollectBit; }
// SetBit calls this for every rise of the balance, so gaining Bit also refreshes the rewards.
void ProfileProperties::SetDailyCollectBit(int32_t value) { SetCounter(&UserData::dailyCollectBit, value); }
int32_t ProfileProperties::UpgradeGyroCount() const { return Profile().upgradeGyroCount; }
void ProfileProperties::SetUpgradeGyroCount(int32_t value) { SetCounter(&UserData::upgradeGyroCount, value); }
int32_t ProfileProperties::UseMaxSpinPowerCount() const { return Profile().useMaxSpinPowerCount; }
void ProfileProperties::SetUseMaxSpinPowerCount(int32_t value) { SetCounter(&UserData::useMaxSpinPowerCount, value); }
int32_t ProfileProperties::CompleteDailyMissionCount() const { return Profile().completeDailyMissionCount; }
void ProfileProperties::SetCompleteDailyMissionCount(int32_t value) { SetCounter(&UserData::completeDailyMissionCount, value); }

int32_t ProfileProperties::LastLogin() const { return Profile().lastLogin; }
void ProfileProperties::SetLastLogin(int32_t value) {
    // The three login stamps are saved without a rewards refresh; of the login values, only
    // LoginCount goes through SetCounter.
    Profile().lastLogin = value;
    SaveProfile();
}

int32_t ProfileProperties::LastDayLogin() const { return Profile().lastDayLogin; }
void ProfileProperties::SetLastDayLogin(int32_t value) {
    Profile().lastDayLogin = value;
    SaveProfile();
}

int64_t ProfileProperties::LastDateLogin() const { return Profile().lastDateLogin; }
void ProfileProperties::SetLastDateLogin(int64_t value) {
    Profile().lastDateLogin = value;
    SaveProfile();
}

bool ProfileProperties::IsSfxOn() const { return Profile().isSfxOn; }
void ProfileProperties::SetIsSfxOn(bool value) {
    Profile().isSfxOn = value;
    // The link is called without the new value, so the field has to be written before it. The same
    // holds for switchBgm and for the volume setters.
    if (links.switchSfx) links.switchSfx();
    SaveProfile();
}

bool ProfileProperties::IsBgmOn() const { return Profile().isBgmOn; }
void ProfileProperties::SetIsBgmOn(bool value) {
    Profile().isBgmOn = value;
    if (links.switchBgm) links.switchBgm();
    SaveProfile();
}

bool ProfileProperties::IsVibrateOn() const { return Profile().isVibrateOn; }
void ProfileProperties::SetIsVibrateOn(bool value) {
    Profile().isVibrateOn = value;
    SaveProfile();
}

float ProfileProperties::MusicVolume() const { return Profile().musicVolume; }
void ProfileProperties::SetMusicVolume(float value, bool save) {
    // NaN and both infinities become full volume, since std::clamp would let NaN through. Finite
    // values are limited to the range: 1.7 gives 1.0 and -0.2 gives 0.0.
    Profile().musicVolume = std::clamp(std::isfinite(value) ? value : 1.0f, 0.0f, 1.0f);
    if (links.switchBgm) links.switchBgm();
    // With `save` false the new volume takes effect in memory only and reaches storage with the
    // next save of any property.
    if (save) SaveProfile();
}

float ProfileProperties::SfxVolume() const { return Profile().sfxVolume; }
void ProfileProperties::SetSfxVolume(float value, bool save) {
    // Uses the same limits as the music volume, so the profile never receives a non-finite value
    // from this setter.
    Profile().sfxVolume = std::clamp(std::isfinite(value) ? value : 1.0f, 0.0f, 1.0f);
    if (links.switchSfx) links.switchSfx();
    if (save) SaveProfile();
}

bool ProfileProperties::IsFullscreen() const { return Profile().isFullscreen; }
void ProfileProperties::SetIsFullscreen(bool value) {
    Profile().isFullscreen = value;
    // The window is asked only when its state differs, so recording a change that it has already
    // made does not request it again. Without a WindowMode service the choice is still saved.
    if (auto* mode = eng::GetService<eng::WindowMode>(); mode && mode->fullscreen() != value) mode->SetFullscreen(value);
    SaveProfile();
}

bool ProfileProperties::IsControlsHintShown() const { return Profile().isControlsHintShown; }
void ProfileProperties::SetIsControlsHintShown(bool value) {
    Profile().isControlsHintShown = value;
    SaveProfile();
}

bool ProfileProperties::isAlreadyRateUs() const { return Profile().isAlreadyRateUs; }
void ProfileProperties::SetIsAlreadyRateUs(bool value) {
    Profile().isAlreadyRateUs = value;
    SaveProfile();
}

// Raises the level by at most one per call and returns whether it did.
bool ProfileProperties::ApplyLevelUp() {
    auto* db = DatabaseManager::Instance();
    const B_Stage* stage = db ? db->stages.GetStage(LevelPlayer()) : nullptr;
    // A missing database or stage row means no level-up. Reaching the needed amount exactly is
    // enough: with 100 needed, 99 fails and 100 passes.
    if (!stage || CurrentXpPoint() < stage->ExperieceNeed()) return false;
    // Points above the need are not carried over: 130 of 100 also becomes 0. The reset comes
    // before the level change, so the links called by SetLevelPlayer already see zero points.
    SetCurrentXpPoint(0);
    SetLevelPlayer(SatAdd(LevelPlayer(), 1));
    return true;
}
