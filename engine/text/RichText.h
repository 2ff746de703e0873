#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A stretch of text drawn in one style.
struct TextSpan {
    std::string text;
    glm::vec4 color{1.0f};
    bool bold = false;
    bool operator==(const TextSpan&) const = default;
};

// Splits rich text into styled spans. Understood tags, nestable:
//   <color=NAME>, <color=#RRGGBB>, <color=#RRGGBBAA> (also quoted) ... </color>
//   <b> ... </b>
// A tag colour replaces the base colour's RGB; its alpha multiplies the base
// alpha. Tags that are malformed, unknown, unclosed or closed without an
// opening stay in the text as written. Adjacent spans of one style merge.
std::vector<TextSpan> ParseRichText(std::string_view text, const glm::vec4& baseColor = glm::vec4(1.0f),
                                    bool baseBold = false);

// The text with every understood, matched tag removed.
std::string StripRichText(std::string_view text);

// "red", "#ff0000", "#FF000080" -> colour; none when not a colour.
std::optional<glm::vec4> ParseColor(std::string_view value);

}  // namespace eng
