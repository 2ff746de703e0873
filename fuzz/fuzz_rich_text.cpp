// Rich text as written in the UI table ("<color=#ff0000>3</color> <b>wins</b>"): any text
// parses to non-empty spans, neighbours of one style merged, drawn from the source's own
// characters, with colours in range; a colour value parses to channels in [0, 1].
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/text/RichText.h"
#include "fuzz/FuzzCheck.h"

namespace {
bool InUnitRange(const glm::vec4& c) {
    for (int i = 0; i < 4; ++i)
        if (!(c[i] >= 0.0f && c[i] <= 1.0f)) return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = FuzzText(data, size);
    // The first byte, when there is one, also picks the base style.
    const float alpha = size ? static_cast<float>(data[0]) / 255.0f : 1.0f;
    const glm::vec4 base(0.25f, 0.5f, 0.75f, alpha);
    const bool baseBold = size && (data[0] & 1);

    const auto spans = eng::ParseRichText(text, base, baseBold);
    size_t total = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        const eng::TextSpan& s = spans[i];
        FUZZ_CHECK(!s.text.empty());
        FUZZ_CHECK(InUnitRange(s.color));
        FUZZ_CHECK(s.color.a <= alpha);
        if (baseBold) FUZZ_CHECK(s.bold);
        if (i > 0) FUZZ_CHECK(!(spans[i - 1].color == s.color && spans[i - 1].bold == s.bold));
        total += s.text.size();
    }
    FUZZ_CHECK(total <= size);
    if (text.find('<') == std::string_view::npos) {
        FUZZ_CHECK(spans.size() == (size ? 1u : 0u));
        if (size) FUZZ_CHECK(spans[0].text == text && spans[0].color == base && spans[0].bold == baseBold);
    }

    const std::string plain = eng::StripRichText(text);
    FUZZ_CHECK(plain.size() == total);

    if (auto color = eng::ParseColor(text)) FUZZ_CHECK(InUnitRange(*color));
    return 0;
}
