// The game's icons and currency pictures, drawn in code.
#include <gtest/gtest.h>

#include "game/content/GameIcons.h"

using namespace eng;

TEST(GameIcons, EveryIconHasInkAndAClearMarginAndTheCurrenciesTheirColours) {
    // Every icon has some ink and a clear margin at the corners.
    for (int i = 0; i <= static_cast<int>(GameIcon::Video); ++i) {
        SCOPED_TRACE(i);
        SpritePtr icon = GameIcons::Make(static_cast<GameIcon>(i), 64);
        icon->image->Realize();  // painted when first drawn
        const Image& im = *icon->image;
        int ink = 0;
        for (int p = 3; p < static_cast<int>(im.pixels.size()); p += 4) ink += im.pixels[p] > 128;
        EXPECT_GT(ink, 64 * 64 / 20);
        EXPECT_LT(ink, 64 * 64 * 3 / 4);
        EXPECT_EQ(im.At(0, 0)[3], 0);
    }
    SpritePtr coinSprite = GameIcons::Coin(64), gemSprite = GameIcons::Gem(64);
    coinSprite->image->Realize();
    gemSprite->image->Realize();
    const Image& coin = *coinSprite->image;
    EXPECT_GT(coin.At(32, 40)[0], 200);  // golden: red and green high, blue low
    EXPECT_LT(coin.At(32, 40)[2], 160);
    const Image& gem = *gemSprite->image;
    EXPECT_GT(gem.At(32, 40)[2], 150);  // blue
}
