// A monkey at the controls: every few frames it clicks a random button that is showing and
// interactable, taps a random spot of the screen, or presses back; it steers at random all the
// while. Afterwards the profile still makes sense: no negative balance, no gyro owned twice,
// nothing claimed twice, and the stored record parses and equals the game's own.
//
// GYRO_MONKEY_FRAMES (default 3000) and GYRO_MONKEY_SEED set the length and the seed; scripts/soak
// runs it for 20000 frames and more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/file/FileSettingsStore.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "game/app/GameSession.h"
#include "game/battle/MatchState.h"
#include "game/data/ProfileProperties.h"
#include "game/data/UserData.h"
#include "game/ui/UIManager.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

long EnvOr(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

template <class T>
std::vector<T> Duplicates(const std::vector<T>& list) {
    std::set<T> seen, twice;
    for (const T& x : list)
        if (!seen.insert(x).second) twice.insert(x);
    return {twice.begin(), twice.end()};
}

std::string Joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : ", ") + s;
    return out;
}

// The invariants of a profile, as text (empty: they hold).
std::string ProfileProblems(const UserData& d) {
    std::string p;
    if (d.bit < 0) p += " negative coins " + std::to_string(d.bit) + ";";
    if (d.crystal < 0) p += " negative crystals " + std::to_string(d.crystal) + ";";
    if (d.levelPlayer < 1) p += " level below 1;";
    if (auto dup = Duplicates(d.gyroCollected); !dup.empty()) p += " gyros owned twice: " + Joined(dup) + ";";
    if (std::find(d.gyroCollected.begin(), d.gyroCollected.end(), d.gyroIdEquipped) == d.gyroCollected.end())
        p += " the equipped gyro " + d.gyroIdEquipped + " is not owned;";
    if (auto dup = Duplicates(d.unlockedAchievements); !dup.empty()) p += " achievements claimed twice: " + Joined(dup) + ";";
    if (auto dup = Duplicates(d.unlockedDailyQuests); !dup.empty()) p += " quests claimed twice: " + Joined(dup) + ";";
    if (auto dup = Duplicates(d.unlockedDailyLogins); !dup.empty()) p += " login days claimed twice: " + Joined(dup) + ";";
    return p;
}

struct MonkeyCounts {
    int clicks = 0, taps = 0, backs = 0, matchesStarted = 0;
    std::map<std::string, int> clicked;  // button object name -> clicks
    std::set<int> states;                // menu states seen
};

TEST(Monkey, RandomButtonsTapsAndSteeringKeepTheProfileSound) {
    const long frames = EnvOr("GYRO_MONKEY_FRAMES", 3000);
    const auto seed = static_cast<uint32_t>(EnvOr("GYRO_MONKEY_SEED", 12345));
    const test_support::TempDir temp("monkey");
    const fs::path& dir = temp.path;

    MonkeyCounts counts;
    {
        GameSessionOptions o;
        o.profileDir = dir;
        o.seed = seed;
        o.lang = "en";
        GameSession game(o);
        ASSERT_TRUE(game.RunUntilHome());
        MatchState& gm = *MatchState::Instance();
        ProfileProperties& profile = *ProfileProperties::Instance();
        UIManager& ui = *game.ui();
        eng::Input& input = *game.engine().Service<eng::Input>();
        std::mt19937 rng(seed);
        auto chance = [&](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p; };
        const glm::vec2 screen = eng::UiSystem::ScreenSize();
        bool tapHeld = false;
        bool wasGameplay = false;

        for (long f = 0; f < frames; ++f) {
            counts.states.insert(static_cast<int>(ui.currentState));
            if (gm.isGameplay && !wasGameplay) ++counts.matchesStarted;
            wasGameplay = gm.isGameplay;
            // Steering: a new stick position now and then, like a thumb that never rests.
            if (f % 7 == 0) {
                std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
                input.SetAxisSource("Horizontal", "monkey", axis(rng));
                input.SetAxisSource("Vertical", "monkey", axis(rng));
            }
            if (tapHeld) {
                input.PointerRelease(input.pointerPosition());
                tapHeld = false;
            } else if (f % 5 == 0) {
                const double pick = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
                if (pick < 0.6) {
                    std::vector<eng::UiButton*> live;
                    for (eng::UiButton* b : game.engine().scene().FindObjectsOfType<eng::UiButton>())
                        if (b->gameObject()->activeInHierarchy() && b->IsInteractable()) live.push_back(b);
                    if (!live.empty()) {
                        eng::UiButton* b = live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(rng)];
                        ++counts.clicked[b->gameObject()->name];
                        ++counts.clicks;
                        b->Click();
                    }
                } else if (pick < 0.95) {
                    const glm::vec2 at{std::uniform_real_distribution<float>(0.0f, screen.x)(rng),
                                       std::uniform_real_distribution<float>(0.0f, screen.y)(rng)};
                    input.PointerPress(at);
                    tapHeld = true;
                    ++counts.taps;
                } else if (chance(0.5)) {
                    input.PressKey(eng::Key::Escape);
                    game.engine().RunFrame();
                    input.ReleaseKey(eng::Key::Escape);
                    ++counts.backs;
                }
            }
            game.engine().RunFrame();
            if (f % 500 == 0) {
                const std::string problems = ProfileProblems(*profile.userData);
                ASSERT_EQ(problems, "") << "after " << f << " frames";
            }
        }
        EXPECT_EQ(ProfileProblems(*profile.userData), "");
        // What the game holds is what it stored: the record parses and matches. The store writes
        // on a thread of its own, so the last frame's save may still be on its way to the disk.
        ASSERT_TRUE(game.bootstrap().settings().Flush()) << "the profile could not be written";
        std::ifstream in(dir / eng::FileSettingsStore::kFileName);
        ASSERT_TRUE(in) << "no profile was stored";
        std::stringstream text;
        text << in.rdbuf();
        const auto settings = nlohmann::json::parse(text.str(), nullptr, false);
        ASSERT_TRUE(settings.is_object() && settings.contains(UserData::kKey));
        UserData stored;
        ASSERT_TRUE(UserData::FromJsonText(settings[UserData::kKey].get<std::string>(), stored));
        EXPECT_EQ(ProfileProblems(stored), "");
        EXPECT_EQ(stored.ToJsonText(), profile.userData->ToJsonText()) << "the game's profile differs from the stored one";
        // The monkey got around: it reached more than the home screen and played.
        EXPECT_GE(counts.states.size(), 3u);
        EXPECT_GT(counts.clicks, frames / 20);
        if (frames >= 3000) {
            EXPECT_GE(counts.matchesStarted, 1);
        }
    }
    std::string states;
    for (int s : counts.states) states += std::to_string(s) + " ";
    std::printf("monkey: %ld frames, %d clicks on %zu buttons, %d taps, %d backs, %d matches, menu states %s\n",
                frames, counts.clicks, counts.clicked.size(), counts.taps, counts.backs, counts.matchesStarted,
                states.c_str());
}

}  // namespace
