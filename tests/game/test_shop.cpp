// The gyro shop: the list (one row per family), buying with Bit, upgrading a Kilo form to its
// Giga form with Crystal, equipping, the free offers of a rewarded video, the home screen's shop
// dot, and the display gyro on the home stage.
#include <fstream>

#include "engine/platform/ads/FullScreenAd.h"
#include "engine/platform/ads/LocalAdNetwork.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/GameManager.h"
#include "game/progression/UIGyroList.h"
#include "game/services/SDKController.h"
#include "game/services/ServiceSettings.h"
#include "tests/game/RewardsFixture.h"

namespace {

using namespace rewards_test;

// A null object counts as inactive. This looks at the object's own flag and ignores its parents,
// so a row can be active inside a hidden menu.
bool Active(const eng::GameObject* go) { return go && go->activeSelf(); }
// The same question for a component, answered by the object it sits on. For a GameObject pointer
// the plain overload above wins, as a non-template is preferred when both match equally.
template <class C>
bool Active(const C* c) {
    return c && c->gameObject()->activeSelf();
}

// Each test stores a profile, starts the game on it and opens the shop itself, because SetUp
// prepares only the ad settings. Those settings are shared by the whole process, so they are saved
// here and restored in TearDown after the game has stopped.
class Shop : public ::testing::Test {
protected:
    void SetUp() override {
        savedAds_ = ServiceSettings::Current().adNetwork;
        // Ad callbacks only when the test delivers them.
        ServiceSettings::Current().adNetwork.manualDelivery = true;
        ServiceSettings::Current().adNetwork.loadLatencySeconds = 0.0;
    }
    void TearDown() override {
        game.Stop();
        ServiceSettings::Current().adNetwork = savedAds_;
    }

    // The profile is stored before the game starts, so that the start finds it. The start time
    // falls on the same day as the login date in Profile. `tweak` is passed on to the start, where
    // a test can alter the database.
    void Start(const UserData& profile, std::function<void(GameBootstrap&)> tweak = {}) {
        game.StoreProfile(profile);
        game.Start(At("2027-09-14T17:00:00"), std::move(tweak));
    }
    void Open() {
        game.ui().ChangeMenu(UIManager::MENU_STATE::GYROMENU);
        game.Seconds(1.0);
        ASSERT_TRUE(game.ui().gyroMenu->activeInHierarchy());
    }
    // Both this and Row dereference without a check, so a test may ask only for ids that the shop
    // has a row for.
    UIGyroMenu& shop() { return game.shop(); }
    UIGyroList& Row(const std::string& id) { return *shop().Row(id); }
    void Select(const std::string& id) {
        Row(id).button->Click();
        game.Frames(2);
    }
    bool ShopDot() { return game.home().shopNotif->activeSelf(); }
    eng::LocalAdNetwork& network() { return *game.engine().Service<eng::LocalAdNetwork>(); }
    AdsManager& ads() { return *SDKController::Instance()->adsManager; }
    // Returns the lines of a record file that contain both texts, by plain substring search. A
    // file that does not exist gives an empty list, so a size of 1 proves that the record was
    // written and that it was written once.
    std::vector<std::string> Lines(const char* file, const std::string& a, const std::string& b) {
        std::vector<std::string> out;
        std::ifstream in(dir.path / file);
        for (std::string line; std::getline(in, line);)
            if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) out.push_back(line);
        return out;
    }

    // The order of these members matters: `game` is built from dir.path, so `dir` must come first,
    // and since destruction runs backwards the game is gone before its folder.
    ZoneScope zone{"UTC0"};
    TempDir dir;
    Game game{dir.path};
    eng::AdNetworkSettings savedAds_;
};

// Builds a profile with the given balances, by default owning and wearing GD001.
UserData Profile(int bit, int crystal, std::vector<std::string> owned = {"GD001"}, std::string equipped = "GD001") {
    UserData p;
    p.bit = bit;
    p.crystal = crystal;
    p.gyroCollected = std::move(owned);
    p.gyroIdEquipped = std::move(equipped);
    // Today's login already claimed, so that its pay does not change the balances.
    p.lastDayLogin = 1;
    p.loginCount = 1;
    p.unlockedDailyLogins = {"DL1"};
    // Must be the day that Shop::Start uses, 14 September 2027. On another day a login reward
    // could fall due and shift the balances that the tests compare exactly.
    p.lastDateLogin = LocalDay::Ticks({2027, 9, 14});
    return p;
}

TEST_F(Shop, ANewProfileOpensOnItsEquippedGyroWithOneRowPerFamily) {
    Start(Profile(1000, 1000));
    Open();
    // There is a row for each gyro in the database, Giga forms included; rows that do not apply
    // are hidden, not left out. That is why the visible ones are counted below.
    ASSERT_EQ(shop().listGyro.size(), game.db().pGyros->size());
    int shown = 0;
    for (const std::string& id : shop().listOrder) shown += Active(&Row(id)) ? 1 : 0;
    EXPECT_EQ(shown, 17);  // the Kilo form of each family: no Giga form is owned
    EXPECT_FALSE(Active(&Row("GD003")));
    ASSERT_EQ(shop().SelectedRow(), &Row("GD001"));
    EXPECT_EQ(Row("GD001").buttonImage->sprite, Row("GD001").selected);
    EXPECT_TRUE(Active(Row("GD001").equipped));
    EXPECT_EQ(Row("GD004").buttonImage->sprite, Row("GD004").unselect);
    EXPECT_EQ(Row("GD001").labelGyroName->text, Row("GD001").pGyro.name() + " LV1");
    EXPECT_TRUE(Active(shop().uquipped));
    EXPECT_FALSE(Active(shop().equip));
    EXPECT_TRUE(Active(shop().upgradeButton));
    EXPECT_FALSE(Active(shop().buyButton));
    EXPECT_EQ(shop().labelBit->text, "1000");
    // Checked with count first, because operator[] would insert an empty entry for a missing id
    // and the next line would then dereference it.
    ASSERT_TRUE(game.gm().allDisplayedGyro.count("GD001"));
    EXPECT_TRUE(game.gm().allDisplayedGyro["GD001"]->activeSelf());
}

TEST_F(Shop, BuyingWithExactlyThePriceLeavesNothingAndTurnsTheDotOff) {
    Start(Profile(1200, 0));  // GD004 costs 1200 Bit
    Open();
    EXPECT_TRUE(ShopDot());  // 1200 Bit reach a Kilo form whose Giga form is not owned
    Select("GD004");
    EXPECT_TRUE(Active(shop().buyButton));
    EXPECT_FALSE(Active(shop().notEnoughBuyButton));
    EXPECT_TRUE(Active(shop().disabledEquip));  // not owned: Equip cannot act
    EXPECT_EQ(shop().labelCoinRequiment->text, "1200");
    shop().buyButton->Click();
    game.Seconds(1.0);

    EXPECT_EQ(game.gm().Bit(), 0);
    // The bought gyro is added behind those already owned, and buying also equips it.
    EXPECT_EQ(game.gm().GyroColledted(), (std::vector<std::string>{"GD001", "GD004"}));
    EXPECT_EQ(game.gm().GyroIdEquipped(), "GD004");
    EXPECT_EQ(shop().SelectedRow(), &Row("GD004"));
    EXPECT_TRUE(Active(shop().uquipped));
    EXPECT_EQ(shop().labelBit->text, "0");
    EXPECT_FALSE(ShopDot());  // the refresh of the purchase saw the balance after it
    EXPECT_TRUE(game.gm().allDisplayedGyro["GD004"]->activeSelf());
    EXPECT_EQ(Lines("analytics_events.jsonl", "Buy Gyro", "GD004").size(), 1u);
    EXPECT_EQ(Lines("game_analytics.jsonl", "Buy Gyro", "1200").size(), 1u);
}

TEST_F(Shop, OneBitShortShowsTheShortLookAndBuysNothing) {
    Start(Profile(1199, 0));
    Open();
    Select("GD004");
    EXPECT_TRUE(Active(shop().notEnoughBuyButton));
    EXPECT_EQ(shop().labelCoinRequimentNotEnough->text, "1200");
    // Called directly and not through a button, so the refusal must come from Buy itself: 1199 is
    // one short of 1200.
    shop().Buy();
    game.Seconds(0.5);
    EXPECT_EQ(game.gm().Bit(), 1199);
    EXPECT_EQ(game.gm().GyroColledted(), std::vector<std::string>{"GD001"});
}

TEST_F(Shop, UpgradingReplacesTheKiloRowByTheGigaRowSelectedAndEquippedForTheKiloPrice) {
    // A Giga form dearer than its Kilo form shows which price the upgrade takes.
    Start(Profile(0, 800), [](GameBootstrap& b) {
        // With 800 Crystal in hand, a Giga price of 2500 would make the upgrade impossible. The
        // upgrade going through and leaving 0 shows that the Kilo form's 800 was charged.
        for (P_Gyro& model : *b.database()->pGyros)
            if (model.id == "GD003") model.price = 2500;
    });
    Open();
    EXPECT_EQ(shop().labelCrystalRequiment->text, "800");
    EXPECT_FALSE(Active(shop().notEnoughUpgradeButton));
    shop().upgradeButton->Click();
    game.Seconds(1.0);

    EXPECT_EQ(game.gm().Crystal(), 0);
    EXPECT_EQ(game.gm().UpgradeGyroCount(), 1);
    // The Kilo form stays in the collection after the upgrade; only its row disappears from the
    // list.
    EXPECT_EQ(game.gm().GyroColledted(), (std::vector<std::string>{"GD001", "GD003"}));
    EXPECT_EQ(game.gm().GyroIdEquipped(), "GD003");
    EXPECT_FALSE(Active(&Row("GD001")));
    UIGyroList& giga = Row("GD003");
    EXPECT_TRUE(Active(&giga));
    EXPECT_EQ(shop().SelectedRow(), &giga);
    EXPECT_EQ(giga.rankId, 2);
    EXPECT_EQ(giga.labelGyroName->text, giga.pGyro.name() + " LV2");
    EXPECT_TRUE(Active(giga.fullyUpgraded));
    EXPECT_FALSE(Active(giga.labelPrice));
    EXPECT_TRUE(Active(shop().fullUpgradeButton));
    EXPECT_TRUE(Active(shop().uquipped));
    EXPECT_EQ(Lines("analytics_events.jsonl", "Upgrade Gyro", "GD003").size(), 1u);

    // Nothing is left to upgrade: a second press changes nothing.
    shop().Upgrade();
    // The count staying at 1 shows that Upgrade itself refuses a fully upgraded gyro, as the call
    // does not pass through a button.
    EXPECT_EQ(game.gm().UpgradeGyroCount(), 1);
}

TEST_F(Shop, EquipOnlyAnOwnedGyroAndTheStageShowsIt) {
    Start(Profile(0, 0, {"GD001", "GD004"}));
    Open();
    Select("GD004");
    EXPECT_TRUE(Active(shop().equip));
    EXPECT_FALSE(Active(shop().disabledEquip));
    // Selection wins over ownership in the row's look: both gyros are owned, but the selected one
    // has the selected image and the other the owned one.
    EXPECT_EQ(Row("GD004").buttonImage->sprite, Row("GD004").selected);
    EXPECT_EQ(Row("GD001").buttonImage->sprite, Row("GD001").alreadyOwned);
    shop().equip->Click();
    game.Seconds(1.0);
    EXPECT_EQ(game.gm().GyroIdEquipped(), "GD004");
    EXPECT_TRUE(Active(shop().uquipped));
    EXPECT_TRUE(Active(Row("GD004").equipped));
    EXPECT_FALSE(Active(Row("GD001").equipped));
    EXPECT_TRUE(game.gm().allDisplayedGyro["GD004"]->activeSelf());
    EXPECT_FALSE(game.gm().allDisplayedGyro["GD001"]->activeSelf());

    Select("GD007");  // not owned
    // GD007 is selected but not owned, and Equip is called past the button, so the method itself
    // has to refuse.
    shop().Equip();
    game.Seconds(0.5);
    EXPECT_EQ(game.gm().GyroIdEquipped(), "GD004");

    // Leaving after browsing puts the equipped gyro back on the stage a second after the hide began.
    game.ui().ChangeMenu(UIManager::MENU_STATE::HOME);
    // At 0.8 s the browsed GD007 is still on the stage; by 1.3 s in all the equipped GD004 has
    // taken its place.
    game.Seconds(0.8);
    EXPECT_TRUE(game.gm().allDisplayedGyro["GD007"]->activeSelf());
    game.Seconds(0.5);
    EXPECT_TRUE(game.gm().allDisplayedGyro["GD004"]->activeSelf());
    EXPECT_FALSE(game.gm().allDisplayedGyro["GD007"]->activeSelf());
}

TEST_F(Shop, TheDotShowsWhenSomeKiloFormOrSomeGigaFormNotOwnedIsAffordable) {
    struct Case {
        const char* what;
        int bit, crystal;
        std::vector<std::string> owned;
        bool dot;
    };
    // The balances sit on or just under the prices: GD001 costs 800 Bit, its upgrade 800 Crystal,
    // and GD004 1200 Bit. In the second case 800 Bit light the dot although GD001 is owned
    // already, since what counts is that its Giga form is not. Once GD003 is owned that family
    // drops out, and 1199 Bit with 799 Crystal reach nothing.
    const std::vector<Case> cases = {
        {"nothing within reach", 799, 799, {"GD001"}, false},
        {"Bit for the owned Kilo form whose Giga form is not owned", 800, 0, {"GD001"}, true},
        {"Crystal for a Giga form not owned", 0, 800, {"GD001"}, true},
        {"a family whose Giga form is owned does not count", 1199, 799, {"GD001", "GD003"}, false},
        {"Bit for the next family", 1200, 0, {"GD001", "GD003"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case runs a fresh game on its own profile and stops it at the end, so no dot is
        // left over from the case before.
        Start(Profile(c.bit, c.crystal, c.owned));
        Open();
        // The shop's own flag and the dot on the home screen are checked separately, as the second
        // has to follow the first.
        EXPECT_EQ(shop().ShopNotif, c.dot);
        EXPECT_EQ(ShopDot(), c.dot);
        game.Stop();
    }
}

TEST_F(Shop, FreeOffersOnlyForWhatCanBeGivenAndOnlyWithAVideoReady) {
    Start(Profile(0, 0, {"GD001", "GD006"}));
    // Ad callbacks wait for this call under manual delivery, so the video becomes ready here,
    // before the shop opens and decides on its offers.
    network().DeliverPending();
    ASSERT_TRUE(ads().IsRewardedVideoReady());
    Open();
    struct Case {
        const char* id;
        bool freeGyro, freeUpgrade;
    };
    for (const Case& c : {Case{"GD001", false, true},   // owned Kilo form, Giga form not owned
                          Case{"GD007", true, false}}) {
        SCOPED_TRACE(c.id);
        shop().ChangeSelectedGyro(&Row(c.id));
        EXPECT_EQ(Active(shop().freeGyroButton), c.freeGyro);
        EXPECT_EQ(Active(shop().freeUpgradeButton), c.freeUpgrade);
    }
    // Owning GD006 hides the GD004 row, just as GD003 does for GD001. With the top form owned
    // there is nothing to give, so neither offer appears for GD006.
    EXPECT_FALSE(Active(&Row("GD004")));
    shop().ChangeSelectedGyro(&Row("GD006"));
    EXPECT_FALSE(Active(shop().freeGyroButton));
    EXPECT_FALSE(Active(shop().freeUpgradeButton));

    // Watch the video for a free GD007.
    Select("GD007");
    // Held from before the click, so that the test can compare it with the ad being shown and
    // later close that same ad, whatever the manager holds by then.
    std::shared_ptr<eng::FullScreenAd> video = ads().rewardedVideo();
    shop().freeGyroButton->Click();
    ASSERT_EQ(network().ShowingAd(), video);
    game.Frames(1);
    EXPECT_FALSE(Active(shop().freeGyroButton));  // no video ready while one plays
    game.Seconds(6.0);
    network().DeliverPending();
    // Closing the ad only queues its callbacks, so a second delivery is needed before the reward
    // can be checked.
    video->Close();
    network().DeliverPending();
    game.Seconds(0.5);
    EXPECT_EQ(game.gm().GyroColledted(), (std::vector<std::string>{"GD001", "GD006", "GD007"}));
    EXPECT_EQ(game.gm().GyroIdEquipped(), "GD007");
    // The balance was 0 from the start, so the gyro was given without any payment.
    EXPECT_EQ(game.gm().Bit(), 0);
    EXPECT_EQ(Lines("analytics_events.jsonl", "Success Watch Rewarded Ads Free Gyro", "GD007").size(), 1u);

    // Whatever unlocks a gyro, the collection holds it once.
    shop().UnlockGyro("GD007");
    EXPECT_EQ(game.gm().GyroColledted().size(), 3u);
}

TEST_F(Shop, TwoRequestsForAGyroStillLoadingMakeOneInstanceAndTheLastRequestShows) {
    Start(Profile(0, 0));
    GameManager& gm = game.gm();
    // No frame runs between the two calls, so the second request arrives while the first load is
    // still under way.
    gm.ChangeDisplayGyro("GD010");
    gm.ChangeDisplayGyro("GD010");
    game.Seconds(0.5);
    // Counted among the stage's children, because the map holds one entry per id and could not
    // reveal a second instance.
    int instances = 0;
    for (eng::Transform* child : gm.parentDisplayGyro->children())
        instances += child->gameObject()->name == "GD010" ? 1 : 0;
    EXPECT_EQ(instances, 1);
    EXPECT_TRUE(gm.allDisplayedGyro["GD010"]->activeSelf());

    // A load that ends after a later request keeps its instance hidden.
    gm.ChangeDisplayGyro("GD013");
    gm.ChangeDisplayGyro("GD001");
    game.Seconds(0.5);
    EXPECT_TRUE(gm.allDisplayedGyro["GD001"]->activeSelf());
    // The overtaken load still finishes and is kept under its id; it is just not shown, since
    // GD001 was requested last.
    ASSERT_TRUE(gm.allDisplayedGyro.count("GD013"));
    EXPECT_FALSE(gm.allDisplayedGyro["GD013"]->activeSelf());
    EXPECT_FALSE(gm.allDisplayedGyro["GD010"]->activeSelf());
}

}  // namespace
