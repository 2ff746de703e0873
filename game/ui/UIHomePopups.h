#pragma once
// Moments on the home screen: a popup when a login day has been claimed by itself (what was
// paid, the day of the seven) and one for each level reached (the new level and what it brings).
// They queue up and show one at a time, only while the home screen is up with no other dialog,
// ad or panel over it; OK, the back key or gamepad B closes one.
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/ui/UiFwd.h"
#include "game/core/GameManagerTypes.h"

class UIHomePopups : public eng::Component {
public:
    // ---- Settings of the "Home" template ----------------------------------------------------
    eng::GameObject* panel = nullptr;  // backdrop and card, hidden between moments
    eng::UiText* labelTitle = nullptr;
    eng::UiText* labelHeadline = nullptr;
    eng::UiText* labelDetails = nullptr;
    eng::UiImage* icon = nullptr;
    eng::UiText* labelIcon = nullptr;  // over the icon: the level number
    eng::UiButton* okButton = nullptr;

    struct Moment {
        std::string title, headline, details, iconText;
        eng::SpritePtr iconSprite;
    };

    void Start() override;   // wires OK; the level as it stands is the one already seen
    void Update() override;  // queues level-ups, shows the next moment when the home is free

    // A login day paid by the automatic claim.
    void QueueLoginClaim(int day, GameManagerTypes::REWARD_TYPE type, int quantity, const std::string& gyroId);
    // The moment for reaching `level` (its stage row says what it brings).
    static Moment LevelUpMoment(int level);

    bool showing() const;
    // Closes the moment on screen (OK, back); false when none shows.
    bool Close();
    const std::deque<Moment>& pending() const { return queue_; }

private:
    void Confirm();  // OK: the button's feedback, then Close
    bool HomeIsFree() const;
    void ShowNext();

    std::deque<Moment> queue_;
    Moment current_;
    int seenLevel_ = 0;
};
