#pragma once
// The screen manager: loads every screen at start-up behind the loading bar, switches between
// them through ChangeMenu (the only way to change the menu state), maps the back key, keeps the
// loading screen in front while it shows, starts queued reward announcements one per frame, and
// holds the rate-us trigger.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "game/core/SingletonComponent.h"

namespace eng {
class Transform;
}

class UIHomeMenu;
class UIMatchmaking;
class UIGameplayMenu;
class UIResult;
class UISettings;
class UIGyroMenu;
class UIReward;
class UILeave;
class InGameNotification;
class UIPause;
class UIRateUs;
class UILoading;
class UIMatchScreens;

class UIManager : public SingletonComponent<UIManager> {
public:
    enum class MENU_STATE : int32_t {
        NONE = 0, LOADING = 1, HOME = 2, MATCHMAKING = 3, GAMEPLAY = 4, RESULT = 5, LEAVE = 6,
        GYROMENU = 7, SETTINGS = 8, REWARD = 9, PAUSE = 10, RATEUS = 11,
    };

    UIManager();
    ~UIManager() override;

    MENU_STATE currentState = MENU_STATE::NONE;
    std::string PATH;
    eng::Transform* canvas = nullptr;  // setting: parent of every loaded screen
    UILoading* loading = nullptr;      // setting: visible from the start
    eng::GameObject* home = nullptr;
    eng::GameObject* matchmaking = nullptr;
    eng::GameObject* gameplay = nullptr;
    eng::GameObject* result = nullptr;
    eng::GameObject* settings = nullptr;
    eng::GameObject* gyroMenu = nullptr;
    eng::GameObject* rewards = nullptr;
    eng::GameObject* leave = nullptr;
    eng::GameObject* inGameNotification = nullptr;
    eng::GameObject* pause = nullptr;
    eng::GameObject* rateUs = nullptr;
    UIHomeMenu* uiHome = nullptr;
    UIMatchmaking* uiMatchmaking = nullptr;
    UIGameplayMenu* uiGameplay = nullptr;
    UIResult* uiResult = nullptr;
    UISettings* uiSettings = nullptr;
    UIGyroMenu* uiGyroMenu = nullptr;
    UIReward* uiRewards = nullptr;
    UILeave* uiLeave = nullptr;
    InGameNotification* uiInGameNotificationUI = nullptr;
    UIPause* uiPause = nullptr;
    UIRateUs* uiRateUs = nullptr;
    // The screen one of the fields above holds (ScreenOf<&UIManager::uiHome>()); none without a
    // manager.
    template <auto field>
    static auto* ScreenOf() {
        UIManager* ui = Instance();
        return ui ? ui->*field : nullptr;
    }
    std::vector<std::string> notificationShowed;  // ids announced since the application started
    std::deque<eng::Sequence> notificationQueue;  // at most one started per frame

    // The calls into the gyro shop, the rewards screen and the in-game notification banner. Those
    // screens fill them when they wake (as Init loads them); every call that is not set is skipped.
    struct ProgressionLinks {
        std::function<void()> gyroMenuInit;  // UIGyroMenu::Init, once loaded
        std::function<void()> gyroMenuShow;
        std::function<void()> gyroMenuHide;
        std::function<void()> rewardShow;
        std::function<void()> rewardBackToMenu;
        std::function<void()> rewardChangeTabDailyQuest;
        std::function<void()> rewardChangeTabDailyLogin;
        // The reward refresh itself (daily login, achievements, daily quests); run as a sequence
        // owned by the screen manager.
        std::function<eng::Sequence(bool isNewLogin, bool resetCountDownDay)> refreshRewarded;
        std::function<void()> resetQuestCount;
        // InGameNotification::ShowNotification(id, state); state DAILY_QUEST 0, ACHIEVEMENT 1.
        std::function<void(const std::string& id, int state)> showNotification;
    };
    ProgressionLinks progression;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Start-up: the eleven screens one per step behind the loading bar, then HOME, the audio and
    // the notification permission. GameManager's start-up waits for it.
    eng::Sequence Init();
    // Loads `path` + `name` asynchronously and hands the instance (under `parent`, active as
    // `setActive`) to `callback`; none, with a warning, when there is no such template.
    static eng::Sequence Load(std::string path, std::string name, std::function<void(eng::GameObject*)> callback,
                              eng::Transform* parent, bool setActive);
    template <class T>
    static T* Get(eng::GameObject* go) {
        return go ? go->GetComponent<T>() : nullptr;
    }

    void ChangeMenu(MENU_STATE state, bool isEndGame = false, bool isWin = false);

    void ShowRateUs();
    void HideRateUs();

    void RefreshRewarded(bool isNewLogin, bool resetCountDownDay);
    eng::Sequence _RefreshRewarded(bool isNewLogin, bool resetCountDownDay);
    void ResetQuestCount();
    // Queues an announcement of a completed reward (state: an InGameNotification state).
    void RewardNotif(std::string id, bool isNotif, int state);
    eng::Sequence _RewardNotif(std::string id, bool isNotif, int state);

    // The start-up has finished (HOME entered, loading screen gone).
    bool isInitDone() const { return initDone_; }

private:
    // The table of screens (UIManagerMenus.cpp): one row per screen, in the order Init loads
    // them, with the menu state that opens it and what entering that state does.
    struct MenuChange {
        bool isEndGame = false;
        bool isWin = false;
    };
    // Steps every change into a state shares, after its own: no cross-promotion video, no obstacles.
    enum Leaves : unsigned { kKeepsAll = 0, kHidesVideo = 1, kStopsObstacles = 2, kHidesBoth = 3 };
    struct Screen {
        const char* prefab;                          // the template under PATH
        eng::GameObject* UIManager::*object;         // where the loaded instance is kept
        void (*bind)(UIManager&);                    // takes the screen's component from the instance
        float loadingShare;                          // how far the loading bar moves once it is in
        MENU_STATE state;                            // the menu state that opens it (NONE: none)
        void (UIManager::*open)(const MenuChange&);  // what entering that state does
        unsigned leaves;                             // Leaves: the shared steps after `open`
    };
    static std::span<const Screen> Screens();
    static const Screen* ScreenFor(MENU_STATE state);
    static void BindGyroMenu(UIManager& ui);
    void FinishStartUp();

    // What entering each menu state does to the screens (ChangeMenu's steps).
    void OpenHome(const MenuChange& change);
    void OpenMatchmaking(const MenuChange& change);
    void OpenGameplay(const MenuChange& change);
    void OpenResult(const MenuChange& change);
    void OpenLeave(const MenuChange& change);
    void OpenGyroMenu(const MenuChange& change);
    void OpenSettings(const MenuChange& change);
    void OpenReward(const MenuChange& change);
    void OpenPause(const MenuChange& change);
    void OpenRateUs(const MenuChange& change);

    void BackKey();
    void LinkGameManager();
    void ShowCPVideoHidden();
    void SetDisplayGyroActive(bool active);
    void SetObstaclesActive(bool active);

    std::unique_ptr<UIMatchScreens> matchScreens_;
    bool initDone_ = false;
};
