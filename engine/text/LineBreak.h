#pragma once
// Where a line of text may end. Latin, Vietnamese, Korean and the like break after spaces;
// Chinese and Japanese between any two characters, except before closing punctuation, small
// kana and the prolonged sound mark and after opening brackets; Thai, written without spaces
// between words, at the word boundaries of libthai's dictionary.
#include <cstdint>
#include <vector>

namespace eng::linebreak {

// breaks[i] is true when a line may start at character i (never at 0, never at a space: spaces
// hang at the end of the line they follow).
std::vector<bool> Opportunities(const std::vector<uint32_t>& text);

bool IsSpace(uint32_t cp);
bool IsCjk(uint32_t cp);   // Han, kana, CJK punctuation and full-width forms
bool IsThai(uint32_t cp);
// Characters that draw nothing and need no glyph (zero-width joiners, variation selectors).
bool IsIgnorable(uint32_t cp);

}  // namespace eng::linebreak
