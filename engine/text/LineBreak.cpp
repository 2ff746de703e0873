/*
 * Finds where a line of text may be broken, working on code points. Opportunities makes one pass
 * for spaces and CJK characters, then hands each stretch of Thai, which is written without spaces
 * between words, to libthai's dictionary breaker. The second pass only adds breaks, so it does not
 * undo the first.
 */
#include "engine/text/LineBreak.h"

#if __has_include(<thai/thbrk.h>)  // not in the browser build (yet): Thai then breaks at spaces only
#define ENG_HAVE_LIBTHAI 1
#include <thai/thbrk.h>
#include <thai/thwbrk.h>
#endif

#include <algorithm>
#include <mutex>

namespace eng::linebreak {

namespace {

// A line never starts with these (Japanese kinsoku: closing marks, small kana, iteration marks).
constexpr char32_t kNoBreakBefore[] =
    U")]}>,.;:!?%\u00BB\u2019\u201D\u2026\u2025\u3001\u3002\u3005\u3009\u300B\u300D\u300F\u3011\u3015\u3017"
    U"\u3019\u301C\u301F\u303B\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096"
    U"\u309D\u309E\u30A0\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6\u30FB"
    U"\u30FC\u30FD\u30FE\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF5E\uFF60\uFF61\uFF63\uFF64";
// ...and never ends with these (opening brackets and quotes).
constexpr char32_t kNoBreakAfter[] =
    U"([{<\u00AB\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301D\uFF08\uFF3B\uFF5B\uFF5F\uFF62";

bool In(const char32_t* set, uint32_t cp) {
    for (const char32_t* p = set; *p; ++p)
        if (*p == cp) return true;
    return false;
}

bool IsSmallKanaExtension(uint32_t cp) { return cp >= 0x31F0 && cp <= 0x31FF; }

// libthai's breaker with its shipped dictionary, made once and shared.
void ThaiBreaks(const std::vector<uint32_t>& text, size_t begin, size_t end, std::vector<bool>& out) {
#ifndef ENG_HAVE_LIBTHAI
    (void)text, (void)begin, (void)end, (void)out;
#else
    // The one breaker is shared by all callers, so its use is serialised.
    static std::mutex mutex;
    static ThBrk* breaker = th_brk_new(nullptr);
    if (!breaker || end - begin < 2) return;
    std::vector<thwchar_t> run(text.begin() + static_cast<long>(begin), text.begin() + static_cast<long>(end));
    // libthai reads the run up to a terminating zero.
    run.push_back(0);
    std::vector<int> pos(run.size());
    std::lock_guard<std::mutex> lock(mutex);
    const int n = th_brk_wc_find_breaks(breaker, run.data(), pos.data(), pos.size());
    // Positions count from the run's start: 3 in a run beginning at 5 marks out[8]. The run's two
    // ends are left to the first pass.
    for (int i = 0; i < n; ++i)
        if (pos[i] > 0 && begin + pos[i] < end) out[begin + pos[i]] = true;
#endif
}

}  // namespace

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

// Hangul syllables (U+AC00 to U+D7A3) are outside these ranges, so purely Korean text breaks at
// its spaces.
bool IsCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x2FDF) || (cp >= 0x3000 && cp <= 0x30FF) || (cp >= 0x31C0 && cp <= 0x31FF) ||
           (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFF65) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

bool IsThai(uint32_t cp) { return cp >= 0x0E00 && cp <= 0x0E7F; }

bool IsIgnorable(uint32_t cp) {
    return (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2060 && cp <= 0x2064) || (cp >= 0xFE00 && cp <= 0xFE0F) ||
           cp == 0xFEFF || cp == 0x00AD;
}

// out[i] means a line may start at character i, so out[0] stays false.
std::vector<bool> Opportunities(const std::vector<uint32_t>& text) {
    const size_t n = text.size();
    std::vector<bool> out(n, false);
    for (size_t i = 1; i < n; ++i) {
        const uint32_t prev = text[i - 1], cur = text[i];
        // No break before a space: spaces stay at the end of the line, where the layout can trim
        // them.
        if (IsSpace(cur)) continue;
        if (IsSpace(prev)) {
            out[i] = true;
            continue;
        }
        // In "日本。" a break is allowed before 本 but not before the full stop.
        if ((IsCjk(prev) || IsCjk(cur)) && !In(kNoBreakBefore, cur) && !IsSmallKanaExtension(cur) &&
            !In(kNoBreakAfter, prev))
            out[i] = true;
    }
    for (size_t i = 0; i < n;) {
        if (!IsThai(text[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < n && IsThai(text[j])) ++j;
        ThaiBreaks(text, i, j, out);
        i = j;
    }
    return out;
}

}  // namespace eng::linebreak
