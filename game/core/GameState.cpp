/*
 * Records the starting value of the listed statics while the program starts, and writes those
 * values back on request. The list is built once into g_state, one closure per static, each
 * holding a reference to its field and a copy of the value found there. A reset runs the closures
 * in list order and can be repeated, because the copies never change. A static that is not listed
 * keeps whatever value play has left in it.
 */
#include "game/core/GameState.h"

#include <functional>
#include <vector>

#include "game/actioncam/AS_ActionCamera.h"
#include "game/actioncam/bulletDetector.h"
#include "game/actioncam/bulletRayHit1.h"
#include "game/actioncam/follow.h"
#include "game/animals/DamageManager.h"
#include "game/core/GlobalScripts.h"
#include "game/core/PlayerPrefManager.h"
#include "game/levelplay/GamePlay_UI_Handler.h"
#include "game/levelplay/Game_Controller.h"
#include "game/levelplay/HitFeedback.h"
#include "game/levelplay/LevelsContoller.h"
#include "game/levelplay/ObjectiveHandler.h"
#include "game/levelplay/Timer.h"
#include "game/extras/EffectsManager.h"
#include "game/extras/FreeMovers.h"
#include "game/menus/Guns_Selection.h"
#include "game/radar/MapCanvasController.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/MenuScriptxx.h"
#include "game/menus/SettingPanel.h"
#include "game/rewards/Coins_manager.h"
#include "game/rewards/ExchangeCoins.h"
#include "game/rewards/GetFreeTurn.h"
#include "game/rewards/RewardedVideo.h"
#include "game/services/AGameUtils.h"
#include "game/services/AdsConsentFirstController.h"
#include "game/services/BackToMainMenuAd.h"
#include "game/services/CustomAnalytics.h"
#include "game/services/PackagedFiles.h"
#include "game/services/PrivacyTextGetter.h"
#include "game/services/Privacy_PolicyUIText.h"
#include "game/services/TolvaraAds.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/Gun.h"

namespace wildscope {

/// Every cross-scene static of the game (a friend of the classes that keep theirs private).
class GameStateList {
public:
    // Builds one closure per static and reads the current values as it does so, which means it
    // yields starting values only when called before anything has changed them. Adding a static
    // takes one line here and the include of its header; a private one also needs this class as a
    // friend.
    static std::vector<std::function<void()>> restorers() {
        return {
            restorer(AS_ActionCamera::instance),
            restorer(AS_ActionCamera::initialFixedTimeStep),
            restorer(bulletDetector::instance),
            restorer(bulletRayHit1::instance),
            restorer(follow::followChk),
            restorer(Gun::instance),
            restorer(Gun::camDetachChk),
            restorer(FPSController::instance),
            restorer(MainMenuScript::instance),
            restorer(MainMenuScript::index),
            restorer(Guns_Selection::g_no),
            restorer(MenuScriptxx::PPolicy),
            restorer(SettingPanel::issound),
            restorer(SettingPanel::ismusic),
            restorer(SettingPanel::qualityLevel),
            restorer(LevelSelection::AnimalName),
            restorer(AGameUtils::PRODUCT_NAME),
            restorer(AGameUtils::PACKAGE_NAME),
            restorer(AGameUtils::EMAIL_VERSION),
            restorer(AGameUtils::Cipher_Passwords),
            restorer(AGameUtils::EMAIL_ID),
            restorer(AGameUtils::MORE_APPS_DN),
            restorer(AGameUtils::INAPP_ID),
            restorer(AGameUtils::FLURRY_ID),
            restorer(AGameUtils::RATE_US_PREFIX),
            restorer(AGameUtils::MORE_APPS_PREFIX),
            restorer(AGameUtils::SHARE_TITLE),
            restorer(AGameUtils::GAME_STORE_LINK),
            restorer(AGameUtils::s_loaded),
            restorer(PackagedFiles::androidPaths),
            restorer(PrivacyTextGetter::privacy_Content),
            restorer(Privacy_PolicyUIText::result),
            restorer(Privacy_PolicyUIText::check),
            restorer(AdsConsentFirstController::firstcount),
            restorer(BackToMainMenuAd::isBack),
            restorer(TolvaraAds::_instance),
            restorer(CustomAnalytics::ConsentValue),
            restorer(Game_Controller::Snow),
            restorer(Game_Controller::Forest),
            restorer(LevelsContoller::instance),
            restorer(GamePlay_UI_Handler::instance),
            restorer(Timer::timemanager),
            restorer(ObjectiveHandler::instance),
            restorer(ExchangeCoins::IsExchangeCoins),
            restorer(GetFreeTurn::IsGetFreeTurn),
            restorer(RewardedVideo::RewardNo),
            restorer(Coins_manager::instance),
            restorer(Coins_manager::MiniGamesIndex),
            restorer(DamageManager::KilledAnimal),
            restorer(MapCanvasController::cachedInstance),
            restorer(SimpleController::enabledFromCommandLine),
            restorer(EffectsManager::_instanc),
            restorer(HitFeedback::instance),
            restorer(GlobalScripts::CurrLevelIndex),
            restorer(GlobalScripts::GameStarted),
            restorer(GlobalScripts::timeOver),
            restorer(PlayerPrefManager::_instance),
        };
    }

private:
    /// Remembers the value a field starts the process with and puts it back on call.
    template <class T>
    static std::function<void()> restorer(T& field) {
        // The field is captured by reference and its value by copy, so the field must outlive the
        // closure, as a static does, and its type must be copyable. The lambda is not mutable, so
        // the copy stays constant and each call writes the same value. For example, CurrLevelIndex
        // is captured as 0; after level 7 has been chosen, the call sets it back to 0.
        return [&field, initial = field] { field = initial; };
    }
};

namespace {
// Taken when the program starts, after the headers above have set every default, so the defaults
// are written once, in the headers.
const std::vector<std::function<void()>> g_state = GameStateList::restorers();
}  // namespace

// Call it only once static initialization is over, since g_state may not be built before then. It
// only assigns the fields, so code that has already copied one of these values keeps its old copy.
void resetGameState() {
    for (const auto& restore : g_state) restore();
}

// Counts list entries, not distinct fields: a static listed twice counts twice, and one left out
// is simply not counted.
size_t gameStateFieldCount() { return g_state.size(); }

}  // namespace wildscope
