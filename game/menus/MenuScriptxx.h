// A general menu controller for menu panels: a star-rating dialog that leads good ratings to the
// store, a more-apps panel whose icons appear a moment after it opens, a watch-video pop-up, the
// loading panel before another scene, and a button that flips any panel.
// Depends on the scene's objects and an audio source for the menu sounds; the two store page URLs
// are configuration. Limits: no operation reads the is* flags; they are kept for the scene.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class MenuScriptxx : public ws::Component {
public:
    /// Carried for the scene editor; true from the start of the process.
    static inline bool PPolicy = true;

    ws::Ref<ws::SceneObject> WatchVideo;
    ws::Ref<ws::SceneObject> loadingpanel;
    ws::Ref<ws::SceneObject> MoreAppsPanel;
    ws::Ref<ws::SceneObject> RateUsPanel;
    ws::Ref<ws::AudioSource> Gamesounds;
    std::vector<ws::Ref<ws::SceneObject>> EmptyStars;   ///< one per star, in order
    std::vector<ws::Ref<ws::SceneObject>> FilledStars;  ///< one per star, in order
    ws::Ref<ws::SceneObject> submitButton;
    ws::Ref<ws::SceneObject> ThanksText;
    ws::Ref<ws::SceneObject> Adicon;                    ///< the menu's advertisement icon
    std::vector<ws::Ref<ws::SceneObject>> adiconsmoreapps;
    bool isExit = false;
    bool isPrivacyPolicy = false;
    bool isLevelSelection = false;
    bool isSettingsPanel = false;
    // Carried for the scene editor; no operation uses them.
    ws::Ref<ws::SceneObject> settingsPanel;
    ws::Ref<ws::SceneObject> exitPanel;
    ws::Ref<ws::SceneObject> privacyPolicyPanel;
    ws::Ref<ws::SceneObject> MusicButton;
    /// Store page of the developer's other games, and the one the rating dialog opens.
    std::string moreAppsUrl;
    std::string rateUrl;

    void onStart() override;

    void MoreApps();
    void icon();
    void OnCancel();
    void OnMoreAppsPanel();
    void RateUs();
    /// `i` = stars chosen - 1 (0..4): four or five stars lead to the submit button, fewer thank.
    void ActivateStars(int i);
    void OnSubmit();
    void OnReset();
    void PrivacyPolicy();
    /// Shows the loading panel, silences the menu and loads "vehicleSelection".
    void Play();
    /// Loads build position 1.
    void OnSpinWheel();
    void YesExit();
    void shop();
    void No();
    /// Flips the shown state of `menu` (its own flag).
    void EnableMenu(ws::SceneObject* menu);

    static void reflect(ws::TypeBuilder<MenuScriptxx>& t);
};

}  // namespace wildscope
