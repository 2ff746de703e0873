#pragma once
// The loading screen, present and visible in the scene from the start: an animated "LOADING"
// text and the progress bar that the start-up fills. The screen manager plays its "loadingHide"
// state on `animator` and then deactivates it.
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/ui/UiFwd.h"

class UILoading : public eng::Component {
public:
    eng::UiText* labelLoading = nullptr;  // setting
    eng::UiImage* fillBar = nullptr;      // setting: fill amount 0 to 1
    eng::Animator* animator = nullptr;    // setting: "loadingHide"
    eng::UiText* labelTitle = nullptr;    // setting
    eng::UiText* labelTip = nullptr;      // setting

    // Whenever it becomes active: the bar empties and the text starts its cycle.
    void OnEnable() override;
    // Adds to the bar until it is full; it never goes past 1.
    void AddFillAmount(float value);
    float fillAmount() const;
    // The window game's loading before the screens (tables, content, scene), `done` of it (0 to
    // 1): it takes the first kStartUpShare of the bar, and the screens' additions share the rest.
    void ShowStartUpProgress(float done);
    static constexpr float kStartUpShare = 0.3f;
    // The title and the tip of the day, once the tables are read (before, the screen has none).
    void ShowTexts();

    // Builds the loading screen under `canvas` (active, filling it) and returns its component.
    static UILoading* Create(eng::Transform& canvas);

private:
    // "LOADING", "LOADING.", "LOADING..", "LOADING..." 0.2 s apart, again and again while active.
    eng::Sequence _Text();
    float addScale_ = 1.0f;  // what AddFillAmount's values count for
};
