/*
 * Shows the language in use and lets the player pick another from a list. The buttons in options
 * and the strings in codes belong together by index, so their order must match. Refresh derives
 * the current code from the language setting and recolours the list; Choose records the new code
 * and leaves the actual change to the LanguageSwitch sequence.
 */
#include "game/ui/UILanguageRow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/battle/AudioManager.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/Language.h"
#include "game/data/LanguageSetting.h"
#include "game/data/LanguageSwitch.h"
#include "game/ui/ScreenStyle.h"
#include "game/ui/UIButtons.h"

namespace {

// The face of a ScreenStyle button (its "Face" child).
eng::UiImage* FaceOf(eng::UiButton* button) {
    if (!button) return nullptr;
    // Searches direct children only; null when there is no button or no such child, which Refresh
    // skips.
    for (eng::Transform* child : button->transform().children())
        if (child->gameObject()->name == "Face") return child->gameObject()->GetComponent<eng::UiImage>();
    return nullptr;
}

}  // namespace

void UILanguageRow::Start() {
    UIButtons::Wire(open, this, &UILanguageRow::ShowList);
    UIButtons::Wire(closeList, this, &UILanguageRow::HideList);
    // The listeners hold a Ref instead of this, so a press after the row is destroyed does
    // nothing. Each one keeps its own copy of its code.
    eng::Ref<UILanguageRow> self(this);
    for (size_t i = 0; i < options.size() && i < codes.size(); ++i)
        options[i]->onClick.AddListener([self, code = codes[i]] {
            if (UILanguageRow* r = self.Get()) r->Choose(code);
        });
}

void UILanguageRow::OnEnable() {
    // The list may have been open when the dialog was last hidden; it should not greet the player
    // on return.
    if (list) list->SetActive(false);
    Refresh();
}

void UILanguageRow::Refresh() {
    LanguageSetting* gm = LanguageSetting::Instance();
    // The setting's value is first mapped to an option, because the buttons are marked by
    // comparing option codes.
    currentCode_ = LanguageOptionFor(gm ? gm->deviceLanguage : std::string()).code;
    if (current) current->text = LanguageOptionFor(currentCode_).name;
    for (size_t i = 0; i < options.size() && i < codes.size(); ++i)
        if (eng::UiImage* face = FaceOf(options[i]))
            face->color = ScreenStyle::FaceColor(codes[i] == currentCode_ ? ScreenStyle::ButtonKind::Positive
                                                                          : ScreenStyle::ButtonKind::Secondary);
}

void UILanguageRow::ShowList() {
    UIButtons::Feedback();
    Refresh();
    if (list) list->SetActive(true);
}

void UILanguageRow::HideList() {
    UIButtons::Feedback();
    if (list) list->SetActive(false);
}

void UILanguageRow::Choose(const std::string& code) {
    UIButtons::Feedback();
    if (list) list->SetActive(false);
    LanguageSetting* gm = LanguageSetting::Instance();
    // Picking the language already in use just closes the list.
    if (!gm || code == currentCode_) return;
    // Recorded before the sequence starts, so a second press on the same language stops at the
    // test above instead of starting another switch.
    currentCode_ = code;
    if (current) current->text = LanguageOptionFor(code).name;
    GameManagerCalls::StartSequence(LanguageSwitch::Run(code));
}
