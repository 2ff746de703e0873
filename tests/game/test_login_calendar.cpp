// The seven-day login calendar over a settable clock and two time zones (one with daylight
// saving): the automatic claim, one claim per calendar day, the cycle of seven, the daily reset
// of the quests it triggers, and the home screen's next reward with its countdown.
#include <set>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "tests/game/RewardsFixture.h"
#include "game/data/ProfileProperties.h"

namespace {

using namespace rewards_test;

// What the profile held whenever the login count or the last claimed day changed.
struct Claim {
    eng::LocalDateTime at;
    int loginCount = 0, lastDayLogin = 0, bit = 0, crystal = 0, dailyKill = 0, dailyCollectBit = 0;
    int64_t lastDateLogin = 0;
    std::vector<std::string> dailyQuests, logins;
};

class ClaimRecorder : public eng::Component {
public:
    std::vector<Claim>* claims = nullptr;
    void Update() override {
        ProfileProperties* gm = ProfileProperties::Instance();
        if (!gm || !claims || !gm->userData) return;
        if (!claims->empty() && claims->back().loginCount == gm->LoginCount() &&
            claims->back().lastDayLogin == gm->LastDayLogin())
            return;
        if (claims->empty() && gm->LoginCount() == 0) return;
        claims->push_back({eng::ToLocal(LocalDay::Now()), gm->LoginCount(), gm->LastDayLogin(), gm->Bit(), gm->Crystal(),
                           gm->DailyKill(), gm->DailyCollectBit(), gm->LastDateLogin(), gm->UnlockedDailyQuests(),
                           gm->UnlockedDailyLogins()});
    }
};

struct Zone {
    const char* tz;
    const char* name;
    int secondsOn14March2027;  // the length of that day in the zone (DST starts in New York)
};

class LoginCalendar : public ::testing::TestWithParam<Zone> {
protected:
    ZoneScope zone{GetParam().tz};
    TempDir dir;
    Game game{dir.path};
    std::vector<Claim> claims;

    void StartRecording(const std::string& at) {
        game.Start(At(at), [this](GameBootstrap& b) {
            b.engine().scene().CreateObject("ClaimRecorder")->AddComponent<ClaimRecorder>()->claims = &claims;
        });
    }
    std::vector<std::string> Days(int last) {
        std::vector<std::string> ids;
        for (int d = 1; d <= last; ++d) ids.push_back("DL" + std::to_string(d));
        return ids;
    }
    // `c` is the claim of `day` of the cycle, the player's day-th login, made on `date`.
    void ExpectClaimOf(const Claim& c, eng::LocalDate date, int day) {
        SCOPED_TRACE("the claim of day " + std::to_string(day));
        EXPECT_EQ(c.at.date, date);
        EXPECT_EQ(c.loginCount, day);
        EXPECT_EQ(c.lastDayLogin, day);
        EXPECT_EQ(c.lastDateLogin, LocalDay::Ticks(date));
        EXPECT_EQ(c.logins, Days(day));
    }
    // Stores `profile` as one that has claimed days 1 to `day` of the cycle, the last on `lastClaim`.
    void StoreClaimedUpTo(UserData profile, int day, int64_t lastClaim) {
        profile.lastDayLogin = day;
        profile.unlockedDailyLogins = Days(day);
        profile.lastDateLogin = lastClaim;
        game.StoreProfile(profile);
    }
};

TEST_P(LoginCalendar, ANewProfileClaimsDayOneBeforeMidnightOfTheYearsLastDayAndDayTwoAfterIt) {
    // Counters left from before the calendar: the first refresh resets them before it pays.
    UserData seeded;
    seeded.dailyKill = 4;
    seeded.dailyCollectXp = 120;
    seeded.unlockedDailyQuests = {"DQ31A31122026"};
    game.StoreProfile(seeded);

    StartRecording("2026-12-31T23:59:58");
    game.Seconds(60.0);

    ASSERT_EQ(claims.size(), 2u);
    const Claim& first = claims[0];
    ExpectClaimOf(first, {2026, 12, 31}, 1);
    EXPECT_EQ(first.bit, 1300);  // day 1: 300 Bit
    EXPECT_EQ(first.dailyKill, 0);
    EXPECT_TRUE(first.dailyQuests.empty());
    EXPECT_EQ(first.dailyCollectBit, 300);  // reset first, then the day's Bit counted

    const Claim& second = claims[1];
    ExpectClaimOf(second, {2027, 1, 1}, 2);
    EXPECT_EQ(second.crystal, 1050);  // day 2: 50 Crystal
    EXPECT_EQ(second.dailyCollectBit, 0);  // the new day's reset

    // The new day's quests and the reward of day 3 with the time to the next midnight.
    EXPECT_EQ(game.ActiveQuestIds(), (std::vector<std::string>{"DQ01A", "DQ01B", "DQ01C", "DQ01D"}));
    ASSERT_TRUE(game.home().nextReward);
    EXPECT_EQ(game.home().nextReward->day, 3);
    EXPECT_TRUE(game.home().nextRewardButton->gameObject()->activeSelf());
    EXPECT_NEAR(game.home().timeSpanNextReward, LocalDay::SecondsUntilMidnight(), 1.5);
    EXPECT_EQ(ProfileProperties::Instance()->Bit(), 1300);
    EXPECT_EQ(ProfileProperties::Instance()->Crystal(), 1050);
}

TEST_P(LoginCalendar, TheCountdownResynchronisesAndClaimsThePassingMidnightWithinAMinute) {
    StartRecording("2027-03-13T23:59:20");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(game.home().nextReward->day, 2);
    const eng::WallTime midnight = eng::LocalMidnight({2027, 3, 14});
    game.Seconds(std::chrono::duration<double>(midnight - LocalDay::Now()).count() + 60.0);

    ASSERT_EQ(claims.size(), 2u);
    const eng::LocalDateTime at = claims[1].at;
    EXPECT_EQ(at.date, (eng::LocalDate{2027, 3, 14}));
    EXPECT_LT(at.time.SecondsSinceMidnight(), 60);
    EXPECT_EQ(claims[1].lastDateLogin, Ticks(2027, 3, 14));
    // The panel counts down the whole new day, which is an hour short where the clocks go forward.
    EXPECT_EQ(game.home().nextReward->day, 3);
    const double elapsed = std::chrono::duration<double>(LocalDay::Now() - midnight).count();
    EXPECT_NEAR(game.home().timeSpanNextReward + elapsed, GetParam().secondsOn14March2027, 2.0);
}

TEST_P(LoginCalendar, LaterTheSameDayNothingMoreIsPaidAndTheDaysShowClaimedOrLocked) {
    game.Start(At("2027-02-10T08:00:00"));
    ASSERT_EQ(ProfileProperties::Instance()->LoginCount(), 1);
    game.Stop();
    StartRecording("2027-02-10T21:30:00");
    game.ui().ChangeMenu(UIManager::MENU_STATE::HOME);
    game.Refresh(true);
    game.Seconds(2.0);

    EXPECT_TRUE(claims.empty() || claims.back().loginCount == 1);
    EXPECT_EQ(ProfileProperties::Instance()->LoginCount(), 1);
    EXPECT_EQ(ProfileProperties::Instance()->Bit(), 1300);
    DailyLoginUI& calendar = game.login();
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE("day " + std::to_string(i + 1));
        ListDailyLogin& day = *calendar.listDailyLogin[i];
        const bool claimed = i == 0;
        EXPECT_EQ(day.claimed, claimed);
        EXPECT_EQ(day.claimedIcon->activeSelf(), claimed);
        EXPECT_FALSE(day.buttonsClaim->interactable);
        const eng::SpritePtr expected = claimed ? calendar.claimedSprite
                                        : i == 6 ? calendar.lockedSpriteDay7
                                                 : calendar.lockedSprite;
        EXPECT_EQ(day.buttonImage->sprite, expected);
        EXPECT_NEAR(day.buttonImage->color.r, claimed ? 1.0f : 100.0f / 255.0f, 1e-4);
    }
}

TEST_P(LoginCalendar, ThreeDaysAwayClaimsTheNextDayNotThreeAcrossTheEndOfAMonth) {
    for (const char* day : {"2027-01-30T12:00:00", "2027-01-31T12:00:00", "2027-02-01T12:00:00"}) {
        game.Start(At(day));
        game.Stop();
    }
    UserData before = game.StoredProfile();
    ASSERT_EQ(before.lastDayLogin, 3);
    ASSERT_EQ(before.unlockedDailyLogins, Days(3));

    game.Start(At("2027-02-04T07:15:00"));
    EXPECT_EQ(ProfileProperties::Instance()->LastDayLogin(), 4);
    EXPECT_EQ(ProfileProperties::Instance()->LoginCount(), 4);
    EXPECT_EQ(ProfileProperties::Instance()->UnlockedDailyLogins(), Days(4));
    EXPECT_EQ(ProfileProperties::Instance()->LastDateLogin(), Ticks(2027, 2, 4));
    EXPECT_EQ(ProfileProperties::Instance()->Crystal(), before.crystal + 100);  // day 4: 100 Crystal
    EXPECT_EQ(game.home().nextReward->day, 5);
}

TEST_P(LoginCalendar, AfterDaySevenTheNextDayFirstShowsEveryDayClaimedThenClaimsDayOne) {
    UserData six;
    six.loginCount = 6;
    StoreClaimedUpTo(six, 6, Ticks(2027, 6, 29));

    // Day 7: a gyro not owned yet, added once and equipped.
    game.Start(At("2027-06-30T18:00:00"));
    EXPECT_EQ(ProfileProperties::Instance()->LastDayLogin(), 7);
    EXPECT_EQ(ProfileProperties::Instance()->UnlockedDailyLogins(), Days(7));
    const std::vector<std::string> owned = ProfileProperties::Instance()->GyroColledted();
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_EQ(std::set<std::string>(owned.begin(), owned.end()).size(), 2u);
    EXPECT_EQ(ProfileProperties::Instance()->GyroIdEquipped(), owned[1]);
    EXPECT_EQ(game.home().nextReward->day, 1);

    // The next day, refreshed by hand one step at a time: the first refresh clears the cycle
    // and pays nothing, the next one claims day 1.
    game.clock().Set(At("2027-07-01T09:00:00"));
    DailyLoginUI& calendar = game.login();
    const int bit = ProfileProperties::Instance()->Bit();
    calendar.RefreshDailyLogin(game.db().dailyLogins.c, true, false);
    EXPECT_EQ(calendar.isClaimed, std::vector<bool>(7, true));
    EXPECT_EQ(ProfileProperties::Instance()->LoginCount(), 7);
    EXPECT_EQ(ProfileProperties::Instance()->LastDayLogin(), 0);
    EXPECT_TRUE(ProfileProperties::Instance()->UnlockedDailyLogins().empty());
    calendar.RefreshDailyLogin(game.db().dailyLogins.c, true, false);
    EXPECT_EQ(ProfileProperties::Instance()->LastDayLogin(), 1);
    EXPECT_EQ(ProfileProperties::Instance()->UnlockedDailyLogins(), Days(1));
    EXPECT_EQ(ProfileProperties::Instance()->LoginCount(), 8);
    EXPECT_EQ(ProfileProperties::Instance()->Bit(), bit + 300);
    game.Seconds(1.0);  // the refreshes the day's reset started find nothing more to claim
    EXPECT_EQ(ProfileProperties::Instance()->LoginCount(), 8);

    // The same, end to end: the day after a finished cycle, started from the stored profile.
    UserData seven = game.StoredProfile();
    game.Stop();
    StoreClaimedUpTo(seven, 7, Ticks(2027, 7, 1));
    game.Start(At("2027-07-02T09:00:00"));
    EXPECT_EQ(ProfileProperties::Instance()->LastDayLogin(), 1);
    EXPECT_EQ(ProfileProperties::Instance()->UnlockedDailyLogins(), Days(1));
    EXPECT_EQ(ProfileProperties::Instance()->LoginCount(), seven.loginCount + 1);
}

TEST_P(LoginCalendar, AGyroDayWithEveryGyroOwnedShowsTheGemAndPaysCrystal) {
    UserData all;
    all.gyroCollected.clear();
    game.Start(At("2027-04-01T10:00:00"));
    for (const P_Gyro& model : *game.db().pGyros) all.gyroCollected.push_back(model.id);
    game.Stop();
    StoreClaimedUpTo(all, 6, Ticks(2027, 4, 1));

    game.Start(At("2027-04-02T10:00:00"));
    EXPECT_EQ(ProfileProperties::Instance()->Crystal(), all.crystal + 500);
    EXPECT_EQ(ProfileProperties::Instance()->GyroColledted().size(), all.gyroCollected.size());
    ListDailyLogin& day7 = *game.login().listDailyLogin[6];
    EXPECT_EQ(day7.rewardsIcon->sprite, day7.gemIcon);
    EXPECT_EQ(day7.buttonImage->sprite, game.login().claimedSpriteDay7);
}

INSTANTIATE_TEST_SUITE_P(Zones, LoginCalendar,
                         ::testing::Values(Zone{"WIB-7", "Jakarta", 86400},
                                           Zone{"EST5EDT,M3.2.0,M11.1.0", "NewYork", 82800}),
                         [](const ::testing::TestParamInfo<Zone>& info) { return info.param.name; });

// ---- Without a running game --------------------------------------------------------------

TEST(LocalDay, TicksCountHundredNanosecondsFromTheFirstOfJanuaryOfTheYearOne) {
    struct Case {
        eng::LocalDate date;
        int64_t ticks;
    };
    for (const Case& c : {Case{{1, 1, 1}, 0}, Case{{1, 1, 2}, 864'000'000'000}, Case{{2024, 1, 1}, 638'396'640'000'000'000},
                          Case{{2024, 3, 1}, 638'448'480'000'000'000}, Case{{2027, 1, 1}, 639'343'584'000'000'000}})
        EXPECT_EQ(LocalDay::Ticks(c.date), c.ticks) << c.date.year << "-" << c.date.month << "-" << c.date.day;
}

// ---- Odd tables and the countdown --------------------------------------------------------

class LoginEdges : public ::testing::Test {
protected:
    ZoneScope zone{"CET-1CEST,M3.5.0,M10.5.0/3"};
    TempDir dir;
    Game game{dir.path};
};

TEST_F(LoginEdges, ATableWithoutSevenRowsLeavesTheCalendarAloneHidesTheNextRewardAndResetsTheQuestsOnce) {
    CapturedLog warnings;
    game.Start(At("2027-05-05T10:00:00"), [](GameBootstrap& b) { b.database()->dailyLogins.c.pop_back(); });
    EXPECT_EQ(warnings.Count(eng::Log::Level::Warning, "instead of 7"), 1);
    EXPECT_EQ(ProfileProperties::Instance()->LoginCount(), 0);
    for (auto& day : game.login().listDailyLogin) EXPECT_TRUE(day->id.empty());  // never given a row
    EXPECT_FALSE(game.home().nextRewardButton->gameObject()->activeSelf());

    // No day is claimed, so every refresh finds the last claim before today: the quests are
    // still reset only once, and the day's progress stays.
    ProfileProperties::Instance()->SetDailyKill(3);
    game.Refresh();
    game.Seconds(2.0);
    EXPECT_EQ(ProfileProperties::Instance()->DailyKill(), 3);
    EXPECT_EQ(warnings.Count(eng::Log::Level::Warning, "instead of 7"), 1);
}

TEST_F(LoginEdges, TheCountdownTicksEachSecondAndResynchronisesWhenItsSecondsReachZero) {
    // Day 2 is next (50 Crystal); at 18:36:40 midnight is 5:23:20 away.
    game.Start(At("2027-08-20T18:36:40"));
    UIHomeMenu& home = game.home();
    EXPECT_EQ(home.labelNextRewardName->text, "Crystal 50x");
    // Frame by frame: each label the panel showed, while it was shown, and the frame it changed.
    struct Shown {
        std::string text;
        int frame;
    };
    std::vector<Shown> shown;
    int hiddenAt = -1;
    for (int f = 0; f < 30 * Game::kFps; ++f) {
        game.Frames(1);
        const bool visible = home.nextRewardButton->gameObject()->activeSelf();
        if (!visible && hiddenAt < 0 && !shown.empty() && shown.back().text == "05:23:00") hiddenAt = f;
        if (visible && (shown.empty() || shown.back().text != home.labelTimerNextValue->text))
            shown.push_back({home.labelTimerNextValue->text, f});
        if (hiddenAt >= 0 && shown.back().frame > hiddenAt) break;
    }
    auto at = [&](const std::string& text) {
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i].text == text) return static_cast<int>(i);
        return -1;
    };
    const int one = at("05:23:01");
    ASSERT_GE(one, 0);
    ASSERT_EQ(at("05:23:00"), one + 1);
    EXPECT_NEAR(shown[one + 1].frame - shown[one].frame, Game::kFps, 1);
    // One second later the panel goes away for the refresh and comes back with the time to
    // midnight computed afresh (a few frames later).
    ASSERT_GE(hiddenAt, 0);
    EXPECT_NEAR(hiddenAt - shown[one + 1].frame, Game::kFps, 1);
    ASSERT_EQ(static_cast<int>(shown.size()), one + 3);
    EXPECT_LT(shown.back().frame - hiddenAt, 10);
    EXPECT_NEAR(home.timeSpanNextReward, LocalDay::SecondsUntilMidnight(), 1.0);
    EXPECT_EQ(shown.back().text.substr(0, 5), "05:22");
}

}  // namespace
