// The gun shop of the main menu: browse six rifles in the showroom (next / previous wrap around,
// or pick one directly), see whether the shown one is owned or what it costs, buy it with coins,
// and continue with an owned one. The chosen gun stays in the static g_no for the gameplay scene.
// Depends on the stored "Coins" and "Gun1".."Gun5" keys. Limits: needs six models and six
// specification panels; a gun number outside the table is refused with an error in the log.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/Graphic.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class Guns_Selection : public ws::Component {
public:
    /// The chosen gun, 0..5; survives scene loads, not a restart.
    static inline int g_no = 0;

    /// Number of guns in the table.
    static constexpr int kGunCount = 6;
    /// Price in coins of each gun (gun 0 is free).
    static constexpr std::array<int, kGunCount> kPrices{0, 15000, 20000, 25000, 30000, 50000};
    /// Price label of each gun, as the shop shows it.
    static constexpr std::array<const char*, kGunCount> kPriceLabels{"", "$15,000", "$20,000", "$25,000", "$30,000", "$50,000"};

    ws::Ref<ws::SceneObject> GunsPrefebs;                   ///< the showroom root
    std::vector<ws::Ref<ws::SceneObject>> Gun_Model;        ///< one 3D model per gun
    std::vector<ws::Ref<ws::SceneObject>> Gun_Specification;  ///< one panel per gun
    ws::Ref<ws::SceneObject> GunsBuy;                       ///< the buy button
    ws::Ref<ws::SceneObject> Selectbtn;                     ///< continue with the shown gun
    ws::Ref<ws::SceneObject> LockImage;
    ws::Ref<ws::SceneObject> PurchasedText;
    ws::Ref<ws::SceneObject> LowCashText;
    ws::Ref<ws::Text> cash;                                 ///< "$ " + the balance
    ws::Ref<ws::Text> CashRequired;                         ///< the price label
    int ModleNum = 0;                                       ///< scene editor only

    void onStart() override;

    void Guns_Selected();
    void GunCheck();
    void NextModleBtn();
    void PreviousModleBtn();
    /// Shows gun `Gun`'s specification and display; the shown model stays.
    void Select_Gun(int Gun);
    void buy_Guns();
    void textoff();

    /// Gun 0, or one whose key holds 1.
    static bool isOwned(int gun);

    ws::Sequence NextGun();
    ws::Sequence PrevGun();

    static void reflect(ws::TypeBuilder<Guns_Selection>& t);

private:
    void ownedDisplay();
    void lockedDisplay(int gun);
    void applyDisplay(int gun);
    void showGun(int gun, bool on);
    void hideAll();
    void hidePurchasedText();
    void showCash();
};

}  // namespace wildscope
