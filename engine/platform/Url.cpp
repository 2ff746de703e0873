/*
 * Percent-encodes text and converts between absolute paths and file URLs. Encode does the escaping
 * for both public encoders, which differ only in whether a slash survives. FileUrlToPath checks
 * the scheme through UrlScheme, then undoes the escapes byte by byte.
 */
#include "engine/platform/Url.h"

#include <cctype>

namespace eng {
namespace {

bool IsUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Encode(std::string_view text, bool keepSlash) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so that bytes from 0x80 up stay valid for isalnum and as an index into kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c) || (keepSlash && c == '/')) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string UrlEncode(std::string_view text) { return Encode(text, false); }

std::string PathToFileUrl(std::string_view absolutePath) { return "file://" + Encode(absolutePath, true); }

std::optional<std::string> FileUrlToPath(std::string_view url) {
    if (UrlScheme(url) != "file" || url.substr(4, 3) != "://") return std::nullopt;
    std::string_view rest = url.substr(7);
    if (rest.substr(0, 9) == "localhost") rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') return std::nullopt;
    std::string path;
    path.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // A missing or bad first digit makes both values -1, so one test below catches each kind
        // of bad escape. "%2F" gives 2 * 16 + 15 = 47, a slash.
        const int hi = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
        const int lo = hi >= 0 ? HexValue(rest[i + 2]) : -1;
        if (lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;  // a NUL would cut the path
        path += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return path;
}

std::string UrlScheme(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (char ch : url.substr(0, colon)) {
        const auto c = static_cast<unsigned char>(ch);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    // A scheme must begin with a letter; scheme[0] exists because a colon at position 0 was turned
    // away above.
    return std::isalpha(static_cast<unsigned char>(scheme[0])) ? scheme : std::string{};
}

}  // namespace eng
