#include "game/data/UserData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"
#include "game/core/Tarvo.h"

namespace {

using Json = nlohmann::json;

// Each reader leaves `out` alone when the key is missing or of the wrong type.
void Read(const Json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_string()) out = it->get<std::string>();
}

template <class Int>
void Read(const Json& j, const char* key, Int& out) requires std::is_integral_v<Int> && (!std::is_same_v<Int, bool>) {
    auto it = j.find(key);
    if (it == j.end()) return;
    constexpr auto lo = std::numeric_limits<Int>::min();
    constexpr auto hi = std::numeric_limits<Int>::max();
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        if (v <= static_cast<uint64_t>(hi)) out = static_cast<Int>(v);
    } else if (it->is_number_integer()) {
        auto v = it->get<int64_t>();
        if (v >= lo && v <= hi) out = static_cast<Int>(v);
    } else if (it->is_number_float()) {
        // A whole number written with a fraction part ("1000.0") is still that number.
        // Range first: converting a double outside the integer's range is undefined.
        double d = it->get<double>();
        if (d >= static_cast<double>(lo) && d < static_cast<double>(hi) + 1.0 && d == std::trunc(d))
            out = static_cast<Int>(d);
    }
}

void Read(const Json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_boolean()) out = it->get<bool>();
}

void Read(const Json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return;
    const double v = it->get<double>();
    if (std::isfinite(v)) out = static_cast<float>(std::clamp<double>(v, -std::numeric_limits<float>::max(),
                                                                      std::numeric_limits<float>::max()));
}

void Read(const Json& j, const char* key, std::vector<std::string>& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return;
    std::vector<std::string> list;
    for (const auto& el : *it) {
        if (!el.is_string()) return;  // not an array of texts: treated as missing
        list.push_back(el.get<std::string>());
    }
    out = std::move(list);
}

// A stored number below its valid range (an edited file, an older fault) is raised to the bottom
// of it, with a warning: a level below 1 has no stage row, a negative balance or counter makes
// no sense and would only grow more wrong.
template <class Int>
void AtLeast(Int& value, Int minimum, const char* key) {
    if (value >= minimum) return;
    Tarvo::LogWarning(fmt::format("UserData: stored {} {} is below {}; read as {}", key, value, minimum, minimum));
    value = minimum;
}

// A stored level outside [0, 1] is clamped into it, with a warning.
void Within(float& value, float lo, float hi, const char* key) {
    if (value >= lo && value <= hi) return;
    const float clamped = std::clamp(value, lo, hi);
    Tarvo::LogWarning(fmt::format("UserData: stored {} {} is outside [{}, {}]; read as {}", key, value, lo, hi, clamped));
    value = clamped;
}

void IntoValidRanges(UserData& d) {
    AtLeast(d.levelPlayer, 1, "levelPlayer");
    for (auto [value, key] : {std::pair{&d.currentXpPoint, "currentXpPoint"},
                              {&d.bit, "bit"},
                              {&d.crystal, "crystal"},
                              {&d.loginCount, "loginCount"},
                              {&d.killCount, "killCount"},
                              {&d.upgradeGyroCount, "upgradeGyroCount"},
                              {&d.useMaxSpinPowerCount, "useMaxSpinPowerCount"},
                              {&d.completeDailyMissionCount, "completeDailyMissionCount"},
                              {&d.dailyKill, "dailyKill"},
                              {&d.dailyWin, "dailyWin"},
                              {&d.dailyUseMaxSpinPower, "dailyUseMaxSpinPower"},
                              {&d.dailyCollectXp, "dailyCollectXp"},
                              {&d.dailyBattleTime, "dailyBattleTime"},
                              {&d.dailyCollectBit, "dailyCollectBit"},
                              {&d.lastDayLogin, "lastDayLogin"}})
        AtLeast(*value, 0, key);
    AtLeast(d.lastDateLogin, int64_t{0}, "lastDateLogin");
    Within(d.musicVolume, 0.0f, 1.0f, "musicVolume");
    Within(d.sfxVolume, 0.0f, 1.0f, "sfxVolume");
}

eng::SettingsStore* Store() {
    auto* engine = eng::Engine::Current();
    return engine ? engine->Service<eng::SettingsStore>() : nullptr;
}

// Keeps an unreadable record where a person can recover it: "_data.corrupt", or the next free
// "_data.corrupt.N" when an earlier, different one is already kept there.
void KeepCorrupt(eng::SettingsStore& store, const std::string& text) {
    std::string key = UserData::kCorruptKey;
    for (int n = 2; store.Has(key) && store.Get(key) != text; ++n) key = fmt::format("{}.{}", UserData::kCorruptKey, n);
    store.Set(key, text);
    if (!store.Flush()) Tarvo::LogError("UserData: could not store the unreadable profile under " + key);
    Tarvo::LogError(fmt::format("UserData: the stored profile ({} bytes) cannot be read; kept under \"{}\", "
                                "starting with a new profile",
                                text.size(), key));
}

}  // namespace

nlohmann::ordered_json UserData::ToJson() const {
    nlohmann::ordered_json j;
    j["playerName"] = playerName;
    j["levelPlayer"] = levelPlayer;
    j["currentXpPoint"] = currentXpPoint;
    j["bit"] = bit;
    j["crystal"] = crystal;
    j["gyroIdEquipped"] = gyroIdEquipped;
    j["gyroCollected"] = gyroCollected;
    j["unlockedAchievements"] = unlockedAchievements;
    j["unlockedDailyQuests"] = unlockedDailyQuests;
    j["unlockedDailyLogins"] = unlockedDailyLogins;
    j["loginCount"] = loginCount;
    j["lastLogin"] = lastLogin;
    j["killCount"] = killCount;
    j["highScore"] = highScore;
    j["upgradeGyroCount"] = upgradeGyroCount;
    j["useMaxSpinPowerCount"] = useMaxSpinPowerCount;
    j["completeDailyMissionCount"] = completeDailyMissionCount;
    j["dailyKill"] = dailyKill;
    j["dailyWin"] = dailyWin;
    j["dailyUseMaxSpinPower"] = dailyUseMaxSpinPower;
    j["dailyCollectXp"] = dailyCollectXp;
    j["dailyBattleTime"] = dailyBattleTime;
    j["dailyCollectBit"] = dailyCollectBit;
    j["lastDayLogin"] = lastDayLogin;
    j["lastDateLogin"] = lastDateLogin;
    j["isSfxOn"] = isSfxOn;
    j["isBgmOn"] = isBgmOn;
    j["isVibrateOn"] = isVibrateOn;
    j["isAlreadyRateUs"] = isAlreadyRateUs;
    j["musicVolume"] = musicVolume;
    j["sfxVolume"] = sfxVolume;
    j["isFullscreen"] = isFullscreen;
    j["isControlsHintShown"] = isControlsHintShown;
    return j;
}

std::string UserData::ToJsonText() const {
    // Invalid UTF-8 in a typed name is replaced rather than failing the save.
    return ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool UserData::FromJsonText(std::string_view text, UserData& out) {
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return false;
    UserData d;
    Read(j, "playerName", d.playerName);
    Read(j, "levelPlayer", d.levelPlayer);
    Read(j, "currentXpPoint", d.currentXpPoint);
    Read(j, "bit", d.bit);
    Read(j, "crystal", d.crystal);
    Read(j, "gyroIdEquipped", d.gyroIdEquipped);
    Read(j, "gyroCollected", d.gyroCollected);
    Read(j, "unlockedAchievements", d.unlockedAchievements);
    Read(j, "unlockedDailyQuests", d.unlockedDailyQuests);
    Read(j, "unlockedDailyLogins", d.unlockedDailyLogins);
    Read(j, "loginCount", d.loginCount);
    Read(j, "lastLogin", d.lastLogin);
    Read(j, "killCount", d.killCount);
    Read(j, "highScore", d.highScore);
    Read(j, "upgradeGyroCount", d.upgradeGyroCount);
    Read(j, "useMaxSpinPowerCount", d.useMaxSpinPowerCount);
    Read(j, "completeDailyMissionCount", d.completeDailyMissionCount);
    Read(j, "dailyKill", d.dailyKill);
    Read(j, "dailyWin", d.dailyWin);
    Read(j, "dailyUseMaxSpinPower", d.dailyUseMaxSpinPower);
    Read(j, "dailyCollectXp", d.dailyCollectXp);
    Read(j, "dailyBattleTime", d.dailyBattleTime);
    Read(j, "dailyCollectBit", d.dailyCollectBit);
    Read(j, "lastDayLogin", d.lastDayLogin);
    Read(j, "lastDateLogin", d.lastDateLogin);
    Read(j, "isSfxOn", d.isSfxOn);
    Read(j, "isBgmOn", d.isBgmOn);
    Read(j, "isVibrateOn", d.isVibrateOn);
    Read(j, "isAlreadyRateUs", d.isAlreadyRateUs);
    Read(j, "musicVolume", d.musicVolume);
    Read(j, "sfxVolume", d.sfxVolume);
    Read(j, "isFullscreen", d.isFullscreen);
    Read(j, "isControlsHintShown", d.isControlsHintShown);
    IntoValidRanges(d);
    out = std::move(d);
    return true;
}

UserData UserData::Load() {
    auto* store = Store();
    if (!store) {
        Tarvo::LogError("UserData: no stored settings; starting with a new profile that cannot be saved");
        return UserData{};
    }
    return Load(*store);
}

UserData UserData::Load(eng::SettingsStore& store) {
    std::string text = store.GetOr(kKey, "");
    UserData data;
    if (text.empty()) return data;
    if (!FromJsonText(text, data)) {
        KeepCorrupt(store, text);
        return UserData{};
    }
    return data;
}

bool UserData::Save() const {
    auto* store = Store();
    if (!store) {
        Tarvo::LogError("UserData: no stored settings; the profile is not saved");
        return false;
    }
    return Save(*store);
}

bool UserData::Save(eng::SettingsStore& store) const {
    store.Set(kKey, ToJsonText());
    // The durable write happens on the store's writer; a failure shows in SaveError.
    store.Commit();
    return !store.SaveError();
}
