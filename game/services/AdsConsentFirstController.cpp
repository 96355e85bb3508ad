/*
 * Runs the first scene along one of two routes, chosen by the stored ConsentAd value. With consent
 * on record, onStart loads the splash picture and starts WaitForMainMenu, which requests the
 * banner, waits and changes scene. Otherwise the splash and both consent pictures load in separate
 * sequences, and that wait begins only from On_consentokbutton or when the unticked panel's
 * picture fails. The tick handlers swap the two panels without storing anything; consent is
 * written only by the OK and withdraw handlers.
 */
#include "game/services/AdsConsentFirstController.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/scene/World.h"
#include "game/core/StoredKeys.h"
#include "game/services/PackagedFiles.h"
#include "game/services/TolvaraAds.h"

namespace wildscope {

namespace {
constexpr int kNextScene = 1;
}  // namespace

void AdsConsentFirstController::onStart() {
    // Any non-zero value counts as consent, and a missing key reads as 0, so a fresh install takes
    // the consent route below.
    if (ws::Settings::getInt(keys::ConsentAd, 0) != 0) {
        consentad_untickpanel->setActive(false);
        UserSplashScreen();
        startSequence(WaitForMainMenu());
        return;
    }
    UserSplashScreen();
    Consent1Load();
    Consent2Load();
}

void AdsConsentFirstController::UserSplashScreen() {
    imagePath2 = PackagedFiles::pictureUrl(PackagedFiles::path("UserSplash.jpg"));
    startSequence(UserSplashScreen_Image());
}

void AdsConsentFirstController::Consent1Load() {
    // The splash object is hidden while its own picture is still being fetched; the load fills the
    // hidden object, which On_consentokbutton shows later.
    UserSplash->setActive(false);
    imagePath1 = PackagedFiles::pictureUrl(PackagedFiles::path("ConsentS1.jpg"));
    startSequence(loadConsent1_Image());
}

void AdsConsentFirstController::Consent2Load() {
    imagePath2 = PackagedFiles::pictureUrl(PackagedFiles::path("ConsentS2.jpg"));
    startSequence(loadConsent2_Image());
}

ws::Sequence AdsConsentFirstController::UserSplashScreen_Image() {
    // The path is taken now: Consent2Load overwrites imagePath2 right after this load starts.
    PictureLoad load;
    co_await PackagedFiles::loadPicture(imagePath2, UserSplash, load);
}

ws::Sequence AdsConsentFirstController::loadConsent1_Image() {
    PictureLoad load;
    co_await PackagedFiles::loadPicture(imagePath1, consentad_untickpanel, load);
    // Consent can be recorded while the picture is still loading. Without this second look at the
    // setting, the finished load would bring the panel back over the splash.
    if (ws::Settings::getInt(keys::ConsentAd, 0) != 0) co_return;
    // Checking ok alone is not enough: a picture that decodes for a target without an Image gives
    // ok true and an empty sprite, and nothing would be visible.
    if (load.ok && load.sprite) {
        consentad_untickpanel->setActive(true);
        co_return;
    }
    // Without its picture the consent screen cannot be shown, and waiting for it would keep the
    // player on a blank screen for good: go on without consent and ask again next time.
    ws::Log::error("the consent screen could not be shown; going on without consent");
    // Consent1Load hid the splash, so it has to be shown again before the wait, or the six seconds
    // would pass without it.
    UserSplash->setActive(true);
    startSequence(WaitForMainMenu());
}

ws::Sequence AdsConsentFirstController::loadConsent2_Image() {
    PictureLoad load;
    // Only fills the panel; On_tickbutton is what shows it. The result is not examined, as
    // loadPicture logs a failure itself.
    co_await PackagedFiles::loadPicture(imagePath2, consenttad_tickpanel, load);
}

ws::Sequence AdsConsentFirstController::WaitForMainMenu() {
    // A banner that throws must not end the sequence here, because the scene change below is the
    // only way out of this scene.
    try {
        TolvaraAds::Instance()->ShowBigBannerTopLeft();
    } catch (const std::exception&) {
        ws::Log::warning("Pre Splash Screen Fail ShowBigBannerTopLeft");
    }
    co_await ws::waitSeconds(kSplashSeconds);
    ws::SceneManager::loadScene(kNextScene);
}

void AdsConsentFirstController::On_tickbutton() {
    consenttad_tickpanel->setActive(true);
    consentad_untickpanel->setActive(false);
}

void AdsConsentFirstController::On_Untickbutton() {
    consenttad_tickpanel->setActive(false);
    consentad_untickpanel->setActive(true);
}

void AdsConsentFirstController::On_consentokbutton() {
    UserSplash->setActive(true);
    consentad_untickpanel->setActive(false);
    consenttad_tickpanel->setActive(false);
    ws::Settings::setInt(keys::ConsentAd, 1);
    startSequence(WaitForMainMenu());
}

// Changes the stored value only; the consent screens return the next time onStart reads it.
void AdsConsentFirstController::On_withdraw() { ws::Settings::setInt(keys::ConsentAd, 0); }
void AdsConsentFirstController::On_consentokMainbutton() { ws::Settings::setInt(keys::ConsentAd, 1); }

void AdsConsentFirstController::reflect(ws::TypeBuilder<AdsConsentFirstController>& t) {
    t.field("consentad_untickpanel", &AdsConsentFirstController::consentad_untickpanel)
        .field("consenttad_tickpanel", &AdsConsentFirstController::consenttad_tickpanel)
        .field("UserSplash", &AdsConsentFirstController::UserSplash)
        .field("imagePath1", &AdsConsentFirstController::imagePath1)
        .field("imagePath2", &AdsConsentFirstController::imagePath2)
        .method("UserSplashScreen", &AdsConsentFirstController::UserSplashScreen)
        .method("Consent1Load", &AdsConsentFirstController::Consent1Load)
        .method("Consent2Load", &AdsConsentFirstController::Consent2Load)
        .method("On_tickbutton", &AdsConsentFirstController::On_tickbutton)
        .method("On_Untickbutton", &AdsConsentFirstController::On_Untickbutton)
        .method("On_consentokbutton", &AdsConsentFirstController::On_consentokbutton)
        .method("On_withdraw", &AdsConsentFirstController::On_withdraw)
        .method("On_consentokMainbutton", &AdsConsentFirstController::On_consentokMainbutton)
        .method("WaitForMainMenu", &AdsConsentFirstController::WaitForMainMenu)
        .method("UserSplashScreen_Image", &AdsConsentFirstController::UserSplashScreen_Image)
        .method("loadConsent1_Image", &AdsConsentFirstController::loadConsent1_Image)
        .method("loadConsent2_Image", &AdsConsentFirstController::loadConsent2_Image);
}

}  // namespace wildscope
