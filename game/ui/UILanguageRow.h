#pragma once
// The language row of the settings dialog: shows the language in use (in its own script) and
// opens a list of every language the game has; choosing one switches the game to it at once
// (LanguageSwitch) and keeps the choice for the next start. The dialog is reached from the home
// screen only, so no match is running when the texts change.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiFwd.h"

class UILanguageRow : public eng::Component {
public:
    // ---- Settings of the "Settings" template ----------------------------------------------
    eng::UiButton* open = nullptr;        // the row: opens the list
    eng::UiText* current = nullptr;       // the name of the language in use
    eng::GameObject* list = nullptr;      // the list, over the dialog's card
    eng::UiButton* closeList = nullptr;
    std::vector<eng::UiButton*> options;  // one per language, in GameLanguages() order
    std::vector<std::string> codes;

    void Start() override;  // wires the buttons
    void OnEnable() override;

    void Refresh();   // the current language's name and its mark in the list
    void ShowList();
    void HideList();
    void Choose(const std::string& code);
    const std::string& currentCode() const { return currentCode_; }

private:
    std::string currentCode_;
};
