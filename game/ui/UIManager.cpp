/*
 * Runs the start-up of the screens and the manager's work in each frame. Awake lends the match
 * code its access to the screens and hooks the profile object's links to this manager; one of
 * those links runs Init. Init loads each row of the screen table, enters HOME and hands over to
 * FinishStartUp, which sets the done flag. From then on Update drains the reward queue and passes
 * the back key to BackKey, which acts on currentState. Screen pointers stay null until loaded, so
 * they are checked at each use.
 */
#include "game/ui/UIManager.h"

#include "engine/anim/Animator.h"
#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/AudioManager.h"
#include "game/battle/MatchScreens.h"
#include "game/core/Tarvo.h"
#include "game/data/ProfileProperties.h"
#include "game/progression/InGameNotification.h"
#include "game/progression/UIGyroMenu.h"
#include "game/progression/UIReward.h"
#include "game/services/AdPanelView.h"
#include "game/services/LocalNotificationManager.h"
#include "game/services/SDKController.h"
#include "game/ui/UIGameplayMenu.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIHomePopups.h"
#include "game/ui/UILeave.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManagerScreens.h"
#include "game/ui/UIMatchmaking.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIRateUs.h"
#include "game/ui/UIResult.h"
#include "game/ui/UISettings.h"
#include "game/ui/UISettingsDesktop.h"
#include "game/core/Saturating.h"
#include "game/replay/MatchTape.h"

UIManager::UIManager() : PATH("Prefabs/UI/") {}
// Defined here because the header only forward-declares UIMatchScreens, and the unique_ptr needs
// the complete type to delete it.
UIManager::~UIManager() = default;

void UIManager::Awake() {
    matchScreens_ = std::make_unique<UIMatchScreens>(*this);
    eng::Engine::Get().Lend<MatchScreens>(matchScreens_.get());
    LinkGameManager();
}

void UIManager::OnDestroy() {
    // Withdrawn while the object still exists: matchScreens_ is freed only with the manager
    // itself, after this call.
    eng::Engine::Get().Withdraw<MatchScreens>(matchScreens_.get());
    // The links capture this manager, so they must be emptied before it goes, or a later profile
    // change would call into a destroyed object.
    if (auto* gm = ProfileProperties::Find(true)) gm->links = {};
    // Shutdown has begun: Instance() must not make a fresh manager for a late caller.
    SingletonComponent<UIManager>::OnDestroy();
}

// The calls of the controller's start-up and profile setters into the screens.
void UIManager::LinkGameManager() {
    auto* gm = ProfileProperties::Find(true);
    // Without a profile object nothing is linked, and nothing here tries again later.
    if (!gm) return;
    ProfileProperties::Links& l = gm->links;
    l.uiManagerInit = [this] { return Init(); };
    // The lambdas read the screen pointers at each call, not when linked, so a call made before
    // Init has loaded a screen skips it. Level 7 shows as current 7 and next 8.
    l.showPlayerLevel = [this](int level) {
        if (uiHome) {
            uiHome->SetCurrentPlayerLevel(level);
            uiHome->SetNextPlayerLevel(SatAdd(level, 1));
        }
        if (uiResult) {
            uiResult->SetCurrentPlayerLevel(level);
            uiResult->SetNextPlayerLevel(SatAdd(level, 1));
        }
    };
    l.showRateUs = [this] { ShowRateUs(); };
    l.showBit = [this](int bit) {
        if (uiResult) uiResult->SetBit(bit);
        if (uiHome) uiHome->SetBit(bit);
        if (uiGyroMenu) uiGyroMenu->SetBit(bit);
    };
    l.showCrystal = [this](int crystal) {
        if (uiResult) uiResult->SetCrystal(crystal);
        if (uiHome) uiHome->SetCrystal(crystal);
        if (uiGyroMenu) uiGyroMenu->SetCrystal(crystal);
    };
    l.refreshRewards = [this] { RefreshRewarded(false, false); };
}

// ---- Start-up ----------------------------------------------------------------------------

eng::Sequence UIManager::Init() {
    // The additions made here are 0.1 first and nine screens of 0.1 each, 1.0 in all, so the bar
    // is full before the screen hides. The 0.1 after HOME leaves it full.
    auto fill = [this](float amount) {
        if (loading) loading->AddFillAmount(amount);
    };

    fill(0.1f);
    co_await eng::NextFixedStep{};
    for (const Screen& screen : Screens()) {
        eng::GameObject*& field = this->*screen.object;
        // The callback stores the instance in the manager's field, and bind then reads that field,
        // so the load must be awaited first. A failed load stores null, bind yields a null
        // component, and start-up goes on with the next screen.
        co_await Load(PATH, screen.prefab, [&field](eng::GameObject* go) { field = go; }, canvas, false);
        screen.bind(*this);
        fill(screen.loadingShare);
    }
    // Comes after the loop because the refresh link is filled by a screen as it wakes; before that
    // the sequence would end without doing anything.
    StartSequence(_RefreshRewarded(true, false));
    co_await eng::NextFixedStep{};

    eng::Animator* loadingAnimator = loading ? loading->animator : nullptr;
    if (loadingAnimator) loadingAnimator->Play("loadingHide");
    co_await eng::WaitSeconds{0.5};

    // HOME is entered while the loading screen is still active, and that screen is switched off
    // only after a further wait.
    ChangeMenu(MENU_STATE::HOME, false, false);
    fill(0.1f);
    co_await eng::NextFixedStep{};

    co_await eng::WaitSeconds{0.5};

    if (loading) loading->gameObject()->SetActive(false);
    co_await eng::NextFixedStep{};
    FinishStartUp();
}

// The screens are in: the audio, the window mode, the rewards and the notification permission.
void UIManager::FinishStartUp() {
    if (AudioManager* audio = AudioManager::Instance()) audio->Init();
    // The window mode the player chose last time, and from now on the one F11 or the dialog sets.
    if (ProfileProperties* gm = ProfileProperties::Instance(); gm && gm->IsFullscreen())
        if (auto* mode = eng::GetService<eng::WindowMode>()) mode->SetFullscreen(true);
    // The desktop part is looked up on the settings object, so it is skipped when that screen
    // failed to load or lacks the component.
    if (auto* desktop = settings ? settings->GetComponent<UISettingsDesktop>() : nullptr) desktop->FollowWindowMode();
    StartSequence(_RefreshRewarded(true, false));
    if (auto* notifications = LocalNotificationManager::Instance()) notifications->RequestAuthorization();
    // Set last, so isInitDone turns true only after the steps above have been started.
    initDone_ = true;
}

// The strings and the callback are taken by value because the sequence outlives the call that made
// it; references to temporaries would dangle after the first wait. The two strings are simply
// joined, so `path` needs its closing slash: "Prefabs/UI/" and "Home" give "Prefabs/UI/Home".
eng::Sequence UIManager::Load(std::string path, std::string name, std::function<void(eng::GameObject*)> callback,
                              eng::Transform* parent, bool setActive) {
    auto* resources = eng::GetService<eng::Resources>();
    // Without the resource service the request is null, the wait is skipped and the callback gets
    // null, as for a missing template.
    std::shared_ptr<eng::ResourceRequest> request = resources ? resources->LoadAsync(path + name) : nullptr;
    while (request && !request->isDone()) co_await eng::NextFixedStep{};

    eng::GameObject* instance = nullptr;
    if (request && request->asset()) instance = eng::Resources::Instantiate(*request->asset(), parent);
    if (instance)
        instance->SetActive(setActive);
    else
        Tarvo::LogWarning("This Path: " + path + name + " may not be found, therefore return null");
    if (callback) callback(instance);
}

// ---- Per frame ---------------------------------------------------------------------------

void UIManager::Update() {
    // The sequence is moved out and its slot removed before it starts, so the queue is already
    // consistent if starting it adds another entry.
    if (!notificationQueue.empty()) {
        eng::Sequence next = std::move(notificationQueue.front());
        notificationQueue.pop_front();
        StartSequence(std::move(next));
    }
    // Repeated each frame because every screen Init loads joins the canvas as a later sibling and
    // would cover the loading screen.
    if (loading && loading->gameObject()->activeSelf()) loading->transform().SetAsLastSibling();
    auto* input = eng::GetService<eng::Input>();
    // A full-screen ad lies over every screen: the back key closes it and goes no further.
    if (input && input->BackPressed() && !AdPanelView::CloseShowingAd()) BackKey();
    // The menus take the arrows and the gamepad, except where they steer the gyro.
    if (eng::UiSystem* ui = eng::UiSystem::Get())
        ui->navigator().enabled = currentState != MENU_STATE::GAMEPLAY && currentState != MENU_STATE::MATCHMAKING;
}

// States without a case, such as LOADING, MATCHMAKING and RESULT, ignore the key.
void UIManager::BackKey() {
    switch (currentState) {
        case MENU_STATE::HOME:
            if (uiHome && uiHome->popups && uiHome->popups->Close()) break;  // the moment on screen first
            ChangeMenu(MENU_STATE::LEAVE);
            break;
        // Pausing and resuming are requested as match events here, not made by a direct ChangeMenu
        // call.
        case MENU_STATE::GAMEPLAY: RequestMatchEvent(MatchEvent::Pause); break;
        case MENU_STATE::LEAVE:
        case MENU_STATE::GYROMENU:
        case MENU_STATE::REWARD: ChangeMenu(MENU_STATE::HOME); break;
        case MENU_STATE::SETTINGS:
            if (uiSettings) uiSettings->Close();
            break;
        case MENU_STATE::PAUSE: RequestMatchEvent(MatchEvent::Resume); break;
        case MENU_STATE::RATEUS: {
            // Back to the finished match's result screen as it stands: showing it again would
            // bring back Skip and the mid-match form, and with them a second end and payout.
            HideRateUs();
            if (uiResult && uiResult->ReturnFromRateUs()) {
                // This path bypasses ChangeMenu, so the steps it makes for every change, hiding
                // the banner, restoring the time scale and recording the state, are done by hand.
                if (SDKController* sdk = SDKController::Instance(); sdk && sdk->adsManager) sdk->adsManager->HideBanner();
                eng::Time::SetTimeScale(1.0f);
                currentState = MENU_STATE::RESULT;
            } else {
                // The dialog lay over the home screen (the level rose as it showed).
                ChangeMenu(MENU_STATE::HOME);
            }
            break;
        }
        default: break;
    }
}

// ---- Rate-us -----------------------------------------------------------------------------

void UIManager::ShowRateUs() {
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm || gm->isAlreadyRateUs()) return;
    // Marked before the dialog opens, so it is offered once per profile, even if the player
    // dismisses it.
    gm->SetIsAlreadyRateUs(true);  // the setter saves the profile
    ChangeMenu(MENU_STATE::RATEUS);
}

// Only deactivates the object: currentState stays RATEUS until the caller changes it.
void UIManager::HideRateUs() {
    if (rateUs) rateUs->SetActive(false);
}

// ---- Rewards -----------------------------------------------------------------------------

void UIManager::RefreshRewarded(bool isNewLogin, bool resetCountDownDay) {
    StartSequence(_RefreshRewarded(isNewLogin, resetCountDownDay));
}

// Awaits the linked refresh, so a caller awaiting this one waits for the whole of it. An unset
// link ends it at once.
eng::Sequence UIManager::_RefreshRewarded(bool isNewLogin, bool resetCountDownDay) {
    if (progression.refreshRewarded) co_await progression.refreshRewarded(isNewLogin, resetCountDownDay);
}

void UIManager::ResetQuestCount() {
    if (progression.resetQuestCount) progression.resetQuestCount();
}

// Duplicates are not filtered here but when the queued sequence runs, so an id queued twice takes
// two frames of the queue and is announced once.
void UIManager::RewardNotif(std::string id, bool isNotif, int state) {
    notificationQueue.push_back(_RewardNotif(std::move(id), isNotif, state));
}

eng::Sequence UIManager::_RewardNotif(std::string id, bool isNotif, int state) {
    if (id.empty()) co_return;
    for (const std::string& shown : notificationShowed)
        if (shown == id) co_return;
    // Recorded even when isNotif is false: such an id is marked as shown silently, and a later
    // call with isNotif true will not announce it.
    notificationShowed.push_back(id);
    if (!isNotif) co_return;
    co_await eng::NextFixedStep{};
    if (progression.showNotification) progression.showNotification(id, state);
}
