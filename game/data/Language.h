#pragma once
// Device language -> the game's Language value and the data folder of its texts.
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GameManager.h"

struct LanguageChoice {
    GameManager::Language language = GameManager::Language::English;
    std::string folder = "/DB/";  // folder name under the data location
};

// Maps a language code ("id", "ja", "pt_BR.UTF-8", "zh-Hans"; case does not matter) to the
// language and its folder: Indonesian "/DB_id/", Japanese "/DB_jp/", Korean "/DB_kr/", Thai
// "/DB_th/", Chinese "/DB_zh/", Vietnamese "_vn/", Portuguese "_pt_br/", anything else "/DB/".
LanguageChoice MapDeviceLanguage(std::string_view code);

// The desktop's language from the environment (LC_ALL, LC_MESSAGES, LANG), "en" when unset.
std::string DetectDeviceLanguage();

// The languages the game ships texts for, as --lang names them: en, id, pt-BR, vi.
const std::vector<std::string>& ShippedLanguageCodes();
// Whether `code` names one of them ("pt_BR", "pt-br" and "pt" all name pt-BR; "vn" names vi).
bool IsShippedLanguage(std::string_view code);
