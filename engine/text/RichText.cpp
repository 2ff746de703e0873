/*
 * Turns marked-up text into styled spans in two passes. Tokenize cuts the source into literal
 * pieces and tags and pairs closing tags with opening ones; ParseRichText then walks the tokens
 * with a stack of colours and a bold depth. Pairing has to finish first, because an opening tag
 * only counts as markup once its closing tag has been found. Tokens are views into the caller's
 * text, while the finished spans own their strings.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <cctype>

namespace eng {

namespace {

struct NamedColor {
    const char* name;
    unsigned rgb;
};
// The colour names rich text accepts (the usual web/editor set).
constexpr NamedColor kNames[] = {
    {"aqua", 0x00ffff},  {"black", 0x000000},     {"blue", 0x0000ff},     {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},  {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff},  {"green", 0x008000},
    {"grey", 0x808080},  {"gray", 0x808080},      {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},  {"navy", 0x000080},     {"olive", 0x808000},
    {"orange", 0xffa500}, {"purple", 0x800080},   {"red", 0xff0000},      {"silver", 0xc0c0c0},
    {"teal", 0x008080},  {"white", 0xffffff},     {"yellow", 0xffff00},
};

// Gives -1 for anything that is not a hex digit. The cast to unsigned char is needed because
// tolower is undefined for negative char values.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

enum class TagKind { Color, Bold };

// One piece of the source: literal text or a tag.
struct Token {
    // For a tag this covers the angle brackets too, so an unpaired tag can be emitted exactly as
    // it was written.
    std::string_view source;
    bool isTag = false;
    bool closing = false;
    TagKind kind = TagKind::Color;
    glm::vec4 color{1.0f};
    bool matched = false;
};

// Reads a tag at text[i] == '<'; false when it is not a tag we understand.
bool ReadTag(std::string_view text, size_t i, Token& tok) {
    size_t end = text.find('>', i + 1);
    if (end == std::string_view::npos) return false;
    std::string_view body = text.substr(i + 1, end - i - 1);
    // In "<<b>" the first '<' yields the body "<b" and is refused here; the scan then reaches the
    // second '<' and reads a proper bold tag.
    if (body.find('<') != std::string_view::npos) return false;
    tok.source = text.substr(i, end - i + 1);
    tok.isTag = true;
    if (body == "b" || body == "/b") {
        tok.kind = TagKind::Bold;
        tok.closing = body[0] == '/';
        return true;
    }
    if (body == "/color") {
        tok.kind = TagKind::Color;
        tok.closing = true;
        return true;
    }
    constexpr std::string_view kOpen = "color=";
    if (body.substr(0, kOpen.size()) != kOpen) return false;
    std::string_view value = body.substr(kOpen.size());
    // The size check keeps a lone quote character from counting as both ends, which would make
    // size() - 2 wrap around.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    auto c = ParseColor(value);
    if (!c) return false;
    tok.kind = TagKind::Color;
    tok.color = *c;
    return true;
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> out;
    size_t literalStart = 0;
    auto flush = [&](size_t upTo) {
        if (upTo > literalStart) out.push_back(Token{text.substr(literalStart, upTo - literalStart)});
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        Token tok;
        if (!ReadTag(text, i, tok)) continue;
        flush(i);
        out.push_back(tok);
        // Stops one short because the loop adds one. For "<b>hi" i becomes 2, literalStart 3, and
        // scanning resumes at 'h'.
        i += tok.source.size() - 1;
        literalStart = i + 1;
    }
    flush(text.size());

    // Pair closing tags with the nearest open tag of their kind.
    std::vector<size_t> open;
    for (size_t k = 0; k < out.size(); ++k) {
        if (!out[k].isTag) continue;
        if (!out[k].closing) {
            open.push_back(k);
            continue;
        }
        // Searches from the innermost open tag outwards but compares kinds only, so overlapping
        // tags still pair: in "<b><color=red>x</b></color>" the "</b>" skips the open colour and
        // removes the bold entry beneath it.
        for (size_t j = open.size(); j-- > 0;) {
            if (out[open[j]].kind == out[k].kind) {
                out[open[j]].matched = out[k].matched = true;
                open.erase(open.begin() + static_cast<ptrdiff_t>(j));
                break;
            }
        }
    }
    return out;
}

}  // namespace

// Takes '#' followed by six or eight hex digits, or a name from kNames in any letter case. Without
// alpha digits ch[3] keeps its 1, so the colour is opaque; "#FF000080" gets alpha 128 / 255, about
// 0.5. An empty string matches nothing.
std::optional<glm::vec4> ParseColor(std::string_view v) {
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        float ch[4] = {1, 1, 1, 1};
        for (size_t k = 0; k + 1 < v.size(); k += 2) {
            int hi = Hex(v[k + 1]), lo = Hex(v[k + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            ch[k / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return glm::vec4(ch[0], ch[1], ch[2], ch[3]);
    }
    std::string lower(v);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& n : kNames)
        if (lower == n.name)
            return glm::vec4(((n.rgb >> 16) & 0xff) / 255.0f, ((n.rgb >> 8) & 0xff) / 255.0f, (n.rgb & 0xff) / 255.0f,
                             1.0f);
    return std::nullopt;
}

std::vector<TextSpan> ParseRichText(std::string_view text, const glm::vec4& baseColor, bool baseBold) {
    std::vector<TextSpan> spans;
    // The base colour stays at the bottom of the stack, so back() is valid throughout the walk.
    std::vector<glm::vec4> colors{baseColor};
    int bold = 0;
    auto emit = [&](std::string_view s) {
        if (s.empty()) return;
        TextSpan style{{}, colors.back(), baseBold || bold > 0};
        // Styles are compared when text arrives, not when a tag does, so "a<b></b>b" comes out as
        // the single span "ab".
        if (!spans.empty() && spans.back().color == style.color && spans.back().bold == style.bold) {
            spans.back().text += s;
        } else {
            style.text = std::string(s);
            spans.push_back(std::move(style));
        }
    };
    for (const Token& t : Tokenize(text)) {
        if (!t.isTag || !t.matched) {
            emit(t.source);
            continue;
        }
        if (t.kind == TagKind::Bold) {
            // A depth rather than a flag: in "<b><b>x</b>y</b>" the y is still bold after the
            // first closing tag.
            bold += t.closing ? -1 : 1;
        } else if (t.closing) {
            if (colors.size() > 1) colors.pop_back();
        } else {
            // Alpha is multiplied by the base alpha, not by that of an enclosing colour tag, so
            // nested tags do not fade each other.
            colors.push_back(glm::vec4(glm::vec3(t.color), t.color.a * baseColor.a));
        }
    }
    return spans;
}

// Uses the full parser so that it agrees with what is drawn: "a<b>c" has no closing tag and comes
// back unchanged.
std::string StripRichText(std::string_view text) {
    std::string out;
    for (const auto& s : ParseRichText(text)) out += s.text;
    return out;
}

}  // namespace eng
