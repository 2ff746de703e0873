/*
 * Fills a label from the database's text table, leaving it as it is when there is no database
 * instance.
 */
#include "game/data/UiUtil.h"

#include "engine/ui/UiText.h"
#include "game/data/DatabaseManager.h"

void UiUtil::SetupLabel(eng::UiText* label) {
    if (!label) return;
    auto* db = DatabaseManager::Instance();
    if (!db) return;
    std::string content = db->uis.GetContentByName(label->gameObject()->name);
    if (!content.empty()) label->SetText(ApplyLineBreaks(content));
}
