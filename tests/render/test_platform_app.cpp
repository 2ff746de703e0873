// Platform odds and ends: which addresses may be opened, the device language,
// vibration without a vibrator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/app/Haptics.h"
#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

using namespace eng;

// Checks the helpers that open web addresses, name the device language and vibrate, mostly through
// tables of inputs and expected results. OpenURL takes no engine argument, so the tests set up an
// Engine first and give it, or leave out, the opener to be used. The last two tests change state
// shared by the whole process: the environment and the log capture.
TEST(PlatformTest, OnlyWebAddressesAreOpened) {
    // Order and count matter below: three rows are accepted, and the second of them is expected at
    // opened[1].
    struct { const char* url; bool ok; } table[] = {
        {"https://play.google.com/store/apps/details?id=com.tarvo.gyro", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a#b", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"https://example.com\\..\\x", false},
        {"  https://example.com", false},
        {"", false},
        {"xdg-open https://example.com", false},
    };
    Engine engine;
    // The engine takes ownership of the recorder; rec only borrows it and is valid while the
    // engine holds it.
    auto* rec = engine.Provide<UrlOpener, RecordingUrlOpener>(std::make_unique<RecordingUrlOpener>());
    for (auto& row : table) {
        EXPECT_EQ(IsWebUrl(row.url), row.ok) << row.url;
        EXPECT_EQ(OpenURL(row.url), row.ok) << row.url;
    }
    ASSERT_EQ(rec->opened.size(), 3u);
    EXPECT_EQ(rec->opened[1], "http://example.com");
}

// The address is a valid one, so the false result comes from the absent opener, not from the
// address check.
TEST(PlatformTest, WithoutAnOpenerNothingIsOpened) {
    Engine engine;
    EXPECT_FALSE(OpenURL("https://example.com"));
}

TEST(PlatformTest, LanguageTags) {
    // The region is dropped except for pt and zh, letter case is normalised, the old code "in"
    // becomes "id", and an empty language falls back to "en". A whole locale name is cut down too:
    // "en_US.UTF-8" gives "en".
    struct { const char* lang; const char* country; const char* tag; } table[] = {
        {"en", "US", "en"}, {"id", "ID", "id"}, {"in", "ID", "id"}, {"pt", "BR", "pt-BR"}, {"pt", "", "pt"},
        {"vi", "VN", "vi"}, {"zh", "cn", "zh-CN"}, {"JA", "JP", "ja"}, {"", "", "en"}, {"en_US.UTF-8", "", "en"},
    };
    for (auto& row : table) EXPECT_EQ(LanguageTag(row.lang, row.country), row.tag) << row.lang << "/" << row.country;
}

TEST(PlatformTest, DeviceLanguageFollowsTheSystemLocale) {
    // Copies the value, because the pointer from getenv may stop being valid once setenv runs. The
    // optional keeps "not set" apart from "set but empty".
    auto keep = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto lang = keep("LANG"), language = keep("LANGUAGE");
    unsetenv("LANGUAGE");
    struct { const char* env; const char* tag; } table[] = {{"pt_BR.UTF-8", "pt-BR"}, {"vi_VN.UTF-8", "vi"},
                                                            {"id_ID", "id"}};
    for (auto& row : table) {
        setenv("LANG", row.env, 1);
        EXPECT_EQ(DeviceLanguage(), row.tag) << row.env;
    }
    // The loop has set LANG, so it must be removed if it was absent before. LANGUAGE is already
    // unset by then and needs no such branch.
    if (lang) setenv("LANG", lang->c_str(), 1);
    else unsetenv("LANG");
    if (language) setenv("LANGUAGE", language->c_str(), 1);
}

TEST(PlatformTest, VibrationWithoutADeviceIsALogLine) {
    std::vector<std::string> lines;
    Log::SetCapture([&](Log::Level, const std::string& m) { lines.push_back(m); });
    Haptics h;
    h.Vibrate(30);
    // A zero length is not a request: the count stays 1 and the last length stays 30.
    h.Vibrate(0);
    EXPECT_EQ(h.requestCount(), 1);
    EXPECT_EQ(h.lastMilliseconds(), 30);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("30 ms"), std::string::npos);

    int rumbled = 0;
    // Returning true tells Haptics that the handler took the vibration.
    h.SetRumble([&](int ms) {
        rumbled = ms;
        return true;
    });
    h.Vibrate(100);
    EXPECT_EQ(rumbled, 100);
    EXPECT_EQ(lines.size(), 1u) << "a gamepad took it: no log line";
    // The capture refers to the local lines, so it must be detached before this test returns.
    Log::SetCapture(nullptr);
}
