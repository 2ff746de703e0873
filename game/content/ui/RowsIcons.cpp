// The shop's pictures: each gyro's model rendered to an icon, the owned mark and the mystery
// gyro of the login calendar, all made in code.
#include <algorithm>
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/TextRaster.h"
#include "engine/ui/SpriteFactory.h"
#include "game/content/GyroModels.h"
#include "game/content/ui/RowsTemplates.h"
#include "game/core/ResourceManager.h"
#include "game/data/DatabaseManager.h"
#include "game/ui/ScreenStyle.h"

namespace {

// `overlay` (straight alpha, tinted) blended over the centre of `out`, scaled to `fraction` of its size.
void ComposeOver(eng::Image& out, const eng::Image& overlay, float fraction, glm::vec4 tint) {
    if (overlay.width <= 0 || overlay.height <= 0 || overlay.pixels.empty()) return;
    const float scale = fraction * static_cast<float>(std::min(out.width, out.height)) /
                        static_cast<float>(std::max(overlay.width, overlay.height));
    const int w = std::max(1, static_cast<int>(overlay.width * scale));
    const int h = std::max(1, static_cast<int>(overlay.height * scale));
    const int x0 = (out.width - w) / 2, y0 = (out.height - h) / 2;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int sx = std::min(overlay.width - 1, static_cast<int>(x / scale));
            const int sy = std::min(overlay.height - 1, static_cast<int>(y / scale));
            const uint8_t* s = overlay.At(sx, sy);
            const int dx = x0 + x, dy = y0 + y;
            if (dx < 0 || dy < 0 || dx >= out.width || dy >= out.height) continue;
            uint8_t* d = out.At(dx, dy);
            const float a = s[3] / 255.0f * tint.a;
            for (int c = 0; c < 3; ++c) {
                const float src = s[c] / 255.0f * tint[c];
                d[c] = static_cast<uint8_t>(std::clamp(src * a + d[c] / 255.0f * (1.0f - a), 0.0f, 1.0f) * 255.0f + 0.5f);
            }
            d[3] = static_cast<uint8_t>(std::clamp(a + d[3] / 255.0f * (1.0f - a), 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
}

// Pixels of a picture that may be deferred, for as long as `use` runs; one that had none
// lets go of them again after.
template <typename Use>
void WithPixels(eng::Image& image, Use use) {
    const bool had = image.realized();
    image.Realize();
    use(static_cast<const eng::Image&>(image));
    if (!had) image.ReleasePixels();
}

// `base` with `overlay` (straight alpha) blended over its centre, scaled to `fraction` of the
// base's size; painted when first drawn, as its parts are.
eng::ImagePtr Compose(eng::ImagePtr base, eng::ImagePtr overlay, float fraction, glm::vec4 tint) {
    return eng::Image::Deferred(base->width, base->height, [base, overlay, fraction, tint](eng::Image& out) {
        WithPixels(*base, [&](const eng::Image& b) { out.pixels = b.pixels; });
        if (overlay) WithPixels(*overlay, [&](const eng::Image& o) { ComposeOver(out, o, fraction, tint); });
    });
}

eng::SpritePtr SpriteOf(eng::ImagePtr image, const std::string& name) {
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->name = name;
    image->name = name;
    sprite->image = std::move(image);
    return sprite;
}

}  // namespace

eng::SpritePtr ProgressionTemplates::GyroIcon(const std::string& gyroId, int size) {
    const int family = GyroModels::FamilyOfVariant(gyroId);
    if (family < 0) return eng::SpriteFactory::Circle(size, ScreenStyle::kPanelLight);
    const bool giga = GyroModels::IsGiga(gyroId);
    eng::Renderer* renderer = eng::Renderer::Get();
    if (renderer && !renderer->headless()) {
        // The model is built and rendered when the icon is first shown: the shop holds dozens
        // of them, and most are never scrolled to in a session.
        auto paint = [family, giga, size](eng::Image& icon) {
            eng::Renderer* r = eng::Renderer::Get();
            const GyroVisual visual = GyroModels::Build(family, giga);
            if (!r || !visual.body || !visual.bodyMaterial) return;
            eng::IconView view;
            view.pitchDegrees = 32.0f;
            view.yawDegrees = 20.0f;
            view.padding = 1.04f;
            view.ambient = {0.62f, 0.62f, 0.68f, 1.0f};
            eng::ImagePtr image = r->RenderToImage(*visual.body, *visual.bodyMaterial, size, size, view);
            if (image && image->width == icon.width && image->height == icon.height) icon.pixels = std::move(image->pixels);
        };
        return SpriteOf(eng::Image::Deferred(size, size, paint), gyroId);
    }
    // Nothing draws models here: a disc in the family's colours, rimmed in gold for a Giga form.
    const GyroFamilyLook& look = GyroModels::Look(family);
    return eng::SpriteFactory::Circle(size, look.body, size * 0.12f, giga ? ScreenStyle::kGold : look.accent);
}

eng::SpritePtr ProgressionTemplates::OwnedIcon(int size) {
    eng::SpritePtr disc = eng::SpriteFactory::Circle(size, ScreenStyle::kPositive, size * 0.06f, ScreenStyle::kPositiveLip);
    eng::SpritePtr check = GameIcons::Make(GameIcon::Check, size);
    return SpriteOf(Compose(disc->image, check->image, 0.62f, glm::vec4(1.0f)), "IM087");
}

eng::SpritePtr ProgressionTemplates::MysteryGyroIcon(int size) {
    eng::SpritePtr disc = eng::SpriteFactory::Circle(size, ScreenStyle::Hex(0x8C4DFF), size * 0.07f, ScreenStyle::kGold);
    eng::ImagePtr mark = eng::TextRaster::Render("?", size, false);
    return SpriteOf(Compose(disc->image, mark, 0.62f, glm::vec4(1.0f)), "MysteryGyro");
}

void ProgressionTemplates::InstallIcons() {
    ResourceManager* resources = ResourceManager::Instance();
    if (!resources) return;
    auto put = [resources](const std::string& name, auto make) {
        if (!resources->loadedSprites.count(name)) resources->loadedSprites[name] = make();
    };
    put("IM001", [] { return GameIcons::Coin(96); });
    put("IM087", [] { return OwnedIcon(); });
    DatabaseManager* db = DatabaseManager::Instance();
    if (!db || !db->pGyros) return;
    for (const P_Gyro& model : *db->pGyros) put(model.id, [&model] { return GyroIcon(model.id); });
}
