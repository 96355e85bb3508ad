/*
 * Drives the gun shop through its button handlers and compares the visible objects, texts and
 * saved values. A static gun number, g_no, says which gun is on show, while the store holds the
 * coins and a "Gun" key for each gun bought. Tests fill the store first, then call open(), because
 * the panel reads both when it is shown. Stepping to a neighbouring gun happens after a short
 * wait, so those tests run a frame before checking, while wrapping and direct picking act at once.
 */
#include "game/menus/Guns_Selection.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

using wildscope::Guns_Selection;

class GunShopTest : public wstest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        build();
    }
    // g_no is static and outlives the objects, so it is reset for each new panel. Showroom and
    // panel start inactive, which lets the references be filled in before the component wakes.
    void build() {
        Guns_Selection::g_no = 0;
        showroom = obj("GunsPrefebs", nullptr, false);
        // Models and specifications are matched by index, so both lists need the same six entries.
        models = list("Gun_Model", 6, showroom, false);
        panel = obj("GunSelectionPanel", nullptr, false);
        specs = list("Gun_Specification", 6, panel, false);
        buy = obj("GunsBuy", panel);
        select = obj("Selectbtn", panel);
        lock = obj("LockImage", panel);
        purchased = obj("PurchasedText", panel, false);
        lowCash = obj("LowCashText", panel, false);
        cash = textObj("cash", panel);
        price = textObj("CashRequired", panel);
        shop = panel->addComponent<Guns_Selection>();
        shop->GunsPrefebs = showroom;
        shop->Gun_Model = refs(models);
        shop->Gun_Specification = refs(specs);
        shop->GunsBuy = buy;
        shop->Selectbtn = select;
        shop->LockImage = lock;
        shop->PurchasedText = purchased;
        shop->LowCashText = lowCash;
        shop->cash = cash;
        shop->CashRequired = price;
    }
    void rebuild() {
        engine->destroy(panel);
        engine->destroy(showroom);
        // The frame lets the old objects be destroyed before new ones with the same names are
        // made.
        engine->frame();
        build();
    }
    // The gun number and coins are set before activation so that the first display already uses
    // them. Guns_Selected() is called before the frame that runs start.
    void open(int gun, int coins) {
        Guns_Selection::g_no = gun;
        store.setInt("Coins", coins);
        panel->setActive(true);
        shop->Guns_Selected();
        engine->frame();  // start
    }
    /// The guns whose model (or specification) is shown, as a string of numbers.
    static std::string shown(const std::vector<ws::SceneObject*>& v) {
        // Guns 0 and 3 together would give "03" and none gives an empty string, so comparing with
        // a single digit also proves that no other gun is visible.
        std::string s;
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i]->activeSelf()) s += std::to_string(i);
        return s;
    }
    // An owned gun and a locked one differ in all four parts, so a display that was only partly
    // updated matches neither helper.
    bool ownedDisplay() const { return !buy->activeSelf() && select->activeSelf() && !lock->activeSelf() && price->text.empty(); }
    bool lockedDisplay(const std::string& label) const {
        return buy->activeSelf() && !select->activeSelf() && lock->activeSelf() && price->text == label;
    }

    ws::SceneObject *showroom, *panel, *buy, *select, *lock, *purchased, *lowCash;
    std::vector<ws::SceneObject*> models, specs;
    ws::Text *cash, *price;
    Guns_Selection* shop;
};

// The balance is shown without a thousands separator, the price with one.
TEST_F(GunShopTest, StartShowsTheBalanceAndTheChosenGun) {
    open(3, 1234);
    EXPECT_TRUE(showroom->activeSelf());
    EXPECT_EQ(cash->text, "$ 1234");
    EXPECT_EQ(shown(models), "3");
    EXPECT_EQ(shown(specs), "3");
    EXPECT_TRUE(lockedDisplay("$25,000"));
}

// The cases lie at or near the prices: 14,999 is one short for gun 1, 15,000 is exactly enough and
// leaves 0, and gun 2 at 20,000 leaves 1 from 20,001. Gun 0 is owned from the start, so buying it
// takes nothing and shows the low cash message, even with 90,000 coins.
TEST_F(GunShopTest, BuyingNeedsTheFullPrice) {
    struct Case {
        int gun, coins;
        bool bought;
        int left;
    };
    const Case cases[] = {{1, 14999, false, 14999}, {1, 15000, true, 0},   {2, 20001, true, 1},
                          {3, 24999, false, 24999}, {4, 30000, true, 0},   {5, 60000, true, 10000},
                          {0, 90000, false, 90000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gun " << c.gun << " with " << c.coins);
        // Without clearing the store and rebuilding the panel, ownership and messages from the
        // previous case would carry over.
        store.deleteAll();
        rebuild();
        open(c.gun, c.coins);
        shop->buy_Guns();
        // The default of -1 tells a missing balance from a real 0.
        EXPECT_EQ(store.getInt("Coins", -1), c.left);
        EXPECT_EQ(purchased->activeSelf(), c.bought);
        EXPECT_EQ(lowCash->activeSelf(), !c.bought);
        if (c.bought) {
            EXPECT_EQ(store.getInt(std::string("Gun") + std::to_string(c.gun), 0), 1);
            EXPECT_EQ(cash->text, "$ " + std::to_string(c.left));
            EXPECT_TRUE(ownedDisplay());
            EXPECT_TRUE(Guns_Selection::isOwned(c.gun));
        } else {
            EXPECT_EQ(cash->text, "$ " + std::to_string(c.coins));  // only a purchase refreshes it
        }
        // The message goes after 3 s of game time.
        seconds(2.9);
        EXPECT_TRUE(purchased->activeSelf() || lowCash->activeSelf());
        seconds(0.2);
        EXPECT_FALSE(purchased->activeSelf());
        EXPECT_FALSE(lowCash->activeSelf());
    }
    EXPECT_EQ(store.getInt("Gun3", 0), 0);
    // Reading with a default of 0 cannot tell a missing key from a stored 0, so the key itself is
    // checked too.
    EXPECT_FALSE(store.hasKey("Gun3"));
}

// Stepping past either end changes the gun within the call, with no frame needed. These steps also
// log a different line from the delayed ones.
TEST_F(GunShopTest, BrowsingWrapsAroundBothWays) {
    open(5, 0);
    shop->NextModleBtn();
    EXPECT_EQ(Guns_Selection::g_no, 0);
    EXPECT_EQ(shown(models), "0");
    EXPECT_EQ(shown(specs), "0");
    EXPECT_TRUE(ownedDisplay());
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, "Next Gun no0"), 1);

    shop->PreviousModleBtn();
    EXPECT_EQ(Guns_Selection::g_no, 5);
    EXPECT_EQ(shown(models), "5");
    EXPECT_TRUE(lockedDisplay("$50,000"));
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, "Prev Gun no5"), 1);
}

TEST_F(GunShopTest, NextAndPreviousStepAfterTheShortWait) {
    store.setInt("Gun2", 1);
    open(1, 0);
    // Shown by hand, so that the press has something to hide.
    purchased->setActive(true);
    shop->NextModleBtn();
    EXPECT_FALSE(purchased->activeSelf());  // browsing hides the confirmation at once
    EXPECT_EQ(Guns_Selection::g_no, 1);
    engine->frame();
    EXPECT_EQ(Guns_Selection::g_no, 2);
    EXPECT_EQ(shown(models), "2");
    EXPECT_EQ(shown(specs), "2");
    EXPECT_TRUE(ownedDisplay());
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, "NextGun Gun no IEnumerator2"), 1);

    shop->PreviousModleBtn();
    EXPECT_EQ(shown(models), "");  // the shown gun goes before the wait
    // The step is finished by running frames. Until then no model is visible and g_no still holds
    // the old number.
    engine->frame();
    engine->frame();
    EXPECT_EQ(Guns_Selection::g_no, 1);
    EXPECT_EQ(shown(models), "1");
    EXPECT_TRUE(lockedDisplay("$15,000"));
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, "Prev Gun no IEnumerator1"), 1);
    shop->PreviousModleBtn();
    engine->frame();
    EXPECT_EQ(Guns_Selection::g_no, 0);
    EXPECT_TRUE(ownedDisplay());
}

// Both presses are made while g_no is still 4, so neither takes the wrap-around path. The first
// delayed step reaches 5 and the second must not go on to 6, which has no model. From 2, both
// steps count and end at 0.
TEST_F(GunShopTest, TwoPressesInsideTheWaitNeverLeaveTheTable) {
    open(4, 0);
    shop->NextModleBtn();
    shop->NextModleBtn();
    engine->frame();
    EXPECT_EQ(Guns_Selection::g_no, 5);
    EXPECT_EQ(shown(models), "5");
    EXPECT_EQ(errorLines(), 0);

    rebuild();
    open(2, 0);
    shop->PreviousModleBtn();
    shop->PreviousModleBtn();
    engine->frame();
    EXPECT_EQ(Guns_Selection::g_no, 0);
    EXPECT_EQ(shown(models), "0");
    EXPECT_EQ(errorLines(), 0);
}

// Picking needs no wait and leaves the model alone, so the model and specification on show can
// differ. Gun 0 counts as owned without a stored key.
TEST_F(GunShopTest, PickingAGunShowsItsSpecificationAndDisplayOnly) {
    store.setInt("Gun3", 1);
    open(0, 0);
    shop->Select_Gun(4);
    EXPECT_EQ(Guns_Selection::g_no, 4);
    EXPECT_EQ(shown(specs), "4");
    EXPECT_EQ(shown(models), "0");  // the model stays
    EXPECT_TRUE(lockedDisplay("$30,000"));
    shop->Select_Gun(3);
    EXPECT_TRUE(ownedDisplay());
    shop->Select_Gun(0);
    EXPECT_TRUE(ownedDisplay());
    EXPECT_EQ(price->text, "");
    // A number outside the table is refused: g_no picks the gameplay scene's guns.
    shop->Select_Gun(6);
    // Each refused number logs one error, and g_no keeps the 0 from the last valid pick.
    shop->Select_Gun(-1);
    EXPECT_EQ(Guns_Selection::g_no, 0);
    EXPECT_EQ(shown(specs), "0");
    EXPECT_EQ(errorLines(), 2);
}

}  // namespace
