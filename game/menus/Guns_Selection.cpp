/*
 * Drives the gun shop's display and purchases around one shared static, g_no, which says which gun
 * the buttons act on. Browsing and direct selection change g_no and then go through
 * applyDisplay(), which asks isOwned() and picks the owned or the locked state of the buttons,
 * lock image and price. Ownership and the coin balance live in the stored settings and are read
 * again when needed, so a purchase writes them first and refreshes the screen afterwards. The next
 * and previous steps run as short sequences, so g_no can change between a press and its effect.
 */
#include "game/menus/Guns_Selection.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "game/core/StoredKeys.h"
#include "game/menus/SceneLists.h"

namespace wildscope {

namespace {
constexpr double kBrowseDelay = 0.001;
constexpr float kMessageSeconds = 3.0f;
}  // namespace

// Gun 0 is owned without a stored key. The range test comes before GunKeys is indexed, and a key
// holding a number other than 1 counts as not owned.
bool Guns_Selection::isOwned(int gun) {
    if (gun == 0) return true;
    if (gun < 1 || gun >= kGunCount) return false;
    return ws::Settings::getInt(keys::GunKeys[gun], 0) == 1;
}

// g_no may already be above 0 here, because the static outlives the scene. The matching model and
// panel are switched on without hiding the others.
void Guns_Selection::onStart() {
    GunsPrefebs->setActive(true);
    showCash();
    menus::entryAt(Gun_Model, g_no, "Gun_Model").setActive(true);
    menus::entryAt(Gun_Specification, g_no, "Gun_Specification").setActive(true);
}

void Guns_Selection::showCash() { cash->text = "$ " + std::to_string(ws::Settings::getInt(keys::Coins, 0)); }

void Guns_Selection::ownedDisplay() {
    GunsBuy->setActive(false);
    Selectbtn->setActive(true);
    LockImage->setActive(false);
    CashRequired->text = "";
}

// isOwned() answers false for numbers outside the table, so applyDisplay() sends them here. The
// exception stops them before kPriceLabels is indexed; gun 6, for example, throws.
void Guns_Selection::lockedDisplay(int gun) {
    if (gun < 0 || gun >= kGunCount) throw std::out_of_range("Guns_Selection: no gun " + std::to_string(gun));
    GunsBuy->setActive(true);
    Selectbtn->setActive(false);
    LockImage->setActive(true);
    CashRequired->text = kPriceLabels[size_t(gun)];
}

void Guns_Selection::applyDisplay(int gun) {
    if (isOwned(gun)) ownedDisplay();
    else lockedDisplay(gun);
}

void Guns_Selection::showGun(int gun, bool on) {
    menus::entryAt(Gun_Model, gun, "Gun_Model").setActive(on);
    menus::entryAt(Gun_Specification, gun, "Gun_Specification").setActive(on);
}

void Guns_Selection::hideAll() {
    menus::setAllActive(Gun_Model, false, "Gun_Model");
    menus::setAllActive(Gun_Specification, false, "Gun_Specification");
}

// Browsing on removes the purchase message before its three seconds are over. The scheduled
// textoff() still runs later and merely hides it again.
void Guns_Selection::hidePurchasedText() {
    if (PurchasedText->activeSelf()) PurchasedText->setActive(false);
}

void Guns_Selection::Guns_Selected() {
    GunsPrefebs->setActive(true);
    applyDisplay(g_no);
}

void Guns_Selection::GunCheck() { applyDisplay(g_no); }

// Steps forward through NextGun(), or wraps at the end of Gun_Model. With six models, gun 4 passes
// the test 4 < 5 and moves to 5, while gun 5 fails it and goes straight to gun 0.
void Guns_Selection::NextModleBtn() {
    hidePurchasedText();
    if (g_no < int(Gun_Model.size()) - 1) {
        startSequence(NextGun());
        return;
    }
    hideAll();
    showGun(0, true);
    g_no = 0;
    ownedDisplay();
    ws::Log::info("Next Gun no" + std::to_string(g_no));
    GunCheck();
}

void Guns_Selection::PreviousModleBtn() {
    hidePurchasedText();
    if (g_no > 0) {
        startSequence(PrevGun());
        return;
    }
    // The wrap backwards lands on kGunCount - 1, which is 5, and not on the size of Gun_Model, so
    // entry 5 must exist in both lists.
    hideAll();
    showGun(kGunCount - 1, true);
    g_no = kGunCount - 1;
    GunCheck();
    ws::Log::info("Prev Gun no" + std::to_string(g_no));
}

// g_no is read after the wait rather than at the press, so two quick presses from gun 2 advance to
// 3 and then to 4 instead of both showing 3.
ws::Sequence Guns_Selection::NextGun() {
    co_await ws::waitSeconds(kBrowseDelay);
    // A second press inside the wait may already have reached the last gun.
    if (g_no + 1 >= int(Gun_Model.size())) co_return;
    showGun(g_no, false);
    g_no = g_no + 1;
    showGun(g_no, true);
    GunCheck();
    ws::Log::info("NextGun Gun no IEnumerator" + std::to_string(g_no));
}

// Unlike NextGun(), this hides the current gun before the wait. With two quick presses from gun 3,
// the first to resume shows gun 2 and the second hides 2 and shows 1.
ws::Sequence Guns_Selection::PrevGun() {
    showGun(g_no, false);
    co_await ws::waitSeconds(kBrowseDelay);
    // A second press inside the wait may already have reached gun 0, or shown a gun of its own,
    // which is hidden again (a no-op after a single press).
    if (g_no <= 0) co_return;
    showGun(g_no, false);
    g_no = g_no - 1;
    showGun(g_no, true);
    GunCheck();
    if (g_no == 0) ownedDisplay();
    ws::Log::info("Prev Gun no IEnumerator" + std::to_string(g_no));
}

void Guns_Selection::Select_Gun(int Gun) {
    // g_no picks the gun objects of the gameplay scene, so it never leaves the table.
    if (Gun < 0 || Gun >= kGunCount) {
        ws::Log::error("Guns_Selection.Select_Gun: no gun " + std::to_string(Gun) + "; the choice stays " + std::to_string(g_no));
        return;
    }
    g_no = Gun;
    menus::setAllActive(Gun_Specification, false, "Gun_Specification");
    applyDisplay(g_no);
    menus::entryAt(Gun_Specification, g_no, "Gun_Specification").setActive(true);
}

// Buys the gun in g_no. A balance equal to the price is enough: 20000 coins buy gun 2 and leave 0.
// Gun 0 fails the range test and takes the low-cash branch. Ownership is not tested here;
// ownedDisplay() hides the buy button for owned guns instead.
void Guns_Selection::buy_Guns() {
    const int g = g_no;
    const int coins = ws::Settings::getInt(keys::Coins, 0);
    if (g >= 1 && g < kGunCount && coins >= kPrices[size_t(g)]) {
        ws::Settings::setInt(keys::Coins, coins - kPrices[size_t(g)]);
        ws::Settings::setInt(keys::GunKeys[g], 1);
        // Reads the balance back from the settings, so it has to follow the write of the reduced
        // amount.
        showCash();
        GunsBuy->setActive(false);
        PurchasedText->setActive(true);
        Selectbtn->setActive(true);
        LockImage->setActive(false);
        CashRequired->text = "";
        invokeLater("textoff", kMessageSeconds);
    } else {
        LowCashText->setActive(true);
        invokeLater("textoff", kMessageSeconds);
    }
}

// One callback clears both messages, so either branch of buy_Guns() can schedule it. It is looked
// up by the name given in reflect().
void Guns_Selection::textoff() {
    PurchasedText->setActive(false);
    LowCashText->setActive(false);
}

void Guns_Selection::reflect(ws::TypeBuilder<Guns_Selection>& t) {
    t.field("GunsPrefebs", &Guns_Selection::GunsPrefebs)
        .field("Gun_Model", &Guns_Selection::Gun_Model)
        .field("Gun_Specification", &Guns_Selection::Gun_Specification)
        .field("GunsBuy", &Guns_Selection::GunsBuy)
        .field("Selectbtn", &Guns_Selection::Selectbtn)
        .field("LockImage", &Guns_Selection::LockImage)
        .field("PurchasedText", &Guns_Selection::PurchasedText)
        .field("LowCashText", &Guns_Selection::LowCashText)
        .field("cash", &Guns_Selection::cash)
        .field("CashRequired", &Guns_Selection::CashRequired)
        .field("ModleNum", &Guns_Selection::ModleNum)
        .method("Guns_Selected", &Guns_Selection::Guns_Selected)
        .method("GunCheck", &Guns_Selection::GunCheck)
        .method("NextModleBtn", &Guns_Selection::NextModleBtn)
        .method("PreviousModleBtn", &Guns_Selection::PreviousModleBtn)
        .method("Select_Gun", &Guns_Selection::Select_Gun)
        .method("buy_Guns", &Guns_Selection::buy_Guns)
        .method("textoff", &Guns_Selection::textoff)
        .method("NextGun", &Guns_Selection::NextGun)
        .method("PrevGun", &Guns_Selection::PrevGun);
}

}  // namespace wildscope
