#pragma once
// The banner that announces a newly claimable daily quest or achievement over whatever screen
// is up, for three seconds.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/ui/UiFwd.h"

class InGameNotification : public eng::Component {
public:
    enum class STATE { DAILY_QUEST = 0, ACHIEVEMENT = 1 };

    eng::GameObject* notifDailyQuest = nullptr;  // settings: the banner's two faces
    eng::GameObject* notifAchievement = nullptr;
    eng::Animator* anim = nullptr;  // "NotifShow"
    // Where the banner drops to: under the screen's header (its buttons and balances), or near
    // the bottom during a match, whose top is the HUD's.
    eng::RectTransform* slot = nullptr;
    std::string lastId;

    void Awake() override;  // links the screen manager to the banner
    void OnDestroy() override;

    void ShowNotification(const std::string& id, STATE state);
    // Puts the slot where the current screen leaves room (ShowNotification does it).
    void PlaceForScreen();
    static constexpr float kBelowHeader = 300.0f;  // canvas units from the top
    static constexpr float kBelowTabs = 400.0f;
    static constexpr float kAboveBottom = 560.0f;  // from the bottom, clear of an ad banner

private:
    eng::Sequence _ShowNotification(STATE state);
};
