#pragma once
// Templates of the result screen and the dialogs, registered under "Prefabs/UI/":
//   Result    the result screen in both forms (UIResult)
//   Settings  the three toggles, volumes, fullscreen, the controls and OK (UISettings)
//   Leave     quit the game? (UILeave)
//   Pause     resume or quit the match (UIPause)
//   RateUs    rate the game in its store (UIRateUs)
// Each is built as a root object carrying its screen component with every setting assigned;
// the screen manager parents it to the canvas. The loading screen is built by UILoading::Create.
#include <string>

#include "engine/ui/UiFwd.h"
#include "game/ui/ScreenStyle.h"

class UIYesNoDialog;

void RegisterDialogScreens(eng::Resources& resources);

class ResultTemplates {
public:
    static eng::GameObject* BuildResult(eng::Scene& scene);
    static eng::GameObject* BuildSettings(eng::Scene& scene);
    // The settings rows a desktop player expects (volumes, fullscreen, the controls) on the
    // settings card, from `y` down (rows of `rowHeight`, `gap` apart); returns the y below them.
    static float BuildDesktopSettingsRows(eng::GameObject* settingsRoot, eng::GameObject* card, float y,
                                          float rowHeight, float gap);
    static eng::GameObject* BuildLeave(eng::Scene& scene);
    static eng::GameObject* BuildPause(eng::Scene& scene);
    static eng::GameObject* BuildRateUs(eng::Scene& scene);

    // The store page the rate-us dialog opens: the game's page for its store package.
    static std::string StorePageUrl();

    // The shared look of the three yes/no dialogs: a root named `name` with a dim backdrop, the
    // card with title, message and buttons (captions by text key), and the show and hide states.
    struct DialogLook {
        std::string name, titleKey, messageKey, yesKey, noKey;
        ScreenStyle::ButtonKind yesKind, noKind;
        std::string showState, hideState;
        float hideSeconds;
    };
    // The message fills the card between its art and the buttons.
    static ScreenStyle::Dialog BuildDialog(eng::Scene& scene, const DialogLook& look);
    // The art at the top of the card: an icon in `tint`.
    static void AddDialogIcon(const ScreenStyle::Dialog& d, const eng::SpritePtr& sprite, glm::vec4 tint);
    // Gives `dialog` (on the dialog's root) its buttons and animator; the keys start on Yes when
    // `yesIsDefault`, on No otherwise. Returns the root.
    static eng::GameObject* WireDialog(const ScreenStyle::Dialog& d, UIYesNoDialog& dialog, bool yesIsDefault);
};
