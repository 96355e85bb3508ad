// The first scene: asks once for advertising consent on two pictured screens (box not ticked,
// box ticked), shows the splash picture, shows the top-left big banner and after 6 s of game time
// moves on to the scene at build position 1. Pictures come from the packaged data folder, named by
// the stored game identifier. Consent given in an earlier run ("ConsentAd" not 0) skips the
// consent screens.
// Depends on PackagedFiles, TolvaraAds and the stored settings. Limits: when the unticked consent
// picture cannot be shown, the player is not asked this run: the splash follows and consent stays
// unrecorded, so the screens come back at the next start.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Sequence.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class AdsConsentFirstController : public ws::Component {
public:
    /// Seconds of game time the splash shows before the main menu.
    static constexpr double kSplashSeconds = 6.0;
    /// Not used by any operation.
    static inline int firstcount = 0;

    ws::Ref<ws::SceneObject> consentad_untickpanel;  ///< consent screen, box not ticked (with an Image)
    ws::Ref<ws::SceneObject> consenttad_tickpanel;   ///< consent screen, box ticked (with an Image)
    ws::Ref<ws::SceneObject> UserSplash;             ///< splash screen (with an Image)
    std::string imagePath1;  ///< path of the last load for the unticked screen
    std::string imagePath2;  ///< path of the last load for the splash or the ticked screen (shared)

    void onStart() override;

    void UserSplashScreen();
    void Consent1Load();
    void Consent2Load();
    void On_tickbutton();
    void On_Untickbutton();
    void On_consentokbutton();
    void On_withdraw();
    void On_consentokMainbutton();

    /// Big banner, 6 s of game time, then build position 1.
    ws::Sequence WaitForMainMenu();
    ws::Sequence UserSplashScreen_Image();
    ws::Sequence loadConsent1_Image();
    ws::Sequence loadConsent2_Image();

    static void reflect(ws::TypeBuilder<AdsConsentFirstController>& t);
};

}  // namespace wildscope
