// Pausing a match freezes all of it: a fixed-seed match paused for 20 s at a few instants (the
// back key, as a player presses it) ends exactly as the same match played through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/FlowFixture.h"
#include "game/battle/MatchState.h"

using namespace flowtest;

namespace {

struct MatchOutcome {
    std::vector<std::string> finishingOrder;
    int rank = 0;
    int playerKills = 0;
    uint64_t gameFrames = 0;    // frames of the fight in which game time ran
    uint64_t playerOutAt = 0;   // game-time frame at which the HUD gave way to the result
    double gameSeconds = 0.0;
};

class PauseFixture : public GameFixture {
protected:
    // Plays one match with the autopilot; at each fight frame listed in `pauseAt` (counted in
    // game-time frames) the back key pauses it for `pauseSeconds`, and the back key resumes.
    MatchOutcome Play(const std::vector<uint64_t>& pauseAt, double pauseSeconds) {
        GameSessionOptions o;
        o.seed = 77;
        o.autopilot = true;
        Start(o);
        MatchOutcome out;
        if (HasFatalFailure()) return out;
        PlayToFight();
        if (HasFatalFailure()) return out;
        eng::Ref<Gyro> player(MatchState::Instance()->GetGyroByType(GyroType::Player));
        eng::Input& input = *engine().Service<eng::Input>();
        const double fightStart = eng::Time::time();
        auto frame = [&] {
            engine().RunFrame();
            if (eng::Time::deltaTime() > 0.0f && MatchState::Instance()->isGameplay) ++out.gameFrames;
            if (player) out.playerKills = player->killed;
            if (!out.playerOutAt && ui().currentState != MENU_STATE::GAMEPLAY &&
                ui().currentState != MENU_STATE::PAUSE)
                out.playerOutAt = out.gameFrames;
            // The arena is cleared after the end: keep the order as it stood last.
            if (!MatchState::Instance()->gyroParticipantsDeath.empty()) {
                out.finishingOrder.clear();
                for (auto& g : MatchState::Instance()->gyroParticipantsDeath) out.finishingOrder.push_back(g ? g->participantName : "");
            }
        };
        auto back = [&] {
            input.PressKey(eng::Key::Escape);
            frame();
            input.ReleaseKey(eng::Key::Escape);
        };
        auto ended = [&] { return Visible(ui().result) && ui().uiResult->isEndGameForm(); };
        size_t next = 0;
        for (int guard = 0; guard < kFps * 600 && !ended(); ++guard) {
            if (next < pauseAt.size() && out.gameFrames >= pauseAt[next] && ui().currentState == MENU_STATE::GAMEPLAY) {
                ++next;
                back();
                for (int i = 0; i < kFps && eng::Time::timeScale() != 0.0f; ++i) frame();
                EXPECT_EQ(eng::Time::timeScale(), 0.0f) << "not paused";
                const double frozenAt = eng::Time::time();
                for (int i = 0; i < static_cast<int>(pauseSeconds * kFps); ++i) frame();
                EXPECT_EQ(eng::Time::time(), frozenAt) << "game time ran on while paused";
                EXPECT_EQ(ui().currentState, MENU_STATE::PAUSE);
                back();
                // Resuming takes effect at the start of the next frame (where a replay applies it).
                for (int i = 0; i < 2 && ui().currentState != MENU_STATE::GAMEPLAY; ++i) frame();
                EXPECT_EQ(ui().currentState, MENU_STATE::GAMEPLAY);
                continue;
            }
            frame();
        }
        EXPECT_TRUE(ended()) << "the match did not end";
        EXPECT_EQ(next, pauseAt.size()) << "the player was out before every pause";
        out.gameSeconds = eng::Time::time() - fightStart;
        out.rank = MatchState::Instance()->rankPlayer;
        return out;
    }
};

}  // namespace

TEST_F(PauseFixture, AMatchPausedAtSeveralInstantsEndsAsTheSameMatchUnpaused) {
    const MatchOutcome straight = Play({}, 0.0);
    ASSERT_FALSE(HasFailure());
    ASSERT_GT(straight.playerOutAt, 200u);
    TearDown();
    // Early (while the gyros drive to the centre), in the first clashes, and late in the fight.
    const MatchOutcome paused = Play({40, 160, straight.playerOutAt * 3 / 4}, 20.0);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(paused.finishingOrder, straight.finishingOrder);
    EXPECT_EQ(paused.rank, straight.rank);
    EXPECT_EQ(paused.playerKills, straight.playerKills);
    EXPECT_EQ(paused.gameFrames, straight.gameFrames);
    EXPECT_NEAR(paused.gameSeconds, straight.gameSeconds, 1e-6);
}
