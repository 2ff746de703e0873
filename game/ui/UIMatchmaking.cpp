/*
 * Brings up the matchmaking screen: the show sequence activates the object, waits one fixed step,
 * then loads the arena, fills the season and league labels and starts two sequences side by side.
 * One steps through the countdown texts, the other moves the camera and asks for the gyros to be
 * spawned. Hiding gives the animation a quarter of a second before the object is switched off.
 */
#include "game/ui/UIMatchmaking.h"

#include "engine/anim/Animator.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/battle/ArenaDirector.h"
#include "game/battle/AudioManager.h"
#include "game/battle/MainCamera.h"
#include "game/core/ControllerScene.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/ProfileProperties.h"
#include "game/ui/ScreenStyle.h"

void UIMatchmaking::Show() { StartShow(_Show()); }

void UIMatchmaking::Hide() { StartHide(_Hide()); }

eng::Sequence UIMatchmaking::_Show() {
    gameObject()->SetActive(true);
    if (animator) animator->Play("matchmakingShow");
    co_await eng::NextFixedStep{};
    DoMatchMaking();
}

eng::Sequence UIMatchmaking::_Hide() {
    if (animator) animator->Play("matchmakingHide");
    co_await eng::WaitSeconds{0.25};
    gameObject()->SetActive(false);
}

// Without an arena director nothing starts: no labels, no countdown and no spawning.
void UIMatchmaking::DoMatchMaking() {
    ArenaDirector* arena = ArenaDirector::Instance();
    if (!arena) return;
    arena->LoadArena();
    if (labelRound)
        labelRound->text =
            ScreenStyle::Text("lbl_season") + " " + std::to_string(ProfileProperties::Instance()->LevelPlayer());
    SetRankIcon();
    GameManagerCalls::StartSequence(_DoCountDown());
    GameManagerCalls::StartSequence(_DoMatchMaking());
}

// Thresholds are tested from the highest down, so the first one reached decides: level 17 fails
// 20, passes 15 and gives 2. Anything below 5 gives 0.
int UIMatchmaking::RankIndexForLevel(int level) {
    if (level >= 50) return 6;
    if (level >= 40) return 5;
    if (level >= 30) return 4;
    if (level >= 20) return 3;
    if (level >= 15) return 2;
    if (level >= 5) return 1;
    return 0;
}

void UIMatchmaking::SetRankIcon() {
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm) return;
    const int index = RankIndexForLevel(gm->LevelPlayer());
    if (iconRank && index < static_cast<int>(rankIcons.size())) iconRank->sprite = rankIcons[index];
    // Badge indexes start at 0 but the text keys at 1: level 30 gives index 4 and the key
    // LEAGUE_5.
    if (labelLeague) labelLeague->text = ScreenStyle::Text("LEAGUE_" + std::to_string(index + 1));
}

eng::Sequence UIMatchmaking::_DoCountDown() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PLaySfx(AudioManager::SFX_CLIP::COUNTDOWN);
    if (labelCountDown) labelCountDown->text = ScreenStyle::Text("lbl_ready") + "!";
    co_await eng::WaitSeconds{1.0};
    if (labelCountDown) labelCountDown->text = ScreenStyle::Text("lbl_set") + "!!";
    co_await eng::WaitSeconds{1.0};
    if (labelCountDown) labelCountDown->text = ScreenStyle::Text("lbl_go") + "!!!";
}

eng::Sequence UIMatchmaking::_DoMatchMaking() {
    ControllerScene* gm = ControllerScene::Instance();
    if (gm && gm->mainCamera) gm->mainCamera->SetCameraPosition(MainCamera::CAMERA_POSITION::GAMEPLAY);
    co_await eng::NextFixedStep{};
    if (gm) GameManagerCalls::SpawnRandomizeGyro();
}
