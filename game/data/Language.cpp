/*
 * Reduces a locale or language code to its lower-case primary tag and maps that tag to a Language
 * value and a data folder. LanguageOptionFor compares folders rather than codes, so different
 * spellings of one language meet in the same option. A language with its own folder therefore
 * needs both a mapping line and a GameLanguages entry.
 */
#include "game/data/Language.h"

#include <cctype>
#include <cstdlib>

namespace {

// The primary language subtag: "pt_BR.UTF-8" -> "pt".
std::string PrimaryTag(std::string_view code) {
    std::string tag;
    for (char ch : code) {
        if (ch == '_' || ch == '-' || ch == '.' || ch == '@') break;
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values other than EOF.
        tag.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    }
    return tag;
}

}  // namespace

LanguageChoice MapDeviceLanguage(std::string_view code) {
    using L = GameManagerTypes::Language;
    const std::string tag = PrimaryTag(code);
    if (tag == "id" || tag == "in") return {L::Indonesia, "/DB_id/"};
    if (tag == "ja" || tag == "jp") return {L::Japan, "/DB_jp/"};
    if (tag == "ko" || tag == "kr") return {L::Korea, "/DB_kr/"};
    if (tag == "th") return {L::Thailand, "/DB_th/"};
    if (tag == "zh") return {L::SimplifiedCantonese, "/DB_zh/"};
    if (tag == "vi" || tag == "vn") return {L::Vietnam, "_vn/"};
    if (tag == "pt") return {L::PortugueseBrazillian, "_pt_br/"};
    // Tagalog and Hindi keep their own Language value but read the default folder, so
    // LanguageOptionFor gives English for them and IsShippedLanguage returns false.
    if (tag == "tl" || tag == "fil") return {L::Tagalog, "/DB/"};
    if (tag == "hi") return {L::Hindi, "/DB/"};
    return {L::English, "/DB/"};
}

std::string DetectDeviceLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // An unset or empty variable passes the search on to the next one. A value such as
        // "C.UTF-8" is returned as it is, and MapDeviceLanguage then takes it to English.
        const char* v = std::getenv(var);
        // "C" and "POSIX" name no language.
        if (v && *v && std::string_view(v) != "C" && std::string_view(v) != "POSIX") return v;
    }
    return "en";
}

const std::vector<LanguageOption>& GameLanguages() {
    static const std::vector<LanguageOption> all = {
        {"en", "English"},      {"id", "Bahasa Indonesia"}, {"pt-BR", "Português (Brasil)"},
        {"vi", "Tiếng Việt"},   {"ja", "日本語"},           {"ko", "한국어"},
        {"th", "ไทย"},          {"zh", "简体中文"},
    };
    return all;
}

const LanguageOption& LanguageOptionFor(std::string_view code) {
    const std::string folder = MapDeviceLanguage(code).folder;
    for (const auto& o : GameLanguages())
        if (MapDeviceLanguage(o.code).folder == folder) return o;
    return GameLanguages().front();
}

const std::vector<std::string>& ShippedLanguageCodes() {
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> out;
        for (const auto& o : GameLanguages()) out.push_back(o.code);
        return out;
    }();
    return codes;
}

bool IsShippedLanguage(std::string_view code) {
    // English, and the tags MapDeviceLanguage takes to a folder with texts of their own.
    return PrimaryTag(code) == "en" || MapDeviceLanguage(code).folder != "/DB/";
}
