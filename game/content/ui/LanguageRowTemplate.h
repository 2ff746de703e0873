#pragma once
// The settings dialog's language row and its list of languages.
namespace eng {
class GameObject;
}
class UILanguageRow;

// The row, `height` tall and placed on `card` with its top at `y` (canvas units from the card's
// top), and the list that covers the card when it opens. The component sits on the row.
UILanguageRow* BuildLanguageRow(eng::GameObject* card, float y, float height = 170.0f);
