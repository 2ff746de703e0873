#pragma once
// The leave dialog over the home screen (menu state LEAVE): Yes quits the game, No returns home.
// Also the shared behaviour of the three yes/no dialogs (leave, pause, rate-us): a show and a
// hide sequence owned by GameManager that play the dialog's states by name, and two buttons.
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/ui/UiFwd.h"
#include "game/battle/AudioManager.h"

class UIYesNoDialog : public eng::Component {
public:
    // Settings of the dialog's template.
    eng::UiButton* yesButton = nullptr;
    eng::UiButton* noButton = nullptr;
    eng::Animator* animator = nullptr;

    void Start() override;  // wires yesButton to Yes and noButton to No

    // Nothing when already active; otherwise plays the show state and activates the dialog one
    // fixed physics step later.
    void Show();
    // Nothing when not active; otherwise plays the hide state, deactivates the dialog after the
    // dialog's wait, then does its after-hide work.
    void Hide();
    virtual void Yes() = 0;
    virtual void No() = 0;

    // The dialog takes a button press: it is up and not on its way out, so that a second tap
    // during the hide cannot undo the first answer (resume after abandoning a match).
    bool IsAnswerable() const;

protected:
    struct Look {
        const char* showState;
        const char* hideState;
        double hideSeconds;
    };
    virtual Look look() const = 0;
    virtual void OnActivated() {}
    virtual void AfterHidden() {}

private:
    void PressYes();  // Yes, when the dialog takes the press
    void PressNo();
    eng::Sequence _Show();
    eng::Sequence _Hide();

    eng::SequenceHandle showSequence_;
    eng::SequenceHandle hideSequence_;
};

class UILeave : public UIYesNoDialog {
public:
    void Yes() override;  // quits the game; every change was saved when it was made
    void No() override;   // back to the home screen

protected:
    Look look() const override { return {"leavemenuShow", "leavemenuHide", 0.5}; }
    void AfterHidden() override { No(); }
};
