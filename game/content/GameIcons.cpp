/*
 * Draws the interface icons, the coin and the gem from signed distance shapes in a unit square,
 * where a negative value means inside. An icon is one combined shape filled with one colour, while
 * the coin and gem are stacks of fills in which later layers cover earlier ones. Each public
 * method clamps its size, builds a key from all that affects the picture, and hands SpriteFactory
 * that key with a painting callback. The shapes don't depend on the pixel size; it enters only as
 * the scale given to each fill.
 */
#include "game/content/GameIcons.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

#include "engine/ui/SpriteFactory.h"
#include "engine/ui/SpritePainter.h"

using eng::SpriteFactory;
using eng::SpritePainter;
using eng::SpritePtr;
using namespace eng::sdf;

namespace {

// Splits a 0xRRGGBB number into channels from 0 to 1, with alpha given apart: 0xB86E00 has red
// 184, green 110 and blue 0, so about 0.72, 0.43 and 0.
glm::vec4 Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

// Icons in a unit square (y down), one colour.
float IconShape(GameIcon icon, V p) {
    using I = GameIcon;
    const V c(0.5f);
    switch (icon) {
        case I::Play:
            // Subtracting a constant from a distance moves the edge outwards, here by 0.04, which
            // also rounds the triangle's corners.
            return Polygon(p, {{0.34f, 0.24f}, {0.34f, 0.76f}, {0.76f, 0.5f}}) - 0.04f;
        case I::Pause:
            return Union(RoundBox(p, {0.37f, 0.5f}, {0.08f, 0.28f}, 0.04f),
                         RoundBox(p, {0.63f, 0.5f}, {0.08f, 0.28f}, 0.04f));
        case I::Gear: {
            float d = Circle(p, c, 0.27f);
            // Turning the sample point instead of the tooth lets one box serve all eight, 45
            // degrees apart. The box spans y 0.08 to 0.26 and the disc's top is at 0.23, so each
            // tooth overlaps the disc and leaves no gap.
            for (int k = 0; k < 8; ++k) {
                V q = Rotate(p, c, -k * glm::quarter_pi<float>());
                d = Union(d, RoundBox(q, {0.5f, 0.17f}, {0.075f, 0.09f}, 0.025f));
            }
            // The hub hole is cut after the teeth are joined, so it goes through the finished
            // wheel.
            return Cut(d, Circle(p, c, 0.11f));
        }
        case I::Cart: {
            float basket = Polygon(p, {{0.26f, 0.3f}, {0.86f, 0.3f}, {0.76f, 0.6f}, {0.34f, 0.6f}}) - 0.02f;
            float handle = Union(Segment(p, {0.08f, 0.22f}, {0.2f, 0.22f}, 0.035f),
                                 Segment(p, {0.2f, 0.22f}, {0.32f, 0.68f}, 0.035f));
            handle = Union(handle, Segment(p, {0.32f, 0.68f}, {0.78f, 0.68f}, 0.035f));
            float wheels = Union(Circle(p, {0.38f, 0.82f}, 0.07f), Circle(p, {0.72f, 0.82f}, 0.07f));
            return Union(Union(basket, handle), wheels);
        }
        case I::Trophy: {
            float cup = Union(Polygon(p, {{0.3f, 0.16f}, {0.7f, 0.16f}, {0.66f, 0.42f}, {0.34f, 0.42f}}),
                              Circle(p, {0.5f, 0.38f}, 0.17f));
            cup = Cut(cup, RoundBox(p, {0.5f, 0.1f}, {0.3f, 0.06f}, 0.0f));
            float handles = Union(Ring(p, {0.29f, 0.3f}, 0.1f, 0.05f), Ring(p, {0.71f, 0.3f}, 0.1f, 0.05f));
            // The cut box covers x 0.3 to 0.7, which leaves just the outer half of each ring as a
            // handle beside the cup.
            handles = Cut(handles, RoundBox(p, {0.5f, 0.3f}, {0.2f, 0.2f}, 0.0f));
            float stem = RoundBox(p, {0.5f, 0.63f}, {0.05f, 0.1f}, 0.01f);
            float base = RoundBox(p, {0.5f, 0.8f}, {0.2f, 0.06f}, 0.03f);
            return Union(Union(cup, handles), Union(stem, base));
        }
        case I::Check:
            return Union(Segment(p, {0.22f, 0.52f}, {0.42f, 0.72f}, 0.07f),
                         Segment(p, {0.42f, 0.72f}, {0.8f, 0.3f}, 0.07f));
        case I::Lock: {
            float body = RoundBox(p, {0.5f, 0.64f}, {0.27f, 0.2f}, 0.05f);
            // Keeps the part of the ring above y 0.46. The body's top edge is at 0.44, so the
            // shackle's legs end inside the body.
            float shackle = Both(Ring(p, {0.5f, 0.4f}, 0.16f, 0.07f), p.y - 0.46f);
            float hole = Union(Circle(p, {0.5f, 0.6f}, 0.055f), RoundBox(p, {0.5f, 0.7f}, {0.025f, 0.07f}, 0.01f));
            return Cut(Union(body, shackle), hole);
        }
        case I::Close:
            return Union(Segment(p, {0.26f, 0.26f}, {0.74f, 0.74f}, 0.075f),
                         Segment(p, {0.74f, 0.26f}, {0.26f, 0.74f}, 0.075f));
        case I::Back:
            return Union(Segment(p, {0.62f, 0.2f}, {0.32f, 0.5f}, 0.075f),
                         Segment(p, {0.32f, 0.5f}, {0.62f, 0.8f}, 0.075f));
        case I::Home: {
            float roof = Polygon(p, {{0.5f, 0.14f}, {0.9f, 0.5f}, {0.1f, 0.5f}}) - 0.02f;
            float body = RoundBox(p, {0.5f, 0.64f}, {0.27f, 0.2f}, 0.02f);
            // The door reaches y 0.87, past the body's lower edge at 0.84, so it is open at the
            // bottom instead of leaving a thin sill.
            return Cut(Union(roof, body), RoundBox(p, {0.5f, 0.74f}, {0.07f, 0.13f}, 0.02f));
        }
        case I::Gift: {
            float box = Union(RoundBox(p, {0.5f, 0.65f}, {0.3f, 0.21f}, 0.03f),
                              RoundBox(p, {0.5f, 0.38f}, {0.36f, 0.08f}, 0.03f));
            // With one colour to draw in, the ribbon is a see-through slot, and the next cut is a
            // thin groove that parts the lid from the box.
            box = Cut(box, RoundBox(p, {0.5f, 0.6f}, {0.035f, 0.4f}, 0.0f));
            box = Cut(box, RoundBox(p, {0.5f, 0.47f}, {0.4f, 0.018f}, 0.0f));
            float bow = Union(Ring(p, {0.4f, 0.22f}, 0.085f, 0.045f), Ring(p, {0.6f, 0.22f}, 0.085f, 0.045f));
            return Union(box, Both(bow, p.y - 0.29f));
        }
        case I::Sound:
        case I::SoundOff: {
            float spk = Polygon(p, {{0.12f, 0.38f}, {0.28f, 0.38f}, {0.48f, 0.2f}, {0.48f, 0.8f}, {0.28f, 0.62f},
                                    {0.12f, 0.62f}}) - 0.02f;
            if (icon == I::SoundOff)
                return Union(spk, Union(Segment(p, {0.6f, 0.38f}, {0.84f, 0.62f}, 0.045f),
                                        Segment(p, {0.84f, 0.38f}, {0.6f, 0.62f}, 0.045f)));
            float waves = Union(Ring(p, {0.46f, 0.5f}, 0.16f, 0.055f), Ring(p, {0.46f, 0.5f}, 0.3f, 0.055f));
            // Keeps the arcs where x is above 0.56, since 0.56 - p.x is negative there; the ring
            // parts behind and over the speaker go.
            return Union(spk, Both(waves, 0.56f - p.x));
        }
        case I::Music: {
            // Each stem stands 0.08 to the right of its head's centre, within the head's radius of
            // 0.1, so the two stay joined.
            float heads = Union(Circle(p, {0.31f, 0.74f}, 0.1f), Circle(p, {0.71f, 0.66f}, 0.1f));
            float stems = Union(Segment(p, {0.39f, 0.74f}, {0.39f, 0.24f}, 0.03f),
                                Segment(p, {0.79f, 0.66f}, {0.79f, 0.16f}, 0.03f));
            float beam = Polygon(p, {{0.36f, 0.22f}, {0.82f, 0.13f}, {0.82f, 0.27f}, {0.36f, 0.36f}});
            return Union(heads, Union(stems, beam));
        }
        case I::Vibrate:
        case I::VibrateOff: {
            // The absolute value turns the solid box into its outline: points within 0.03 of the
            // edge, on either side, count as inside.
            float phone = std::fabs(RoundBox(p, c, {0.15f, 0.28f}, 0.05f)) - 0.03f;
            phone = Union(phone, Circle(p, {0.5f, 0.68f}, 0.03f));
            // The off icon returns here, so the slash takes the place of the shaking lines.
            if (icon == I::VibrateOff) return Union(phone, Segment(p, {0.18f, 0.18f}, {0.82f, 0.82f}, 0.045f));
            float waves = Union(Segment(p, {0.22f, 0.38f}, {0.22f, 0.62f}, 0.03f),
                                Segment(p, {0.78f, 0.38f}, {0.78f, 0.62f}, 0.03f));
            waves = Union(waves, Union(Segment(p, {0.1f, 0.43f}, {0.1f, 0.57f}, 0.03f),
                                       Segment(p, {0.9f, 0.43f}, {0.9f, 0.57f}, 0.03f)));
            return Union(phone, waves);
        }
        case I::Plus:
            return Union(Segment(p, {0.5f, 0.2f}, {0.5f, 0.8f}, 0.075f), Segment(p, {0.2f, 0.5f}, {0.8f, 0.5f}, 0.075f));
        case I::Star:
            return Polygon(p, StarPoints({0.5f, 0.53f}, 0.42f, 0.19f, 5)) - 0.02f;
        case I::Video: {
            float frame = std::fabs(RoundBox(p, c, {0.38f, 0.28f}, 0.08f)) - 0.035f;
            return Union(frame, Polygon(p, {{0.42f, 0.36f}, {0.42f, 0.64f}, {0.64f, 0.5f}}) - 0.015f);
        }
    }
    // Reached only by a value outside the enum; a positive distance everywhere leaves the sprite
    // empty.
    return 1.0f;
}

}  // namespace

SpritePtr GameIcons::Coin(int size) {
    // The clamp comes before the key, so sizes of 4 and below share one sprite.
    size = std::max(size, 4);
    std::string key = SpriteFactory::Key("coin", {float(size)});
    return SpriteFactory::Painted(key, size, size, [size](SpritePainter& p) {
        const V c(0.5f);
        const float u = static_cast<float>(size);
        p.Fill([&](V q) { return Circle(q, c, 0.48f); }, Hex(0xB86E00), u);  // dark rim
        // The face's radius is 0.05 less than the rim's, which leaves the rim showing as a band.
        // The blend runs from pale at the top to deep gold below: at q.y 0.5 it is 0.55.
        p.Fill([&](V q) { return Circle(q, c, 0.43f); },
               [](V q) { return glm::mix(Hex(0xFFE066), Hex(0xF2A000), std::clamp(q.y * 1.3f - 0.1f, 0.0f, 1.0f)); }, u);
        p.Fill([&](V q) { return Ring(q, c, 0.34f, 0.025f); }, Hex(0xD98C00), u);
        auto pts = StarPoints({0.5f, 0.52f}, 0.22f, 0.1f, 5);
        p.Fill([&](V q) { return Polygon(q, pts) - 0.01f; }, Hex(0xFFF1B0), u);
        // A soft highlight towards the top left.
        p.Fill([&](V q) { return Both(Ring(q, c, 0.39f, 0.035f), q.x + q.y - 0.62f); }, Hex(0xFFFFFF, 0.55f), u);
    });
}

SpritePtr GameIcons::Gem(int size) {
    size = std::max(size, 4);
    std::string key = SpriteFactory::Key("gem", {float(size)});
    return SpriteFactory::Painted(key, size, size, [size](SpritePainter& p) {
        const float u = static_cast<float>(size);
        const std::vector<V> body = {{0.28f, 0.18f}, {0.72f, 0.18f}, {0.92f, 0.4f}, {0.5f, 0.88f}, {0.08f, 0.4f}};
        p.Fill([&](V q) { return Polygon(q, body); }, Hex(0x0E6FA8), u);  // outline
        // The same outline drawn slightly smaller, so the darker fill beneath stays visible as a
        // border; the facets below share these corner points.
        const std::vector<V> in = {{0.3f, 0.22f}, {0.7f, 0.22f}, {0.87f, 0.41f}, {0.5f, 0.83f}, {0.13f, 0.41f}};
        p.Fill([&](V q) { return Polygon(q, in); }, Hex(0x33C3F5), u);
        p.Fill([&](V q) { return Polygon(q, {{0.3f, 0.22f}, {0.7f, 0.22f}, {0.87f, 0.41f}, {0.13f, 0.41f}}); },
               Hex(0x8FE3FF), u);
        p.Fill([&](V q) { return Polygon(q, {{0.4f, 0.22f}, {0.6f, 0.22f}, {0.66f, 0.41f}, {0.34f, 0.41f}}); },
               Hex(0xD4F6FF), u);
        // This facet must come before the next one, which covers its part between x 0.5 and 0.66.
        // The lower left has no fill of its own and keeps the base blue.
        p.Fill([&](V q) { return Polygon(q, {{0.5f, 0.41f}, {0.87f, 0.41f}, {0.5f, 0.83f}}); }, Hex(0x1E9BD6), u);
        p.Fill([&](V q) { return Polygon(q, {{0.34f, 0.41f}, {0.66f, 0.41f}, {0.5f, 0.83f}}); }, Hex(0x4FD0FA), u);
        p.Fill([&](V q) { return Segment(q, {0.22f, 0.36f}, {0.3f, 0.27f}, 0.018f); }, Hex(0xFFFFFF, 0.8f), u);
    });
}

SpritePtr GameIcons::Make(GameIcon icon, int size, glm::vec4 color) {
    size = std::max(size, 4);
    // The colour is painted into the sprite, so it belongs in the key beside icon and size;
    // without it, two colours of one icon would share a key.
    std::string key = SpriteFactory::Key("icon", {float(static_cast<int>(icon)), float(size)}) + SpriteFactory::ColorKey(color);
    return SpriteFactory::Painted(key, size, size, [icon, size, color](SpritePainter& p) {
        p.Fill([icon](V q) { return IconShape(icon, q); }, color, static_cast<float>(size));
    });
}
