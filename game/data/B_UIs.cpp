/*
 * Looks up UI texts by key: a linear scan of the inherited rows takes the first exact match and
 * passes its content through ApplyLineBreaks, while an unknown key comes back unchanged.
 */
#include "game/data/B_UIs.h"

std::string ApplyLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string B_UIs::GetContentByName(std::string_view name) const {
    for (const auto& row : c)
        if (row.Name() == name) return ApplyLineBreaks(row.Content());
    return std::string(name);
}
