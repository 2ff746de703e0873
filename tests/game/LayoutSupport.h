#pragma once
// What is wrong with the text drawn in the last frame: a label's text outside its rectangle, set
// below its minimum size or broken inside a word, two labels of one screen overlapping, a label
// touching an icon, a character drawn as the missing-glyph box. Labels and icons fully under an
// opaque image drawn later are not seen and not checked. One line per problem, naming them.
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/text/LineBreak.h"
#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"
#include "engine/ui/UiText.h"

namespace layoutcheck {

inline std::string PathOf(const eng::GameObject* go) {
    std::string path = go->name;
    for (const eng::Transform* t = go->transform().parent(); t && !t->gameObject()->GetComponent<eng::Canvas>();
         t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

// The screen an object belongs to: its ancestor right under the root canvas.
inline const eng::GameObject* ScreenOf(const eng::GameObject* go) {
    const eng::GameObject* screen = go;
    for (const eng::Transform* t = go->transform().parent(); t; t = t->parent()) {
        if (t->gameObject()->GetComponent<eng::Canvas>()) return screen;
        screen = t->gameObject();
    }
    return screen;
}

inline bool IsAncestor(const eng::GameObject* a, const eng::GameObject* of) {
    for (const eng::Transform* t = of->transform().parent(); t; t = t->parent())
        if (t->gameObject() == a) return true;
    return false;
}

inline eng::UiRect Clip(eng::UiRect r, const glm::vec4& clip) {
    if (clip == glm::vec4(0.0f)) return r;
    r.min = glm::max(r.min, glm::vec2(clip.x, clip.y));
    r.max = glm::min(r.max, glm::vec2(clip.z, clip.w));
    return r;
}

// Overlap of more than a pixel each way.
inline bool Overlap(const eng::UiRect& a, const eng::UiRect& b) {
    const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
    const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
    return w > 1.0f && h > 1.0f;
}

inline std::string Show(const eng::UiRect& r) {
    return fmt::format("[{:.0f},{:.0f} {:.0f}x{:.0f}]", r.min.x, r.min.y, r.width(), r.height());
}

// The rectangle an image covers: its own, or for a sprite kept in proportion the part it fills.
inline eng::UiRect Covered(const eng::UiSystem::Node& node, const eng::UiImage& image) {
    if (!image.preserveAspect || !image.sprite || !image.sprite->image) return node.screenRect;
    const glm::vec2 size = node.screenRect.size();
    const float aspect = static_cast<float>(image.sprite->image->width) / std::max(1, image.sprite->image->height);
    const glm::vec2 fit = size.x / std::max(size.y, 1e-3f) > aspect ? glm::vec2(size.y * aspect, size.y)
                                                                    : glm::vec2(size.x, size.x / aspect);
    const glm::vec2 c = node.screenRect.center();
    return {c - fit * 0.5f, c + fit * 0.5f};
}

inline bool Contains(const eng::UiRect& outer, const eng::UiRect& inner) {
    return outer.min.x <= inner.min.x + 1 && outer.min.y <= inner.min.y + 1 && outer.max.x >= inner.max.x - 1 &&
           outer.max.y >= inner.max.y - 1;
}

inline std::vector<uint32_t> Codepoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) out.push_back(eng::utf8::Next(s, i));
    return out;
}

// The first line of `label` that starts where its script allows no break (inside a word), or "".
inline std::string BrokenWord(const eng::UiText& label) {
    const std::vector<uint32_t> text = Codepoints(label.richText ? eng::StripRichText(label.text) : label.text);
    const std::vector<bool> breaks = eng::linebreak::Opportunities(text);
    size_t at = 0;
    for (size_t li = 0; li < label.drawnLines().size(); ++li) {
        if (li > 0) {
            size_t q = at;  // past the spaces the line before dropped at its end
            while (q < text.size() && eng::linebreak::IsSpace(text[q])) ++q;
            if (q < text.size() && text[q] == '\n') {
                at = q + 1;  // a new paragraph
            } else {
                at = q;
                if (at < text.size() && !breaks[at]) return label.drawnLines()[li];
            }
        }
        at += Codepoints(label.drawnLines()[li]).size();
    }
    return "";
}

inline std::vector<std::string> Problems(eng::Engine& engine) {
    std::vector<std::string> out;
    auto* ui = engine.Service<eng::UiSystem>();
    if (!ui) return {"no UI system"};
    // What the last frame drew: rasters and sprites by image, with their clip.
    std::map<const void*, glm::vec4> drawn;
    for (const auto& q : ui->drawList().quads)
        if (q.image && q.color.a > 0.02f) drawn.emplace(q.image.get(), q.clip);
    // Images in drawing order: opaque ones hide what lies fully under them, icons must not be touched.
    struct Shape {
        size_t order;
        const eng::GameObject* go;
        eng::UiRect rect;
        bool opaque, icon;
    };
    std::vector<Shape> shapes;
    std::map<const eng::GameObject*, size_t> order;
    const auto& nodes = ui->nodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const auto& node = nodes[i];
        order[node.go] = i;
        auto* image = node.go->GetComponent<eng::UiImage>();
        if (!image || !image->enabled() || !node.go->activeInHierarchy() || node.alpha < 0.05f) continue;
        const float alpha = image->color.a * node.alpha;
        const bool hasSprite = image->sprite && image->sprite->image;
        if (hasSprite && !drawn.count(image->sprite->image.get())) continue;
        eng::UiRect r = Covered(node, *image);
        if (node.clipped) r = Clip(r, {node.clipRect.min, node.clipRect.max});
        const bool icon = image->preserveAspect && hasSprite && alpha >= 0.5f;
        shapes.push_back({i, node.go, r, alpha >= 0.9f, icon});
    }
    auto hidden = [&](const eng::GameObject* go, const eng::UiRect& box) {
        const size_t at = order.count(go) ? order[go] : 0;
        for (const Shape& s : shapes)
            if (s.order > at && s.opaque && !IsAncestor(go, s.go) && Contains(s.rect, box)) return true;
        return false;
    };

    struct Label {
        eng::UiText* text;
        eng::UiRect box;
    };
    std::vector<Label> labels;
    for (eng::UiText* t : engine.scene().FindObjectsOfType<eng::UiText>()) {
        if (t->text.empty() || !t->raster()) continue;
        auto it = drawn.find(t->raster().get());
        if (it == drawn.end()) continue;
        const eng::UiRect box = t->drawnTextRect(), rect = t->drawnRect();
        const eng::UiRect clipped = Clip(box, it->second);
        if (clipped.width() <= 1 || clipped.height() <= 1 || hidden(t->gameObject(), clipped)) continue;
        const std::string name = PathOf(t->gameObject()) + " \"" + t->text + "\"";
        if (box.min.x < rect.min.x - 1 || box.max.x > rect.max.x + 1 || box.min.y < rect.min.y - 1 ||
            box.max.y > rect.max.y + 1)
            out.push_back(fmt::format("{}: text {} outside its rectangle {}", name, Show(box), Show(rect)));
        if (t->bestFit && t->belowMinimum())
            out.push_back(fmt::format("{}: fits only below its minimum size (at {} px)", name, t->drawnPixelSize()));
        if (const std::string broken = BrokenWord(*t); !broken.empty())
            out.push_back(fmt::format("{}: a line starts inside a word: \"{}\"", name, broken));
        if (t->missingGlyphs() > 0)
            out.push_back(fmt::format("{}: {} characters without a glyph", name, t->missingGlyphs()));
        labels.push_back({t, clipped});
    }
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j) {
            const auto* a = labels[i].text->gameObject();
            const auto* b = labels[j].text->gameObject();
            if (ScreenOf(a) != ScreenOf(b) || !Overlap(labels[i].box, labels[j].box)) continue;
            out.push_back(fmt::format("{} \"{}\" {} overlaps {} \"{}\" {}", PathOf(a), labels[i].text->text,
                                      Show(labels[i].box), PathOf(b), labels[j].text->text, Show(labels[j].box)));
        }
    // A label sits on the nearest image above it (a button's face, a badge); an icon drawn before
    // that surface lies under it and cannot touch the label's text.
    auto surfaceOrder = [&](const eng::GameObject* go) -> size_t {
        for (const eng::Transform* t = go->transform().parent(); t; t = t->parent())
            for (const Shape& s : shapes)
                if (s.go == t->gameObject()) return s.order;
        return 0;
    };
    for (const Shape& icon : shapes) {
        if (!icon.icon || hidden(icon.go, icon.rect)) continue;
        // Touching: closer than 3 pixels.
        const eng::UiRect near{icon.rect.min - glm::vec2(2.0f), icon.rect.max + glm::vec2(2.0f)};
        for (const Label& l : labels) {
            const auto* t = l.text->gameObject();
            if (ScreenOf(t) != ScreenOf(icon.go) || IsAncestor(icon.go, t) || surfaceOrder(t) > icon.order ||
                !Overlap(l.box, near))
                continue;
            out.push_back(fmt::format("{} \"{}\" {} touches the icon {} {}", PathOf(t), l.text->text, Show(l.box),
                                      PathOf(icon.go), Show(icon.rect)));
        }
    }
    return out;
}

}  // namespace layoutcheck

