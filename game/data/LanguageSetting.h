#pragma once
// The language of the game controller: the device language code and what it maps to. GameManager
// derives from this (the fields keep their names there); code that needs only the language
// includes this header and reaches it through LanguageSetting::Instance().
#include <string>

#include "game/core/GameManagerTypes.h"

class LanguageSetting {
public:
    // The game controller's language (the controller is created when missing, as by
    // GameManager::Instance()); none once shutdown has begun.
    static LanguageSetting* Instance();

    // Setting: the device language code ("en", "id", "pt_BR"; --lang overrides it; empty: read
    // from the desktop's locale). Mapped by Init to `language` and `languageFolder`.
    std::string deviceLanguage;
    GameManagerTypes::Language language = GameManagerTypes::Language::English;
    std::string languageFolder = "/DB/";

protected:
    LanguageSetting() = default;
    ~LanguageSetting() = default;
};
