/*
 * Builds the settings card's language control in two parts: a row with a button for the language
 * in use, and a list with one button for each entry of GameLanguages. Both parts are children of
 * the card, so the list can cover it, while the UILanguageRow component sits on the row and holds
 * references into both. The function only creates and wires the objects, and returns the component
 * with the list closed.
 */
#include "game/content/ui/LanguageRowTemplate.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/content/ui/TemplateNames.h"
#include "game/data/Language.h"
#include "game/ui/UILanguageRow.h"

UILanguageRow* BuildLanguageRow(eng::GameObject* card, float y, float height) {
    // The row: a caption at the left, the language in use on a button at the right.
    eng::UiImage* row = S::Panel(card, "languageRow", S::kPanelDark, 30.0f);
    row->raycastTarget = false;
    S::Place(row, {0.5f, 1.0f}, {0.0f, y}, {780.0f, height});
    row->GetComponent<eng::RectTransform>()->pivot = {0.5f, 1.0f};
    eng::GameObject* go = row->gameObject();
    auto* component = go->AddComponent<UILanguageRow>();

    eng::UiText* caption = S::Label(go, "Caption", S::Text("SETTINGS_LANGUAGE"), S::kBodySize, eng::TextAnchor::MiddleLeft);
    // The right inset keeps the caption off the button: 30 margin + 390 width + 20 gap = 440.
    caption->GetComponent<eng::RectTransform>()->Stretch(40, 0, 440, 0);
    // The button's height follows the row but stops at 120: the default 170 gives 120, while a row
    // of 110 gives 84.
    component->open = S::Button(go, "language", "", S::ButtonKind::Secondary,
                                 {390.0f, std::min(120.0f, height - 26.0f)}, S::kBodySize);
    S::Place(component->open, {1.0f, 0.5f}, {-30.0f, 0.0f});
    component->open->GetComponent<eng::RectTransform>()->pivot = {1.0f, 0.5f};
    component->current = S::CaptionOf(component->open);

    // The list: covers the card, a title, one button per language in two columns, and close.
    eng::UiImage* list = S::Panel(card, "languageList", S::kPanel, S::kCornerRadius, 4.0f);
    list->GetComponent<eng::RectTransform>()->Stretch();
    component->list = list->gameObject();
    eng::UiText* title = S::Label(component->list, "Title", S::Text("SETTINGS_LANGUAGE"), S::kHeadingSize);
    S::Place(title, {0.5f, 1.0f}, {0.0f, -40.0f}, {600.0f, 110.0f});
    title->GetComponent<eng::RectTransform>()->pivot = {0.5f, 1.0f};
    component->closeList = S::IconButton(component->list, "closeList", GameIcon::Close,
                                         S::ButtonKind::Danger, 100.0f);
    S::Place(component->closeList, {1.0f, 1.0f}, {-40.0f, -45.0f});
    component->closeList->GetComponent<eng::RectTransform>()->pivot = {1.0f, 1.0f};

    const auto& languages = GameLanguages();
    for (size_t i = 0; i < languages.size(); ++i) {
        // Even entries go left and odd ones right, and i / 2 drops the remainder to give the row.
        // Entry 3 lands at x 205 and -200 - 150 = -350. Nothing scrolls here, so each further pair
        // of languages needs 150 more units of card.
        const float x = (i % 2 == 0) ? -205.0f : 205.0f;
        const float top = -200.0f - static_cast<float>(i / 2) * 150.0f;
        eng::UiButton* b = S::Button(component->list, "lang_" + languages[i].code, languages[i].name,
                                     S::ButtonKind::Secondary, {390.0f, 126.0f}, S::kBodySize);
        S::Place(b, {0.5f, 1.0f}, {x, top});
        b->GetComponent<eng::RectTransform>()->pivot = {0.5f, 1.0f};
        // Options and codes grow together: the button at an index belongs to the code at the same
        // index, so neither may be reordered alone.
        component->options.push_back(b);
        component->codes.push_back(languages[i].code);
    }
    std::vector<eng::UiText*> names;
    for (eng::UiButton* b : component->options) names.push_back(S::CaptionOf(b));
    // Runs after the loop because it needs the captions of all the buttons at once to give them a
    // common size.
    S::ShareSize(names);
    component->list->SetActive(false);
    return component;
}
