// Knock-outs, the end of a match with its rewards, the experience award and the clearing of the
// arena.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/battle/BattleFeedback.h"
#include "game/battle/Gyro.h"
#include "game/battle/MatchScreens.h"
#include "game/core/GameManager.h"
#include "game/core/Tarvo.h"
#include "game/data/DatabaseManager.h"
#include "game/services/GameAnalytics.h"
#include "game/services/SDKController.h"
#include "game/core/Saturating.h"

namespace {

// Nearest integer; a value exactly halfway goes to the even neighbour (7.5 -> 8, 6.5 -> 6).
int RoundHalfToEven(double x) {
    // The parity of the floor settles a tie: 37.5 has the odd floor 37 and goes up to 38, while
    // 32.5 stays at 32.
    const double lower = std::floor(x);
    const double frac = x - lower;
    double r = lower;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(lower, 2.0) != 0.0)) r = lower + 1.0;
    return static_cast<int>(r);
}

// Writes one row to the HUD and to the result screen together, so that both boards agree. Without
// the screens service it does nothing.
void ShowLeaderboardRow(int row, const Gyro& g) {
    MatchScreens* screens = eng::GetService<MatchScreens>();
    if (!screens) return;
    const bool isPlayer = g.gyroType == GyroType::Player;
    const glm::u8vec4 c = Gyro::ToColor32(g.colorParticipant);
    screens->HudSetLeaderboardName(row, g.participantName, isPlayer, c);
    screens->ResultSetLeaderboardName(row, g.participantName, isPlayer, c);
}

}  // namespace

// Takes a gyro out of the living list, books its place and decides whether the match is over. A
// null gyro, or one no longer in the list, is refused, so the same knock-out cannot count twice.
void GameManager::GyroDeath(Gyro* gyro) {
    auto it = std::find_if(gyroParticipants.begin(), gyroParticipants.end(),
                           [gyro](const eng::Ref<Gyro>& g) { return g.Get() == gyro; });
    if (!gyro || it == gyroParticipants.end()) {
        Tarvo::LogWarning("GyroDeath: not a living participant");
        return;
    }
    gyroParticipants.erase(it);
    gyroLeft = static_cast<int>(gyroParticipants.size());
    MatchScreens* screens = eng::GetService<MatchScreens>();
    if (screens) screens->HudSetLeftCount(gyroLeft);

    // The count after the removal is also the index of the place: of 8 gyros the first one out
    // leaves 7 and goes to slot 7, the eighth place.
    if (gyroLeft < static_cast<int>(gyroParticipantsDeath.size())) gyroParticipantsDeath[gyroLeft] = gyro;

    // Living gyros fill the rows from the top and the fallen follow at their own slot: with 3
    // left, row 3 shows the gyro just written to slot 3.
    for (int r = 0; r < 4; ++r) {
        Gyro* shown = nullptr;
        if (r < gyroLeft && r < static_cast<int>(gyroParticipants.size()))
            shown = gyroParticipants[r].Get();
        else if (r < static_cast<int>(gyroParticipantsDeath.size()))
            shown = gyroParticipantsDeath[r].Get();
        if (shown) ShowLeaderboardRow(r, *shown);
    }

    BattleFeedback::RetargetCameraIfLost(*this, *this);

    if (gyroLeft < 2) {
        // A second knock-out in the deciding step finds no survivor: its place is recorded above
        // and the match already has its end under way.
        if (gyroParticipants.empty() || decidingFixedStep) return;
        // While this has a value no later knock-out can start the end again; BeginMatchmaking
        // clears it for the next match.
        decidingFixedStep = eng::Time::fixedStepCount();
        Gyro* survivor = gyroParticipants[0].Get();
        // The survivor takes slot 0, first place, and stays in the living list as well.
        if (!gyroParticipantsDeath.empty()) gyroParticipantsDeath[0] = survivor;
        if (survivor && survivor->gyroType == GyroType::Player) {
            xpGained = SatAdd(xpGained, 30);
            rankPlayer = 1;
            bitEarned = SatAdd(bitEarned, static_cast<int64_t>(LevelPlayer()) * 10);
        }
        if (gyro->gyroType == GyroType::Player) rankPlayer = 2;
        EndGame();
    } else if (gyro->gyroType == GyroType::Player) {
        // The player is out while the others fight on: with 5 gyros left the rank is 6.
        rankPlayer = gyroLeft + 1;
        if (screens) screens->ChangeMenuResult(false, true);
    }
}

void GameManager::EndGame() {
    if (endGameSequence.IsRunning()) return;  // the end is already under way
    endGameSequence = StartSequence(_EndGame());
}

// Runs the end in two parts: one second at half speed with the result screen hidden, then the
// rewards and the clearing. Switching isGameplay off first makes Gyro::Update freeze the bodies.
eng::Sequence GameManager::_EndGame() {
    isGameplay = false;
    eng::Time::SetTimeScale(0.5f);
    if (auto* screens = eng::GetService<MatchScreens>()) screens->ResultSetActive(false);
    co_await eng::WaitSeconds{1.0};

    MatchScreens* screens = eng::GetService<MatchScreens>();
    if (screens) screens->ResultSetActive(true);
    eng::Time::SetTimeScale(1.0f);
    BattleFeedback::ResetCameraToStart();

    auto* db = DatabaseManager::Instance();
    const B_Stage* stage = db ? db->stages.GetStage(LevelPlayer()) : nullptr;
    xpToNextLevel = SatAdd(stage ? stage->ExperieceNeed() : 0, -static_cast<int64_t>(CurrentXpPoint()));

    // Integer division sets the limit: with 8 gyros, ranks 4 to 8 lose 10 experience points and
    // half their bits, so 75 bits become 38.
    if (rankPlayer >= totalParticipant / 2) {
        xpGained -= 10;
        bitEarned = RoundHalfToEven(static_cast<double>(bitEarned) * 0.5);
    }
    // The floor comes before the cap: 8 - 10 = -2 turns into 30, and if the next level is only 12
    // points away the 30 shrink to 12.
    if (xpGained < 1) xpGained = 30;
    if (xpGained >= xpToNextLevel) xpGained = xpToNextLevel;

    std::string eventName;
    if (rankPlayer == 1) {
        xpGained = xpToNextLevel;
        SetDailyWin(SatAdd(DailyWin(), 1));
        if (screens) {
            screens->ResultSetKillBy("");
            screens->ChangeMenuResult(true, true);
        }
        eventName = "Battle Win";
    } else {
        if (screens) screens->ChangeMenuResult(true, false);
        GameAnalytics::NewProgressionEvent(GAProgressionStatus::Fail, "Rank Player", std::to_string(rankPlayer));
        eventName = "Battle Lose";
    }
    SDKController::SendAnalyticEvent(eventName, "Level PLayer", rankPlayer);

    // Both calls come last: SetDifficult may change totalParticipant, and the rank test above
    // needs the count of the match just played.
    CleanArena();
    SetDifficult();
}

void GameManager::CleanArena() {
    eng::Time::SetTimeScale(1.0f);
    BattleFeedback::ResetCameraToStart();

    for (auto& g : gyroParticipants)
        if (g) eng::Destroy(g->gameObject());
    // Places not yet taken hold empty references, hence the test.
    for (auto& g : gyroParticipantsDeath)
        if (g) eng::Destroy(g->gameObject());
    for (auto& p : powerUpSpawned)
        if (p) eng::Destroy(p.Get());

    gyroParticipants.clear();
    gyroParticipantsDeath.clear();
    participantName.clear();
    if (deathRingParent) deathRingParent->gameObject()->SetActive(false);
}

void GameManager::AddXpPlayer(int xp) { StartSequence(_AddXpPlayer(xp)); }

eng::Sequence GameManager::_AddXpPlayer(int xp) {
    co_await eng::NextFixedStep{};
    // Kept before the setter below replaces the value, so that the old points remain known.
    xpTemp = CurrentXpPoint();
    SetCurrentXpPoint(SatAdd(CurrentXpPoint(), xp));  // the setter saves the profile
    SetDailyCollectXp(SatAdd(DailyCollectXp(), xp));
    if (auto* screens = eng::GetService<MatchScreens>()) screens->HomeRefreshXpBar(false);
}
