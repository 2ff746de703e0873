/*
 * Turns bytes into base64 and back, three bytes to four characters at a time. Both directions
 * gather a group in a 24-bit number and cut it up from the top: encoding takes 6 bits per step as
 * an index into kAlphabet, decoding takes 8 bits per step after Value has mapped each character
 * back to its index. Value must therefore agree with the order of kAlphabet.
 */
#include "game/services/Base64.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t chunk = 0;
        // A short last group is filled up with zero bytes. The cast to unsigned char keeps a byte
        // above 127 from being sign-extended over the bits already gathered.
        for (size_t k = 0; k < 3; ++k)
            chunk = chunk << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // n bytes give n + 1 characters and '=' fills the rest. For "M", n is 1 and the chunk
        // 0x4D0000, so the indexes are 19 and 16 and the result is "TQ==".
        for (size_t k = 0; k < 4; ++k) out += k <= n ? kAlphabet[(chunk >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // An empty text passes this test and decodes to an empty string, not to none.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        uint32_t chunk = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int v = Value(c);
            // Padding counts only in the last two places of the last group, where it stands for
            // zero bits; anywhere else '=' has no value and is refused below.
            if (c == '=' && last && k >= 2) {
                ++pad;
                v = 0;
            } else if (v < 0 || pad > 0) {
                return std::nullopt;  // a character after padding, or not of the alphabet
            }
            chunk = chunk << 6 | static_cast<uint32_t>(v);
        }
        // Each padding character takes away one byte: "TQ==" has two, so only the top byte, 0x4D,
        // is written.
        for (int k = 0; k < 3 - pad; ++k) out += static_cast<char>((chunk >> (16 - 8 * k)) & 0xFF);
    }
    return out;
}
