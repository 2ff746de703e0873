// The home screen: the XP bar and the level-up (also with two bar sequences at once), boss
// markers, the name field, and Play.
#include <gtest/gtest.h>

#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiText.h"
#include "game/battle/MatchState.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/DatabaseManager.h"
#include "game/FlowFixture.h"
#include "game/data/ProfileProperties.h"

using namespace flowtest;

namespace {

int Need(int level) { return DatabaseManager::Instance()->stages.GetStage(level)->ExperieceNeed(); }

}  // namespace

class Home : public GameFixture {
protected:
    // Shows the home screen afresh (its show sequence runs only when it was hidden).
    void ReopenHome() {
        ui().ChangeMenu(MENU_STATE::RESULT, false, false);
        RunSeconds(1.2);
        ui().ChangeMenu(MENU_STATE::HOME);
        ASSERT_TRUE(RunUntil([&] { return Visible(ui().home); }, 1));
        RunSeconds(0.2);
    }
    std::string HomeProgress() { return ui().uiHome->labelXpProgess->text; }
    std::string ResultProgress() { return ui().uiResult->labelXpProgess->text; }
};

TEST_F(Home, BossMarkersFollowTheLevelOnBothScreens) {
    Start();
    struct Case {
        int level;
        bool boss, next;
    };
    const Case cases[] = {{1, false, false}, {4, false, true}, {5, true, false}, {6, false, false},
                          {9, false, true},  {10, true, false}, {14, false, true}, {15, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetProgress(c.level, 0);
        ui().uiHome->RefreshXpBar(true);
        engine().RunFrame();
        EXPECT_EQ(ui().uiHome->bossIcon->activeSelf(), c.boss);
        EXPECT_EQ(ui().uiHome->bossIconNext->activeSelf(), c.next);
        EXPECT_EQ(ui().uiResult->bossIcon->activeSelf(), c.boss);
        EXPECT_EQ(ui().uiResult->bossIconNext->activeSelf(), c.next);
    }
}

TEST_F(Home, AGainThatCompletesTheLevelEndsWithAnEmptyBarAtTheNextLevel) {
    Start();
    SetProgress(2, 10);
    const int need = Need(2);
    GameManagerCalls::AddXpPlayer(need - 10);
    // The bar climbs a point at a time on both screens.
    RunSeconds(0.5);
    EXPECT_EQ(ProfileProperties::Instance()->LevelPlayer(), 2);
    const float halfway = ui().uiHome->fillPlayerLevel->fillAmount;
    EXPECT_GT(halfway, 10.0f / need);
    EXPECT_LT(halfway, 1.0f);
    EXPECT_EQ(HomeProgress(), ResultProgress());

    ASSERT_TRUE(RunUntil([&] { return ProfileProperties::Instance()->LevelPlayer() == 3; }, need * 0.05));
    engine().RunFrame();
    EXPECT_EQ(ProfileProperties::Instance()->CurrentXpPoint(), 0);
    EXPECT_TRUE(MatchState::Instance()->isLevelUp);
    EXPECT_FLOAT_EQ(ui().uiHome->fillPlayerLevel->fillAmount, 0.0f);
    EXPECT_EQ(HomeProgress(), "0/" + std::to_string(Need(3)));
    EXPECT_EQ(ResultProgress(), HomeProgress());
    EXPECT_EQ(ui().uiHome->currentPlayerLevel->text, "3");
    EXPECT_EQ(ui().uiHome->nextPlayerLevel->text, "4");
}

TEST_F(Home, OpeningHomeWithTheLevelAlreadyCompletedLevelsUpAtOnce) {
    Start();
    SetProgress(6, Need(6));
    ReopenHome();
    EXPECT_EQ(ProfileProperties::Instance()->LevelPlayer(), 7);
    EXPECT_EQ(ProfileProperties::Instance()->CurrentXpPoint(), 0);
    EXPECT_EQ(HomeProgress(), "0/" + std::to_string(Need(7)));
    EXPECT_EQ(ui().uiHome->currentPlayerLevel->text, "7");
}

TEST_F(Home, LeavingTheResultBeforeTheBarHasFilledRaisesTheLevelOnce) {
    Start();
    SetProgress(2, 0);
    GameManagerCalls::AddXpPlayer(Need(2));  // the animated bar of the result screen starts filling
    RunSeconds(0.4);
    ASSERT_EQ(ProfileProperties::Instance()->LevelPlayer(), 2);
    // Home is shown while that bar is still on its way: its immediate bar completes the level.
    ReopenHome();
    EXPECT_EQ(ProfileProperties::Instance()->LevelPlayer(), 3);
    // The animated bar reaches its end later with the values it read at the start.
    RunSeconds(Need(2) * 0.05 + 1.0);
    EXPECT_EQ(ProfileProperties::Instance()->LevelPlayer(), 3);
    EXPECT_EQ(ProfileProperties::Instance()->CurrentXpPoint(), 0);
    EXPECT_EQ(HomeProgress(), "0/" + std::to_string(Need(3)));
    EXPECT_EQ(ui().uiHome->currentPlayerLevel->text, "3");
}

TEST_F(Home, TheNameFieldStoresWhatIsTypedAndShowsTheStoredNameEachTime) {
    TempDir profile;
    GameSessionOptions o;
    o.profileDir = profile.path;
    Start(o);
    eng::UiInputField* field = ui().uiHome->labelPlayerName;
    EXPECT_EQ(field->text(), ProfileProperties::Instance()->PlayerName());
    field->ActivateInputField();
    field->SetText("Rina");
    field->DeactivateInputField();  // end of edit
    EXPECT_EQ(ProfileProperties::Instance()->PlayerName(), "Rina");

    field->SetText("not stored");
    ReopenHome();
    EXPECT_EQ(field->text(), "Rina");

    game.reset();
    Start(o);
    EXPECT_EQ(ui().uiHome->labelPlayerName->text(), "Rina");
}

TEST_F(Home, PlayWhileHomeIsHiddenStartsTheMatchOneSecondLater) {
    Start();
    // As the result screen's replay does: home is not showing, so its Hide does nothing.
    ui().ChangeMenu(MENU_STATE::RESULT, false, false);
    RunSeconds(1.2);
    ASSERT_FALSE(Visible(ui().home));
    ui().uiHome->Play();
    RunSeconds(0.9);
    EXPECT_NE(ui().currentState, MENU_STATE::MATCHMAKING);
    RunSeconds(0.2);
    EXPECT_EQ(ui().currentState, MENU_STATE::MATCHMAKING);
    EXPECT_TRUE(RunUntil([&] { return ui().currentState == MENU_STATE::GAMEPLAY && MatchState::Instance()->isGameplay; }, 30));
}
