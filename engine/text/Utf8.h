#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace eng::utf8 {

// Decodes the code point starting at s[i] and advances i past it. Malformed
// bytes decode as U+FFFD one byte at a time, so a broken string never stalls.
uint32_t Next(std::string_view s, size_t& i);
// Appends the UTF-8 form of a code point.
void Append(std::string& out, uint32_t cp);
// Number of code points.
size_t Length(std::string_view s);
// Removes the last code point (backspace); no-op on an empty string.
void PopBack(std::string& s);
// The first `count` code points of s.
std::string Prefix(std::string_view s, size_t count);

}  // namespace eng::utf8
