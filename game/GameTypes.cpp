/*
 * Fills a type registry with the game's component classes, pairing each class with a text name
 * and, for some, with a base class. It is one straight run of add calls with no branches and no
 * state of its own; everything it produces lands in the registry passed in. The fuzz world shows
 * the path from there: engine types go in first, then these, and the engine is constructed on the
 * finished registry before it builds scenes or prefabs. Where a base is named, the base has its
 * own add call earlier in the list, and new entries should keep that order.
 */
#include "game/GameTypes.h"

#include "engine/core/Reflection.h"
#include "game/actioncam/AP_BulletFollowPreset.h"
#include "game/actioncam/AP_BulletFollowPreset1.h"
#include "game/actioncam/AP_FastHit.h"
#include "game/actioncam/AP_HitSlowPreset.h"
#include "game/actioncam/AP_SlowHitPreset.h"
#include "game/actioncam/AP_Slowmotion.h"
#include "game/actioncam/AS_ActionCamera.h"
#include "game/actioncam/AS_ActionPreset.h"
#include "game/actioncam/AS_Bullet.h"
#include "game/actioncam/ShotReplay.h"
#include "game/actioncam/AS_BulletHiter.h"
#include "game/actioncam/AS_SoundOnHit.h"
#include "game/actioncam/AS_rotation.h"
#include "game/actioncam/BulletFollower.h"
#include "game/actioncam/Hit_Body.h"
#include "game/actioncam/Hit_Head.h"
#include "game/actioncam/Hit_Normal.h"
#include "game/actioncam/HowTo.h"
#include "game/actioncam/SurfaceImpact.h"
#include "game/actioncam/bulletDetector.h"
#include "game/actioncam/bulletRayHit1.h"
#include "game/actioncam/bulletRayHit2.h"
#include "game/actioncam/bulletRotate.h"
#include "game/actioncam/camRAy.h"
#include "game/actioncam/camoff.h"
#include "game/actioncam/follow.h"
#include "game/animals/DamageManager.h"
#include "game/animals/DamageCharacter.h"
#include "game/animals/Change_Health_Bar.h"
#include "game/animals/dinoDie.h"
#include "game/animals/DamageEvent.h"
#include "game/animals/FollowBone.h"
#include "game/animals/HealthBarAnchor.h"
#include "game/animals/damageGiver.h"
#include "game/animals/PlayerWeapon.h"
#include "game/animals/Tarvel_Animal_AI.h"
#include "game/animals/Enemy.h"
#include "game/animals/ChangeAi.h"
#include "game/animals/CheckAIWorking.h"
#include "game/animals/PrisonDogcontroller.h"
#include "game/animals/EnemySpawner.h"
#include "game/animals/Spawner.h"
#include "game/animals/DummyTarget.h"
#include "game/animals/AlignWaypoint.h"
#include "game/bot/HuntingBot.h"
#include "game/core/PlayerPrefManager.h"
#include "game/extras/AutoType.h"
#include "game/extras/EffectsManager.h"
#include "game/extras/FPSShaderColorGradient.h"
#include "game/extras/FreeMovers.h"
#include "game/extras/ScoreManager.h"
#include "game/extras/ShiningItem.h"
#include "game/extras/SliderMenu.h"
#include "game/extras/fpsDisplay.h"
#include "game/levelplay/DestroyObject.h"
#include "game/levelplay/GamePlay_UI_Handler.h"
#include "game/levelplay/HitFeedback.h"
#include "game/levelplay/Game_Controller.h"
#include "game/levelplay/LevelsContoller.h"
#include "game/levelplay/LockIndicator.h"
#include "game/levelplay/ObjectiveHandler.h"
#include "game/levelplay/TimeManager.h"
#include "game/levelplay/Timer.h"
#include "game/levelplay/triggerscript.h"
#include "game/menus/Guns_Selection.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/MenuFlyover.h"
#include "game/menus/MenuScriptxx.h"
#include "game/menus/MiniGameIndex.h"
#include "game/menus/MoreGames.h"
#include "game/menus/PopUp.h"
#include "game/menus/RateUS.h"
#include "game/menus/SettingPanel.h"
#include "game/menus/loadingcustom.h"
#include "game/prizewheel/MiniGameController.h"
#include "game/prizewheel/PrizeWheel.h"
#include "game/prizewheel/TreasureHunt.h"
#include "game/prizewheel/WheelSpinButton.h"
#include "game/prizewheel/WheelView.h"
#include "game/radar/MapCanvasController.h"
#include "game/radar/MapMarker.h"
#include "game/radar/RadarParts.h"
#include "game/rewards/Coins_manager.h"
#include "game/rewards/Example_3Rewards.h"
#include "game/rewards/ExchangeCoins.h"
#include "game/rewards/FortuneWheelManager.h"
#include "game/rewards/GetFreeTurn.h"
#include "game/rewards/GiveReward.h"
#include "game/rewards/Handling.h"
#include "game/rewards/PrioritiesWheel.h"
#include "game/rewards/RewardedVideo.h"
#include "game/rewards/Spin_wheel_1.h"
#include "game/rewards/TryManager.h"
#include "game/services/AdsConsentFirstController.h"
#include "game/services/BackToMainMenuAd.h"
#include "game/services/GameId.h"
#include "game/services/LoadingAd.h"
#include "game/services/MiniGamesAds.h"
#include "game/services/MoreAppsAdIcon.h"
#include "game/services/OvantaInitial.h"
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
#include "game/weapon/CameraLookSc.h"
#include "game/weapon/CharacterMotor.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/FPSInputController.h"
#include "game/weapon/FPSTouchController.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/ShellDrop.h"
#include "game/weapon/SmoothFollow.h"
#include "game/weapon/bulletRayHit.h"

namespace wildscope {

// Takes the registry by reference and adds to it, so the caller owns it and decides when it is
// complete. Engine types are expected to be in it already. Adding a component takes two edits
// here: its header among the includes, because the template needs the full class and not a forward
// declaration, and one add line below. No name occurs twice in the list.
void registerGameTypes(ws::TypeRegistry& types) {
    // The string repeats the C++ class name letter for letter, odd spellings and lower-case
    // initials included, as in "LevelsContoller", "GunHanddle" or "camRAy". Renaming a class
    // therefore leaves its string behind unless both are changed, and changing the string changes
    // the name the registry knows the type by.
    types.add<PlayerPrefManager>("PlayerPrefManager");
    types.add<MainMenuScript>("MainMenuScript");
    types.add<MenuFlyover>("MenuFlyover");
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
    types.add<OvantaInitial>("OvantaInitial");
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
    types.add<DamageCharacter>("DamageCharacter");
    types.add<Change_Health_Bar>("Change_Health_Bar");
    types.add<dinoDie>("dinoDie");
    types.add<DamageEvent>("DamageEvent");
    types.add<FollowBone>("FollowBone");
    types.add<HealthBarAnchor>("HealthBarAnchor");
    types.add<damageGiver>("damageGiver");
    types.add<PlayerWeapon>("PlayerWeapon");
    types.add<Tarvel_Animal_AI>("Tarvel_Animal_AI");
    types.add<Enemy>("Enemy");
    types.add<ChangeAi>("ChangeAi");
    types.add<CheckAIWorking>("CheckAIWorking");
    types.add<PrisonDogcontroller>("PrisonDogcontroller");
    types.add<EnemySpawner>("EnemySpawner");
    types.add<Spawner>("Spawner");
    types.add<DummyTarget>("DummyTarget");
    types.add<AlignWaypoint>("AlignWaypoint");
    // Animal_Detection and HitEffect have no include named after them, so they come in through a
    // header named for something else. Look for the class, not the file, when following these two.
    types.add<Animal_Detection>("Animal_Detection");
    types.add<HitEffect>("HitEffect");
    // Registered ahead of the three hit types below because they build on it. AS_ActionCamera also
    // asks objects for this component, so that its wall check does not mistake a target for a
    // wall.
    types.add<AS_BulletHiter>("AS_BulletHiter");
    // The second template argument is the base class. Leaving it out would still register the
    // type, but the registry would not be told about the relation.
    types.add<Hit_Body, AS_BulletHiter>("Hit_Body");
    // Names its direct parent, not the root, which makes a chain of three: Hit_Head, then
    // Hit_Body, then AS_BulletHiter. Both parents are already in the list at this point.
    types.add<Hit_Head, Hit_Body>("Hit_Head");
    types.add<Hit_Normal, AS_BulletHiter>("Hit_Normal");
    types.add<AS_SoundOnHit>("AS_SoundOnHit");
    types.add<AS_rotation>("AS_rotation");
    types.add<HowTo>("HowTo");
    types.add<AS_Bullet>("AS_Bullet");
    // Only the type name is given here. The names of fields and methods are listed by the class
    // itself in its static reflect function.
    types.add<AS_ActionCamera>("AS_ActionCamera");
    types.add<ShotReplay>("ShotReplay");
    // Common base of the camera presets that follow, so it has to stay above them. AS_ActionCamera
    // keeps its presets in ActionPresets and hands them out as pointers to this type.
    types.add<AS_ActionPreset>("AS_ActionPreset");
    // In C++ this class and AP_BulletFollowPreset1 derive from FollowPreset, yet the base named
    // here is AS_ActionPreset. FollowPreset has no entry in this list; its shared fields reach the
    // registry through the reflectFields call in each class's own reflect.
    types.add<AP_BulletFollowPreset, AS_ActionPreset>("AP_BulletFollowPreset");
    types.add<AP_BulletFollowPreset1, AS_ActionPreset>("AP_BulletFollowPreset1");
    types.add<AP_FastHit, AS_ActionPreset>("AP_FastHit");
    types.add<AP_HitSlowPreset, AS_ActionPreset>("AP_HitSlowPreset");
    types.add<AP_SlowHitPreset, AS_ActionPreset>("AP_SlowHitPreset");
    types.add<AP_Slowmotion, AS_ActionPreset>("AP_Slowmotion");
    // This type and the next two lack the AP_ prefix but are action presets too, so they need the
    // base argument just like the ones above.
    types.add<BulletFollower, AS_ActionPreset>("BulletFollower");
    types.add<follow, AS_ActionPreset>("follow");
    types.add<camRAy, AS_ActionPreset>("camRAy");
    types.add<bulletDetector>("bulletDetector");
    // Registered without a base, as is bulletRayHit2. Despite the similar names, neither is tied
    // to bulletRayHit in the registry.
    types.add<bulletRayHit1>("bulletRayHit1");
    types.add<bulletRayHit2>("bulletRayHit2");
    types.add<bulletRotate>("bulletRotate");
    types.add<camoff>("camoff");
    types.add<SurfaceImpact>("SurfaceImpact");
    types.add<Coins_manager>("Coins_manager");
    types.add<FortuneWheelManager>("FortuneWheelManager");
    types.add<Spin_wheel_1>("Spin_wheel_1");
    types.add<PrioritiesWheel>("PrioritiesWheel");
    types.add<TryManager>("TryManager");
    types.add<GetFreeTurn>("GetFreeTurn");
    types.add<Handling>("Handling");
    types.add<ExchangeCoins>("ExchangeCoins");
    types.add<GiveReward>("GiveReward");
    types.add<Example_3Rewards>("Example_3Rewards");
    types.add<PrizeWheel>("PrizeWheel");
    types.add<WheelView>("WheelView");
    types.add<WheelSpinButton>("WheelSpinButton");
    types.add<MiniGameController>("MiniGameController");
    types.add<TreasureHunt>("TreasureHunt");
    types.add<CharacterMotor>("CharacterMotor");
    types.add<FPSController>("FPSController");
    types.add<FPSInputController>("FPSInputController");
    types.add<HuntingBot>("HuntingBot");
    types.add<FPSTouchController>("FPSTouchController");
    // Has to come before Gun, which names it as its base.
    types.add<bulletRayHit>("bulletRayHit");
    // The only weapon entry with a base; the other classes around it are registered on their own.
    types.add<Gun, bulletRayHit>("Gun");
    types.add<GunHanddle>("GunHanddle");
    types.add<CameraLookSc>("CameraLookSc");
    types.add<ShellDrop>("ShellDrop");
    types.add<SmoothFollow>("SmoothFollow");
    types.add<MapCanvasController>("MapCanvasController");
    // InnerMap, MapArrow and MarkerGroup have no include of their own name either, unlike
    // MapMarker below them.
    types.add<InnerMap>("InnerMap");
    types.add<MapArrow>("MapArrow");
    types.add<MarkerGroup>("MarkerGroup");
    types.add<MapMarker>("MapMarker");
    types.add<ScoreManager>("ScoreManager");
    types.add<fpsDisplay>("fpsDisplay");
    types.add<AutoType>("AutoType");
    types.add<EffectsManager>("EffectsManager");
    types.add<SliderMenu>("SliderMenu");
    types.add<ShiningItem>("ShiningItem");
    types.add<FPSShaderColorGradient>("FPSShaderColorGradient");
    types.add<HitFeedback>("HitFeedback");
    types.add<LockIndicator>("LockIndicator");
    // SimpleController and FreeCamera likewise arrive through a header that carries another name.
    types.add<SimpleController>("SimpleController");
    types.add<FreeCamera>("FreeCamera");
}

}  // namespace wildscope
