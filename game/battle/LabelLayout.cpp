/*
 * Places labels greedily: they are taken by falling priority, and each is tested only against the
 * boxes already accepted, so a later label never moves an earlier one. No state is kept between
 * calls.
 */
#include "game/battle/LabelLayout.h"

#include <algorithm>
#include <numeric>

namespace {

// The comparisons are strict, so boxes that merely share an edge do not overlap and labels can
// stack flush.
struct Box {
    glm::vec2 min, max;
    bool Overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// Characters in a UTF-8 string (continuation bytes are not counted).
size_t Glyphs(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Screen y points down, so a rise is subtracted.
Box BoxOf(const LabelLayout::Label& l, const std::string& text, float rise) {
    const float w = static_cast<float>(Glyphs(text)) * l.charWidth;
    const glm::vec2 c(l.anchor.x, l.anchor.y - rise);
    return {c - glm::vec2(w, l.height) * 0.5f, c + glm::vec2(w, l.height) * 0.5f};
}

}  // namespace

// Removes exactly two trailing digits: "Ace123" becomes "Ace1", while "Top7" and "42" stay whole.
std::string LabelLayout::ShortName(const std::string& name) {
    size_t end = name.size();
    int digits = 0;
    while (end > 0 && digits < 2 && name[end - 1] >= '0' && name[end - 1] <= '9') {
        --end;
        ++digits;
    }
    return digits == 2 && end > 0 ? name.substr(0, end) : name;
}

std::vector<LabelLayout::Placement> LabelLayout::Arrange(const std::vector<Label>& labels) {
    std::vector<Placement> out(labels.size());
    std::vector<size_t> order(labels.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Stable, so equal priorities keep the caller's order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return labels[a].priority > labels[b].priority; });
    std::vector<Box> placed;
    for (size_t i : order) {
        const Label& l = labels[i];
        Placement& p = out[i];
        auto fits = [&](const Box& b) {
            return std::none_of(placed.begin(), placed.end(), [&](const Box& o) { return b.Overlaps(o); });
        };
        p.text = l.text;
        Box box = BoxOf(l, p.text, 0.0f);
        if (!fits(box)) {
            p.text = ShortName(l.text);
            box = BoxOf(l, p.text, 0.0f);
        }
        int step = 0;
        // The short name is kept while climbing; with height 20 the rises tried are 20, then 40.
        while (!fits(box) && step < kMaxSteps) {
            ++step;
            p.rise = l.height * static_cast<float>(step);
            box = BoxOf(l, p.text, p.rise);
        }
        p.visible = fits(box);
        // A hidden label reserves no space for later ones, and keeps its short text and last rise
        // while it fades.
        if (!p.visible) continue;
        p.min = box.min;
        p.max = box.max;
        placed.push_back(box);
    }
    return out;
}
