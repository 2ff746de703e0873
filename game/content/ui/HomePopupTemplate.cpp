// The home screen's moments (login day claimed, level reached): a dimmed screen with a card of a
// title, a large icon, a headline, a few lines of details and OK.
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/content/ui/CanvasScreens.h"
#include "game/content/ui/TemplateNames.h"
#include "game/ui/UIHomePopups.h"

// The component goes on the home object while all it shows hangs under a separate Popup child, so
// hiding the popup does not switch the component off. The sprite and the labels start blank; only
// the caption of OK is set here.
UIHomePopups* ScreenTemplates::BuildHomePopups(eng::GameObject* home) {
    auto* popups = home->AddComponent<UIHomePopups>();
    eng::RectTransform* panel = S::Node(home, "Popup");
    panel->Stretch();
    popups->panel = panel->gameObject();
    S::Flat(panel->gameObject(), "Backdrop", S::kBackdrop)->GetComponent<eng::RectTransform>()->Stretch();

    eng::UiImage* card = S::Card(panel->gameObject(), "Card");
    S::Place(card, {0.5f, 0.5f}, {0.0f, 0.0f}, {880.0f, 900.0f});
    eng::GameObject* c = card->gameObject();
    eng::UiImage* header = S::Panel(c, "Header", S::kPanelLight, S::kCornerRadius);
    header->raycastTarget = false;
    // Anchored to both top corners, the header takes its width from the card: -10 on a card of 880
    // gives 870, five units short at each side.
    header->GetComponent<eng::RectTransform>()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f}).SetPivot({0.5f, 1.0f});
    header->GetComponent<eng::RectTransform>()->SetSize({-10.0f, 150.0f}).SetPosition({0.0f, -5.0f});
    popups->labelTitle = S::Label(header->gameObject(), "labelTitle", "", S::kHeadingSize);
    popups->labelTitle->GetComponent<eng::RectTransform>()->Stretch(30, 0, 30, 0);

    popups->icon = S::Icon(c, "icon", nullptr, {220.0f, 220.0f});
    S::Place(popups->icon, {0.5f, 1.0f}, {0.0f, -190.0f});
    popups->icon->GetComponent<eng::RectTransform>()->pivot = {0.5f, 1.0f};
    popups->icon->preserveAspect = true;
    // A child of the icon, so the text moves and hides together with the picture it lies on.
    popups->labelIcon = S::Label(popups->icon->gameObject(), "labelIcon", "", 76.0f, eng::TextAnchor::MiddleCenter,
                                 S::Hex(0x3A2A00));
    popups->labelIcon->shadow = false;
    popups->labelIcon->GetComponent<eng::RectTransform>()->Stretch(0, 10, 0, 0);

    popups->labelHeadline = S::Label(c, "labelHeadline", "", 64.0f, eng::TextAnchor::MiddleCenter, S::kAccent);
    S::Place(popups->labelHeadline, {0.5f, 1.0f}, {0.0f, -430.0f}, {800.0f, 100.0f});
    popups->labelHeadline->GetComponent<eng::RectTransform>()->pivot = {0.5f, 1.0f};
    // Long text shrinks from 64 towards 36 instead of spilling out of its 800 by 100 box.
    popups->labelHeadline->bestFit = true;
    popups->labelHeadline->minFontSize = 36.0f;

    popups->labelDetails = S::Label(c, "labelDetails", "", S::kBodySize, eng::TextAnchor::UpperCenter, S::kText, false);
    // The parts are stacked by hand: the headline ends at 430 + 100 = 530 from the top, and the
    // details run from 545 to 715. OK's top is at 900 - 44 - 140 = 716, so taller details would
    // run into the button.
    S::Place(popups->labelDetails, {0.5f, 1.0f}, {0.0f, -545.0f}, {800.0f, 170.0f});
    popups->labelDetails->GetComponent<eng::RectTransform>()->pivot = {0.5f, 1.0f};
    popups->labelDetails->bestFit = true;
    popups->labelDetails->minFontSize = 28.0f;

    popups->okButton = S::Button(c, "okButton", S::Text("SETTINGS_CONFIRM"), S::ButtonKind::Primary, {420.0f, 140.0f});
    S::Place(popups->okButton, {0.5f, 0.0f}, {0.0f, 44.0f});
    popups->okButton->GetComponent<eng::RectTransform>()->pivot = {0.5f, 0.0f};
    popups->okButton->navigationDefault = true;
    // Hidden last, once every part is wired.
    panel->gameObject()->SetActive(false);
    return popups;
}
