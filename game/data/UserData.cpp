#include "game/data/UserData.h"

#include <algorithm>
#include <charconv>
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

// Every stored field with its key, in the stored order: the one list the tree, the text and the
// reader share.
template <class Self, class F>
void ForEachField(Self& d, F&& f) {
    f("playerName", d.playerName);
    f("levelPlayer", d.levelPlayer);
    f("currentXpPoint", d.currentXpPoint);
    f("bit", d.bit);
    f("crystal", d.crystal);
    f("gyroIdEquipped", d.gyroIdEquipped);
    f("gyroCollected", d.gyroCollected);
    f("unlockedAchievements", d.unlockedAchievements);
    f("unlockedDailyQuests", d.unlockedDailyQuests);
    f("unlockedDailyLogins", d.unlockedDailyLogins);
    f("loginCount", d.loginCount);
    f("lastLogin", d.lastLogin);
    f("killCount", d.killCount);
    f("highScore", d.highScore);
    f("upgradeGyroCount", d.upgradeGyroCount);
    f("useMaxSpinPowerCount", d.useMaxSpinPowerCount);
    f("completeDailyMissionCount", d.completeDailyMissionCount);
    f("dailyKill", d.dailyKill);
    f("dailyWin", d.dailyWin);
    f("dailyUseMaxSpinPower", d.dailyUseMaxSpinPower);
    f("dailyCollectXp", d.dailyCollectXp);
    f("dailyBattleTime", d.dailyBattleTime);
    f("dailyCollectBit", d.dailyCollectBit);
    f("lastDayLogin", d.lastDayLogin);
    f("lastDateLogin", d.lastDateLogin);
    f("isSfxOn", d.isSfxOn);
    f("isBgmOn", d.isBgmOn);
    f("isVibrateOn", d.isVibrateOn);
    f("isAlreadyRateUs", d.isAlreadyRateUs);
    f("musicVolume", d.musicVolume);
    f("sfxVolume", d.sfxVolume);
    f("isFullscreen", d.isFullscreen);
    f("isControlsHintShown", d.isControlsHintShown);
}

// A compact JSON object written key by key, byte for byte as nlohmann's dump(-1) with invalid
// UTF-8 replaced writes it. Plain printable ASCII texts (ids, most names) are copied as they are;
// any other text, and every float, goes through the library's own writer.
class CompactJsonWriter {
public:
    explicit CompactJsonWriter(std::string& out) : out_(out) {}

    template <class T>
    void Field(const char* key, const T& value) {
        out_ += first_ ? "{\"" : ",\"";
        first_ = false;
        out_ += key;
        out_ += "\":";
        Value(value);
    }
    void End() { out_ += first_ ? "{}" : "}"; }

private:
    void Value(const std::string& text) {
        const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
            return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
        });
        if (!plain) {
            out_ += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
            return;
        }
        out_ += '"';
        out_ += text;
        out_ += '"';
    }
    void Value(const std::vector<std::string>& texts) {
        out_ += '[';
        for (size_t i = 0; i < texts.size(); ++i) {
            if (i) out_ += ',';
            Value(texts[i]);
        }
        out_ += ']';
    }
    void Value(bool b) { out_ += b ? "true" : "false"; }
    void Value(float f) { out_ += Json(f).dump(); }
    template <class Int>
    void Value(Int i) requires std::is_integral_v<Int> && (!std::is_same_v<Int, bool>) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, i).ptr;
        out_.append(digits, end);
    }

    std::string& out_;
    bool first_ = true;
};

}  // namespace

nlohmann::ordered_json UserData::ToJson() const {
    nlohmann::ordered_json j;
    ForEachField(*this, [&j](const char* key, const auto& value) { j[key] = value; });
    return j;
}

std::string UserData::ToJsonText() const {
    // The text is written straight out, as the tree's dump writes it: a save runs on the game
    // thread, and building the tree of some 300 texts first cost ten times the writing.
    size_t listed = 0;
    for (const auto* list : {&gyroCollected, &unlockedAchievements, &unlockedDailyQuests, &unlockedDailyLogins})
        for (const auto& id : *list) listed += id.size() + 3;
    std::string out;
    out.reserve(1024 + playerName.size() + listed);
    CompactJsonWriter writer(out);
    ForEachField(*this, [&writer](const char* key, const auto& value) { writer.Field(key, value); });
    writer.End();
    return out;
}

bool UserData::FromJsonText(std::string_view text, UserData& out) {
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return false;
    UserData d;
    ForEachField(d, [&j](const char* key, auto& value) { Read(j, key, value); });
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
