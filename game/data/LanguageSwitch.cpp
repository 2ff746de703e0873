/*
 * Changes the language of labels already on screen by their text alone, without knowing which key
 * a label came from. Run takes a Snapshot of the old texts, awaits DatabaseManager::Init for the
 * new folder and takes a second one; Relabel pairs the two by key into a map from old text to new.
 * The first snapshot has to precede Init, which overwrites the tables it reads.
 */
#include "game/data/LanguageSwitch.h"

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"
#include "engine/text/Font.h"
#include "engine/ui/UiText.h"
#include "game/core/Tarvo.h"
#include "game/data/DatabaseManager.h"
#include "game/data/Language.h"
#include "game/data/LanguageSetting.h"

LanguageSwitch::Texts LanguageSwitch::Snapshot(const DatabaseManager& db) {
    Texts out;
    // The key prefixes keep equal ids of different tables apart. UI rows come first, so when a UI
    // text and a gyro name read the same, Relabel uses the UI translation.
    for (const B_UI& row : db.uis.Collections()) out.emplace_back("ui:" + row.Name(), db.uis.GetContentByName(row.Name()));
    for (const B_GyroHeader& h : db.gyroHeaders.Collections()) {
        out.emplace_back("gyro-name:" + h.ID(), h.Name());
        out.emplace_back("gyro-description:" + h.ID(), h.Description());
    }
    for (const auto& a : db.achievements.c) out.emplace_back("achievement:" + a.id, a.name);
    for (const auto& q : db.dailyQuests.c) out.emplace_back("quest:" + q.id, q.name);
    for (const auto& l : db.dailyLogins.c) out.emplace_back("login:" + l.id, l.name);
    return out;
}

int LanguageSwitch::Relabel(const Texts& before, const Texts& after) {
    std::unordered_map<std::string, std::string> next;
    for (const auto& [key, text] : after) next.emplace(key, text);
    // Old text -> new text; the first key with a text wins, as in the lookup.
    std::unordered_map<std::string, std::string> exact;
    std::vector<std::pair<std::string, std::string>> prefixes;  // "lbl_" captions that lead a composed text
    for (const auto& [key, text] : before) {
        auto it = next.find(key);
        // A key missing from the new tables leaves its labels as they are. Empty old texts are
        // dropped because an empty caption would count as the start of every label.
        if (it == next.end() || text.empty()) continue;
        exact.emplace(text, it->second);
        if (key.rfind("ui:lbl_", 0) == 0) prefixes.emplace_back(text, it->second);
    }
    // Longer captions first, so "Knocked out by" is not taken for "Knocked".
    std::sort(prefixes.begin(), prefixes.end(), [](auto& a, auto& b) { return a.first.size() > b.first.size(); });

    int changed = 0;
    auto* engine = eng::Engine::Current();
    if (!engine) return 0;
    for (eng::UiText* label : engine->scene().FindObjectsOfType<eng::UiText>(true)) {
        if (label->text.empty()) continue;
        std::string relabelled;
        if (auto it = exact.find(label->text); it != exact.end()) {
            relabelled = it->second;
        } else {
            for (const auto& [old, now] : prefixes) {
                // Equal lengths were already settled by the exact lookup. With the pair "Kills"
                // and "Bajas", "Kills: 12" becomes "Bajas: 12", while "Killstreak" fails the
                // separator test below.
                if (label->text.size() <= old.size() || label->text.compare(0, old.size(), old) != 0) continue;
                const char after = label->text[old.size()];
                if (after != ' ' && after != ':' && after != '\n') continue;
                relabelled = now + label->text.substr(old.size());
                break;
            }
        }
        if (!relabelled.empty() && relabelled != label->text) {
            label->text = relabelled;
            ++changed;
        }
    }
    return changed;
}

eng::Sequence LanguageSwitch::Run(std::string code) {
    DatabaseManager* db = DatabaseManager::Instance();
    LanguageSetting* gm = LanguageSetting::Instance();
    if (!db || !gm) co_return;
    // Spellings are reduced to a listed option, so "pt_BR" is stored as "pt-BR". The reference
    // points into a static list and stays valid across the co_await.
    const LanguageOption& option = LanguageOptionFor(code);
    if (auto* settings = eng::GetService<eng::SettingsStore>()) {
        settings->Set(kLanguageSettingKey, option.code);
        if (!settings->Flush()) Tarvo::LogError("the language choice could not be stored");
    }
    const LanguageChoice choice = MapDeviceLanguage(option.code);
    const Texts before = Snapshot(*db);
    co_await db->Init(choice.folder);
    gm->deviceLanguage = option.code;
    gm->language = choice.language;
    gm->languageFolder = choice.folder;
    eng::FontLibrary::Get().SetLanguage(option.code);
    const int n = Relabel(before, Snapshot(*db));
    Tarvo::Log("language " + option.code + ": " + std::to_string(n) + " labels relabelled");
}
