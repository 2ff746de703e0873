// Daily quests: today's rows by the day of the month, progress from the daily counters, one
// claim per quest and day kept under the quest id and the local date, the reset of a new day,
// and the reward text shared with achievements and the login calendar.
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/data/ProfileProperties.h"
#include "game/progression/RewardText.h"
#include "tests/game/RewardsFixture.h"

namespace {

using namespace rewards_test;

class DailyQuests : public ::testing::TestWithParam<const char*> {
protected:
    ZoneScope zone{GetParam()};
    TempDir dir;
    Game game{dir.path};
};

TEST_P(DailyQuests, AClaimStaysClaimedAfterARestartTheSameDayAndIsGoneTheNextDay) {
    game.Start(At("2027-01-31T22:00:00"));
    ASSERT_EQ(game.ActiveQuestIds(), (std::vector<std::string>{"DQ31A", "DQ31B", "DQ31C", "DQ31D"}));
    ProfileProperties::Instance()->SetDailyBattleTime(4);  // DQ31A: play 4 battles, 50 Crystal
    game.OpenRewards(UIReward::RewardsMenuTab::DAILY_QUEST);
    ListDailyQuest* quest = game.QuestRow("DQ31A");
    ASSERT_TRUE(quest);
    EXPECT_TRUE(quest->canClaim);
    EXPECT_TRUE(quest->button->interactable);
    EXPECT_EQ(quest->transform().GetSiblingIndex(), 0);  // claimable rows lead the list
    const int crystal = ProfileProperties::Instance()->Crystal();
    quest->button->Click();
    EXPECT_EQ(ProfileProperties::Instance()->Crystal(), crystal + 50);
    EXPECT_EQ(ProfileProperties::Instance()->UnlockedDailyQuests(), std::vector<std::string>{"DQ31A3112027"});
    EXPECT_EQ(ProfileProperties::Instance()->CompleteDailyMissionCount(), 1);
    quest->button->Click();  // claimed: the button no longer acts
    quest->Claim();
    EXPECT_EQ(ProfileProperties::Instance()->Crystal(), crystal + 50);

    game.Stop();
    game.Start(At("2027-01-31T23:30:00"));
    game.OpenRewards(UIReward::RewardsMenuTab::DAILY_QUEST);
    quest = game.QuestRow("DQ31A");
    ASSERT_TRUE(quest);
    EXPECT_TRUE(quest->claimed);
    EXPECT_TRUE(quest->claimedIcon->activeSelf());
    EXPECT_FALSE(quest->button->interactable);
    EXPECT_EQ(quest->buttonImage->sprite, quest->claimedSprite);
    EXPECT_EQ(quest->transform().GetSiblingIndex(), 3);  // claimed rows close the list
    quest->button->Click();
    quest->Claim();
    EXPECT_EQ(ProfileProperties::Instance()->Crystal(), crystal + 50);
    EXPECT_EQ(ProfileProperties::Instance()->DailyBattleTime(), 4);  // the same day keeps its progress

    game.Stop();
    game.Start(At("2027-02-01T08:00:00"));
    EXPECT_TRUE(ProfileProperties::Instance()->UnlockedDailyQuests().empty());
    EXPECT_EQ(ProfileProperties::Instance()->DailyBattleTime(), 0);
    EXPECT_EQ(game.ActiveQuestIds(), (std::vector<std::string>{"DQ01A", "DQ01B", "DQ01C", "DQ01D"}));
    for (const std::string& id : game.ActiveQuestIds()) EXPECT_FALSE(game.QuestRow(id)->claimed) << id;
}

INSTANTIATE_TEST_SUITE_P(Zones, DailyQuests, ::testing::Values("UTC0", "AEST-10AEDT,M10.1.0,M4.1.0/3"));

// ---- Rows and rewards --------------------------------------------------------------------

class QuestRows : public ::testing::Test {
protected:
    ZoneScope zone{"UTC0"};
    TempDir dir;
    Game game{dir.path};
};

TEST_F(QuestRows, RewardTextsPayAsTheirKeyAndAQuantityThatIsNoNumberPaysNothing) {
    struct Case {
        const char* reward;
        int bit, crystal;
        const char* label;  // the quantity label; "" when the text carries no reward
        bool warns;
    };
    const std::vector<Case> cases = {
        {"CRYSTAL;25", 0, 25, "25x", false},
        {"GYRO;25", 25, 0, "25x", false},        // a gyro only on the login calendar
        {";25", 25, 0, "25x", false},            // no key: Bit
        {"crystal; 7 ;x", 7, 0, "7x", false},    // keys match exactly; pieces after the second ignored
        {"BIT 40", 0, 0, "", false},             // no ";": no reward, the new row's 0 Bit
        {"CRYSTAL;lots", 0, 0, "0x", true},
        {"BIT;2147483648", 0, 0, "0x", true},
    };
    CapturedLog warnings;
    // Today's quests of the 5th, replaced by quests claimable at once with these rewards.
    game.Start(At("2027-03-05T09:00:00"), [&cases](GameBootstrap& b) {
        std::vector<B_DailyQuest>& table = b.database()->dailyQuests.c;
        table.erase(std::remove_if(table.begin(), table.end(), [](const B_DailyQuest& q) { return q.date == 5; }),
                    table.end());
        for (size_t i = 0; i < cases.size(); ++i) {
            B_DailyQuest q;
            q.date = 5;
            q.type = B_DailyQuest::TYPE::NONE;  // reads 0: claimable with a target of 0
            q.id = "Q" + std::to_string(i);
            q.value = 0;
            q.reward = cases[i].reward;
            table.push_back(q);
        }
    });
    game.Refresh();  // refreshes do not repeat a row's warning
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.reward);
        ListDailyQuest* row = game.QuestRow("Q" + std::to_string(i));
        ASSERT_TRUE(row);
        ASSERT_TRUE(row->canClaim);
        if (*c.label) EXPECT_EQ(row->labelRewardQuantity->text, c.label);
        const int bit = ProfileProperties::Instance()->Bit(), crystal = ProfileProperties::Instance()->Crystal();
        row->Claim();
        EXPECT_EQ(ProfileProperties::Instance()->Bit() - bit, c.bit);
        EXPECT_EQ(ProfileProperties::Instance()->Crystal() - crystal, c.crystal);
        EXPECT_EQ(warnings.Count(eng::Log::Level::Warning, "daily quest Q" + std::to_string(i) + ":"), c.warns ? 1 : 0);
    }
}

TEST_F(QuestRows, TheRowsFollowTheNumberOfTodaysQuests) {
    game.Start(At("2027-03-09T09:00:00"), [](GameBootstrap& b) {
        std::vector<B_DailyQuest>& table = b.database()->dailyQuests.c;
        auto add = [&table](int date, int n) {
            for (int i = 0; i < n; ++i) {
                B_DailyQuest q;
                q.date = date;
                q.type = B_DailyQuest::TYPE::KILL;
                q.id = "D" + std::to_string(date) + "_" + std::to_string(i);
                q.value = 5 + i;
                q.reward = "BIT;10";
                table.push_back(q);
            }
        };
        table.erase(std::remove_if(table.begin(), table.end(), [](const B_DailyQuest& q) { return q.date >= 9 && q.date <= 11; }),
                    table.end());
        add(9, 2);
        add(10, 5);
        add(11, 1);
    });
    auto ids = [](int date, int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back("D" + std::to_string(date) + "_" + std::to_string(i));
        return out;
    };
    EXPECT_EQ(game.ActiveQuestIds(), ids(9, 2));
    game.clock().Set(At("2027-03-10T09:00:00"));
    game.Refresh();
    EXPECT_EQ(game.ActiveQuestIds(), ids(10, 5));
    game.clock().Set(At("2027-03-11T09:00:00"));
    game.Refresh();
    EXPECT_EQ(game.ActiveQuestIds(), ids(11, 1));
    EXPECT_EQ(game.quests().dailyQuestList.size(), 5u);  // made once, the spare ones hidden

    // Progress beyond the target is shown as it is and can be claimed.
    ProfileProperties::Instance()->SetDailyKill(7);
    game.Seconds(0.5);
    ListDailyQuest* row = game.QuestRow("D11_0");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->lableComplete->text, "Progress: 7/5");
    EXPECT_TRUE(row->canClaim);
}

TEST(RewardText, KeyAndQuantityAreTheFirstTwoPieces) {
    struct Case {
        const char* text;
        bool reward;
        const char* key;
        int quantity;
        bool valid;
    };
    for (const Case& c : {Case{"CRYSTAL;25", true, "CRYSTAL", 25, true}, Case{"BIT;+8", true, "BIT", 8, true},
                          Case{"BIT;-3", true, "BIT", -3, true}, Case{"BIT;\t12 ", true, "BIT", 12, true},
                          Case{"GYRO;1;2;3", true, "GYRO", 1, true}, Case{"NONE", false, "", 0, true},
                          Case{"", false, "", 0, true}, Case{"BIT;", true, "BIT", 0, false},
                          Case{"BIT;1.5", true, "BIT", 0, false}, Case{"BIT;+-1", true, "BIT", 0, false},
                          Case{"BIT;-2147483649", true, "BIT", 0, false}}) {
        SCOPED_TRACE(c.text);
        const std::optional<RewardText::Reward> r = RewardText::Read(c.text, "test row");
        ASSERT_EQ(r.has_value(), c.reward);
        if (!r) continue;
        EXPECT_EQ(r->key, c.key);
        EXPECT_EQ(r->quantity, c.quantity);
        EXPECT_EQ(r->valid, c.valid);
    }
}

}  // namespace
