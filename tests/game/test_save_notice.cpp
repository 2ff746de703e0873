// The notice that a save failed: once when saves start failing, over every screen, and again
// only after a save has succeeded in between.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/ui/UiText.h"
#include "game/app/GameSession.h"
#include "game/data/ProfileProperties.h"
#include "game/ui/SaveNotice.h"
#include "support/CapturedLog.h"

namespace {

using test_support::CapturedLog;

TEST(SaveNotice, AFailedSaveShowsTheNoticeOnceUntilASaveSucceeds) {
    CapturedLog log;
    GameSession game(GameSessionOptions{});
    ASSERT_TRUE(game.RunUntilHome());
    auto& store = dynamic_cast<eng::MemorySettingsStore&>(game.bootstrap().settings());
    ProfileProperties& gm = *ProfileProperties::Instance();
    SaveNotice* notice = eng::FindObjectOfType<SaveNotice>();
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->visible());
    const auto shown = [&] { return notice->visible(); };
    const auto gone = [&] { return !notice->visible(); };

    store.SetFailFlush(true);
    gm.SetBit(gm.Bit() + 5);
    ASSERT_TRUE(game.RunUntil(shown, 30));
    EXPECT_EQ(notice->labelReason->text, "the store was told to fail");
    // Over every screen: its root is the canvas's last child.
    const eng::Transform& root = *notice->banner->transform().parent();
    EXPECT_EQ(root.GetSiblingIndex(), root.parent()->childCount() - 1);

    // More failing saves while it shows, and after it went away on its own: no second notice.
    gm.SetCrystal(gm.Crystal() + 1);
    ASSERT_TRUE(game.RunUntil(gone, static_cast<int>(SaveNotice::kSeconds * 30 * 2)));
    gm.SetCrystal(gm.Crystal() + 1);
    game.engine().RunFrame();
    EXPECT_FALSE(notice->visible());
    EXPECT_EQ(notice->timesShown(), 1);

    // A save that works re-arms it; the next failure is shown again.
    store.SetFailFlush(false);
    gm.SetCrystal(gm.Crystal() + 1);
    game.engine().RunFrame();
    store.SetFailFlush(true);
    gm.SetCrystal(gm.Crystal() + 1);
    ASSERT_TRUE(game.RunUntil(shown, 30));
    EXPECT_EQ(notice->timesShown(), 2);
    // ...and a save that works takes it away at once.
    store.SetFailFlush(false);
    gm.SetCrystal(gm.Crystal() + 1);
    ASSERT_TRUE(game.RunUntil(gone, 2));
}

}  // namespace
