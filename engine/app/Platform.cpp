/*
 * Checks a web address before handing it to the running engine's opener, and reduces the system
 * locale to a short language tag. OpenURL runs IsWebUrl first, while SystemUrlOpener::Open does no
 * checking itself and relies on its caller for that. DeviceLanguage passes SDL's first preferred
 * locale through LanguageTag.
 */
#include "engine/app/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace eng {

bool IsWebUrl(std::string_view url) {
    if (url.size() > 4096) return false;
    for (char c : url) {
        // Where char is signed, bytes above 0x7F would be negative and fail the control character
        // test; unsigned, they pass.
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '\\') return false;
    }
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t rest;
    if (lower.rfind("https://", 0) == 0) rest = 8;
    else if (lower.rfind("http://", 0) == 0) rest = 7;
    else return false;
    std::string_view after = url.substr(rest);
    size_t hostEnd = after.find_first_of("/?#");
    std::string_view host = after.substr(0, hostEnd);
    return !host.empty() && host.front() != ':' && host.front() != '@';
}

bool SystemUrlOpener::Open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::WarningF("cannot open {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

bool OpenURL(const std::string& url) {
    if (!IsWebUrl(url)) {
        Log::WarningF("not opening \"{}\": only http:// and https:// addresses are opened", url);
        return false;
    }
    Engine* e = Engine::Current();
    UrlOpener* opener = e ? e->Service<UrlOpener>() : nullptr;
    if (!opener) {
        Log::InfoF("would open {} (no browser in this run)", url);
        return false;
    }
    return opener->Open(url);
}

std::string LanguageTag(std::string_view language, std::string_view country) {
    std::string lang;
    for (char c : language) {
        // Stops at the first non-letter, so "en_US" gives "en"; a region is taken from `country`
        // alone.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lang.empty()) return "en";
    if (lang == "in") lang = "id";  // the old code for Indonesian, still reported by Android
    std::string region;
    for (char c : country) {
        if (!std::isalnum(static_cast<unsigned char>(c))) break;
        region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if ((lang == "pt" || lang == "zh") && !region.empty()) return lang + "-" + region;
    return lang;
}

std::string DeviceLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return "en";
    std::string tag = "en";
    if (locales[0].language) tag = LanguageTag(locales[0].language, locales[0].country ? locales[0].country : "");
    // SDL allocated the list, so it is freed here, after the tag has been built as a separate
    // string.
    SDL_free(locales);
    return tag;
}

}  // namespace eng
