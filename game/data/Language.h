#pragma once
// Device language -> the game's Language value and the data folder of its texts.
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GameManagerTypes.h"

struct LanguageChoice {
    GameManagerTypes::Language language = GameManagerTypes::Language::English;
    std::string folder = "/DB/";  // folder name under the data location
};

// Maps a language code ("id", "ja", "pt_BR.UTF-8", "zh-Hans"; case does not matter) to the
// language and its folder: Indonesian "/DB_id/", Japanese "/DB_jp/", Korean "/DB_kr/", Thai
// "/DB_th/", Chinese "/DB_zh/", Vietnamese "_vn/", Portuguese "_pt_br/", anything else "/DB/".
LanguageChoice MapDeviceLanguage(std::string_view code);

// A language the game has texts for, as the settings list shows it.
struct LanguageOption {
    std::string code;     // "en", "pt-BR", ...: what --lang takes and the stored choice holds
    std::string name;     // in its own script: "日本語", "ไทย"
};
// Every language with a data folder of its own, in the order the settings list shows them.
const std::vector<LanguageOption>& GameLanguages();
// The option of a code ("pt_BR.UTF-8" finds "pt-BR"); English for an unknown one.
const LanguageOption& LanguageOptionFor(std::string_view code);

// The stored-settings key of the language the player chose in Settings.
inline constexpr const char* kLanguageSettingKey = "language";

// The desktop's language from the environment (LC_ALL, LC_MESSAGES, LANG), "en" when unset.
std::string DetectDeviceLanguage();

// The languages the game ships texts for, as --lang names them: the codes of GameLanguages().
const std::vector<std::string>& ShippedLanguageCodes();
// Whether `code` names one of them ("pt_BR", "pt-br" and "pt" all name pt-BR; "vn" names vi;
// "jp" names ja).
bool IsShippedLanguage(std::string_view code);
