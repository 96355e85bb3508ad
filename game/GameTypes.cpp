#include "game/GameTypes.h"

#include "engine/core/Reflection.h"
#include "game/animals/DamageManager.h"
#include "game/core/PlayerPrefManager.h"
#include "game/levelplay/DestroyObject.h"
#include "game/levelplay/GamePlay_UI_Handler.h"
#include "game/levelplay/Game_Controller.h"
#include "game/levelplay/LevelsContoller.h"
#include "game/levelplay/ObjectiveHandler.h"
#include "game/levelplay/TimeManager.h"
#include "game/levelplay/Timer.h"
#include "game/levelplay/triggerscript.h"
#include "game/menus/Guns_Selection.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/MenuScriptxx.h"
#include "game/menus/MiniGameIndex.h"
#include "game/menus/MoreGames.h"
#include "game/menus/PopUp.h"
#include "game/menus/RateUS.h"
#include "game/menus/SettingPanel.h"
#include "game/menus/loadingcustom.h"
#include "game/rewards/RewardedVideo.h"
#include "game/services/AdsConsentFirstController.h"
#include "game/services/BackToMainMenuAd.h"
#include "game/services/GameId.h"
#include "game/services/LoadingAd.h"
#include "game/services/MiniGamesAds.h"
#include "game/services/MoreAppsAdIcon.h"
#include "game/services/NativeShareScrript.h"
#include "game/services/PanelAds.h"
#include "game/services/PrivacyPolicyAd.h"
#include "game/services/PrivacyTextGetter.h"
#include "game/services/Privacy_PolicyUIText.h"
#include "game/services/SelectionSceneAds.h"
#include "game/services/ShowSmartBanner.h"
#include "game/services/TolvaraAds.h"
#include "game/services/TolvaraIconAd.h"
#include "game/services/TolvaraNativeAd.h"

namespace wildscope {

void registerGameTypes(ws::TypeRegistry& types) {
    types.add<PlayerPrefManager>("PlayerPrefManager");
    types.add<MainMenuScript>("MainMenuScript");
    types.add<LevelSelection>("LevelSelection");
    types.add<Guns_Selection>("Guns_Selection");
    types.add<MenuScriptxx>("MenuScriptxx");
    types.add<SettingPanel>("SettingPanel");
    types.add<PopUp>("PopUp");
    types.add<loadingcustom>("loadingcustom");
    types.add<MiniGameIndex>("MiniGameIndex");
    types.add<RateUS>("RateUS");
    types.add<MoreGames>("MoreGames");
    types.add<Timer>("Timer");
    types.add<TimeManager>("TimeManager");
    types.add<LevelsContoller>("LevelsContoller");
    types.add<GamePlay_UI_Handler>("GamePlay_UI_Handler");
    types.add<ObjectiveHandler>("ObjectiveHandler");
    types.add<Game_Controller>("Game_Controller");
    types.add<DestroyObject>("DestroyObject");
    types.add<triggerscript>("triggerscript");
    types.add<TolvaraAds>("TolvaraAds");
    types.add<TolvaraIconAd>("TolvaraIconAd");
    types.add<TolvaraNativeAd>("TolvaraNativeAd");
    types.add<MoreAppsAdIcon>("MoreAppsAdIcon");
    types.add<LoadingAd>("LoadingAd");
    types.add<PanelAds>("PanelAds");
    types.add<BackToMainMenuAd>("BackToMainMenuAd");
    types.add<MiniGamesAds>("MiniGamesAds");
    types.add<PrivacyPolicyAd>("PrivacyPolicyAd");
    types.add<SelectionSceneAds>("SelectionSceneAds");
    types.add<ShowSmartBanner>("ShowSmartBanner");
    types.add<GameId>("GameId");
    types.add<AdsConsentFirstController>("AdsConsentFirstController");
    types.add<Privacy_PolicyUIText>("Privacy_PolicyUIText");
    types.add<PrivacyTextGetter>("PrivacyTextGetter");
    types.add<NativeShareScrript>("NativeShareScrript");
    types.add<RewardedVideo>("RewardedVideo");
    types.add<DamageManager>("DamageManager");
}

}  // namespace wildscope
