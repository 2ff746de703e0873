/*
 * Converts between UTF-8 bytes and code points. Next is the single decoder, and counting, cutting
 * and backspacing step through it, so they agree on what one character is, malformed bytes
 * included.
 */
#include "engine/text/Utf8.h"

namespace eng::utf8 {

namespace {
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

// The caller must ensure i < s.size(). The lead byte gives the number of continuation bytes, each
// adding six bits: C3 A9 becomes (3 << 6) | 0x29 = 0xE9.
uint32_t Next(std::string_view s, size_t& i) {
    auto c0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (c0 < 0x80) {
        ++i;
        return c0;
    } else if ((c0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = c0 & 0x1F;
    } else if ((c0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = c0 & 0x0F;
    } else if ((c0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = c0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || !Continuation(static_cast<unsigned char>(s[i + k]))) {
            // Skips the lead byte alone, so a valid character right after a truncated sequence is
            // still decoded.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

void Append(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t Length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) Next(s, i);
    return n;
}

// Finds a candidate lead byte from the end, then decodes from it to check that the sequence ends
// exactly at the end of the string.
void PopBack(std::string& s) {
    if (s.empty()) return;
    size_t i = s.size() - 1;
    // Step back over continuation bytes, at most three.
    while (i > 0 && Continuation(static_cast<unsigned char>(s[i])) && s.size() - i < 4) --i;
    size_t probe = i;
    Next(s, probe);
    // If the lead byte does not cover the tail (malformed), drop one byte only.
    s.erase(probe == s.size() ? i : s.size() - 1);
}

// Cuts only where Next stops, so a valid sequence is never split; a count beyond the end returns
// the whole string.
std::string Prefix(std::string_view s, size_t count) {
    size_t i = 0;
    for (size_t n = 0; n < count && i < s.size(); ++n) Next(s, i);
    return std::string(s.substr(0, i));
}

}  // namespace eng::utf8
