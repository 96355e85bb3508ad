// The main-menu controller: the main panel and its buttons, the exit confirmation, the privacy
// sub-panel, new game / continue / reset, the switch to the level-selection panel, and the
// asynchronous load of the gameplay scene behind a loading bar that fills at a fixed rate.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/Graphic.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class MainMenuScript : public ws::Component {
public:
    /// The live controller of the menu scene.
    static inline ws::Ref<MainMenuScript> instance;
    /// Player-rig choice stored under "Selection"; nothing changes it.
    static inline int index = 0;

    ws::Ref<ws::Text> loadingText;
    ws::Ref<ws::SceneObject> loadingBar;
    ws::Ref<ws::SceneObject> loading;  ///< may be empty: the loading screen is then not shown
    ws::Ref<ws::SceneObject> ExitPanel;
    ws::Ref<ws::SceneObject> MainMenuPanel;
    ws::Ref<ws::SceneObject> LevelSelection;
    ws::Ref<ws::SceneObject> cam1;
    ws::Ref<ws::SceneObject> cam2;
    ws::Ref<ws::SceneObject> PrivacySubPanel;
    ws::Ref<ws::SceneObject> Playbtn;
    ws::Ref<ws::SceneObject> RateBtn;
    ws::Ref<ws::SceneObject> Morebtn;
    ws::Ref<ws::SceneObject> ExitBtn;
    ws::Ref<ws::SceneObject> PrivacyBtn;
    /// Store page of the game and of the developer's other games (build configuration).
    std::string storeUrl;
    std::string moreGamesUrl;

    void onCreate() override;

    void OnPlayButtonClicked();
    void OnRateButtonClicked();
    void OnMoreButtonClicked();
    void OnExit();
    void OnClickYes();
    void OnClickNo();
    void OnClickPrivacy();
    void OnClickCross();
    void OnClickContinue();
    void OnClickNewGame();
    void OnReset();
    void LoadTheScene();
    void startScene();
    void OnBackToMain();
    void OnOkay();
    void ChangePlayer();
    void ClickLeft();
    void ClickRight();
    void SelectBtton();
    void Back();
    /// Called by the level selection's start: shows the loading screen and loads "Game_Play".
    void OnOK();

    /// Waits 0.1 s, then loads build position 5 (nothing in the game starts it).
    ws::Sequence GamePlay_Scene();
    /// The loading bar's sequence started by OnOK.
    ws::Sequence LoadingSequence();

    static void reflect(ws::TypeBuilder<MainMenuScript>& t);

private:
    void click();
    void showLoading();
};

}  // namespace wildscope
