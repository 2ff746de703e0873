// The in-match HUD: counters, spin bar, leaderboard rows and their colours, the kill notices
// and their queue, the ring countdown and the pause button.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/FlowFixture.h"
#include "game/battle/MatchState.h"
#include "game/ui/UIGameplayMenu.h"

using namespace flowtest;

class Hud : public GameFixture {
protected:
    UIGameplayMenu& hud() { return *ui().uiGameplay; }
    bool NoticeShowing() { return Visible(hud().labelKilled); }
};

TEST_F(Hud, CountersSpinBarAndRingCountdown) {
    Start();
    ui().ChangeMenu(MENU_STATE::GAMEPLAY);
    EXPECT_TRUE(Visible(ui().gameplay));
    engine().RunFrame();  // the HUD starts and wires its button
    hud().SetLeftCount(3);
    hud().SetKillCount(2);
    EXPECT_EQ(hud().labelLeftCount->text, "Gyros left: 3");
    EXPECT_EQ(hud().labelKillCount->text, "Kills: 2");
    hud().SetSpinPower(0.25f);
    EXPECT_FLOAT_EQ(hud().fillSpinPower->fillAmount, 0.25f);
    hud().SetData();  // every spawn starts with a full bar and no notice
    EXPECT_FLOAT_EQ(hud().fillSpinPower->fillAmount, 1.0f);
    EXPECT_FALSE(NoticeShowing());

    hud().ShowShrinkCount(3);
    EXPECT_TRUE(Visible(hud().labelWillShrinkParent));
    EXPECT_EQ(hud().labelWillShrink->text, "3");
    EXPECT_EQ(hud().willShrinkAnimator->currentState(), "DeathRingShrink");
    hud().ShowBattleEndCount(1);
    EXPECT_EQ(hud().labelWillShrink->text, "1");
    hud().ShowEndGame();
    EXPECT_FALSE(Visible(hud().labelWillShrinkParent));
    hud().ShowShrinkCount(2);
    hud().DisableWillShrink();
    EXPECT_FALSE(Visible(hud().labelWillShrinkParent));

    hud().pauseButton->Click();
    EXPECT_EQ(ui().currentState, MENU_STATE::PAUSE);
    EXPECT_TRUE(Visible(ui().gameplay));
}

TEST_F(Hud, LeaderboardRowsSwapColoursForThePlayerAndHideWithoutAName) {
    Start();
    ui().ChangeMenu(MENU_STATE::GAMEPLAY);
    const glm::u8vec4 orange(255, 128, 0, 255);
    const glm::vec4 orangeF(1.0f, 128.0f / 255.0f, 0.0f, 1.0f);
    const glm::vec4 translucentBlack(0.0f, 0.0f, 0.0f, 125.0f / 255.0f);
    struct Case {
        bool isPlayer;
        glm::vec4 frame, text;
    };
    for (const Case& c : {Case{true, orangeF, translucentBlack}, Case{false, translucentBlack, orangeF}}) {
        SCOPED_TRACE(c.isPlayer);
        hud().SetLeaderboardName(1, "Rina42", c.isPlayer, orange);
        EXPECT_TRUE(hud().leaderboardFrame[1]->gameObject()->activeSelf());
        EXPECT_EQ(hud().leaderboardNames[1]->text, "Rina42");
        EXPECT_EQ(hud().leaderboardFrame[1]->color, c.frame);
        EXPECT_EQ(hud().leaderboardNames[1]->color, c.text);
    }
    hud().SetLeaderboardName(1, "", false, orange);
    EXPECT_FALSE(hud().leaderboardFrame[1]->gameObject()->activeSelf());
    hud().SetLeaderboardName(1, "Back", false, orange);
    EXPECT_TRUE(hud().leaderboardFrame[1]->gameObject()->activeSelf());
    EXPECT_EQ(hud().leaderboardRank[0]->text, "#1");  // fixed in the template
    EXPECT_EQ(hud().leaderboardRank[3]->text, "#4");
}

TEST_F(Hud, KillNoticesStartOnePerFrameShareTheLabelAndWaitForTheHud) {
    Start();
    ui().ChangeMenu(MENU_STATE::GAMEPLAY);
    engine().RunFrame();
    hud().ShowKillName("Ana11");
    hud().ShowKillName("Bo22");  // two kills in the same frame
    engine().RunFrame();
    EXPECT_TRUE(NoticeShowing());
    EXPECT_EQ(hud().labelKilled->text, "KNOCKOUT!\nAna11");
    EXPECT_EQ(hud().killNoticeQueue.size(), 1u);
    engine().RunFrame();
    EXPECT_EQ(hud().labelKilled->text, "KNOCKOUT!\nBo22");
    EXPECT_TRUE(hud().killNoticeQueue.empty());
    // The first notice hides the label 1.5 s after it started, cutting the second one short.
    RunSeconds(1.4);
    EXPECT_TRUE(NoticeShowing());
    RunSeconds(0.1);
    EXPECT_FALSE(NoticeShowing());

    // A notice queued just before the HUD goes away shows when it is next up.
    hud().ShowKillName("Cy33");
    ui().ChangeMenu(MENU_STATE::HOME);
    RunSeconds(2.0);
    EXPECT_EQ(hud().killNoticeQueue.size(), 1u);
    EXPECT_FALSE(NoticeShowing());
    ui().ChangeMenu(MENU_STATE::GAMEPLAY);
    engine().RunFrame();
    EXPECT_TRUE(NoticeShowing());
    EXPECT_EQ(hud().labelKilled->text, "KNOCKOUT!\nCy33");
}

TEST_F(Hud, TheKilledByNoticeShowsAtOnceAndEndsOnItsOwnTimer) {
    Start();
    ui().ChangeMenu(MENU_STATE::GAMEPLAY);
    hud().ShowKilledByName("Dee44");
    EXPECT_TRUE(NoticeShowing());  // not through the queue
    EXPECT_TRUE(hud().killNoticeQueue.empty());
    EXPECT_EQ(hud().labelKilled->text, "KNOCKOUT!\nDee44");
    RunSeconds(1.4);
    EXPECT_TRUE(NoticeShowing());
    RunSeconds(0.15);
    EXPECT_FALSE(NoticeShowing());
}

// The player's last kill and its own knock-out in one frame: the kill notice is queued as the HUD
// goes away. The next match starts clean: no notice of the last one is queued, running or shown.
TEST_F(Hud, ANewMatchShowsNoNoticeOfTheLastOne) {
    Start();
    PlayToFight();
    Gyro* player = MatchState::Instance()->GetGyroByType(GyroType::Player);
    std::vector<Gyro*> rivals;
    for (auto& g : MatchState::Instance()->gyroParticipants)
        if (g && g.Get() != player) rivals.push_back(g.Get());
    ASSERT_GE(rivals.size(), 3u);
    rivals[0]->lastHitGyro = player;
    rivals[0]->Death();
    player->lastHitGyro = rivals[1];
    player->Death();
    ASSERT_FALSE(Visible(ui().gameplay));
    ASSERT_FALSE(hud().killNoticeQueue.empty()) << "the kill came too late for the HUD";
    const std::string killer = rivals[1]->participantName;

    ASSERT_TRUE(RunUntil([&] { return Visible(ui().uiResult->skipButton); }, 3));
    ui().uiResult->skipButton->Click();
    WaitForEndOfMatch();
    eng::UiButton* leave = ui().uiResult->noThanksButton;
    ASSERT_TRUE(RunUntil([&] { return Visible(leave) && leave->IsInteractable(); }, 10));
    leave->Click();
    ASSERT_TRUE(BackHome());
    PlayToFight();
    engine().RunFrame();  // the HUD's first frame would start a queued notice
    EXPECT_TRUE(hud().killNoticeQueue.empty());
    EXPECT_FALSE(NoticeShowing()) << hud().labelKilled->text;
    EXPECT_EQ(hud().labelKilled->text.find(killer), std::string::npos);
}
