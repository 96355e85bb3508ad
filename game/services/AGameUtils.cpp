/*
 * Fills the static application settings from two JSON files in the content folder and uses them
 * for store links and a feedback mail. Each of those operations first calls ensureLoaded, which
 * runs loadSettings unless it has already run. The two files are independent: if one cannot be
 * read, the settings of the other still load.
 */
#include "game/services/AGameUtils.h"

#include <fstream>
#include <sstream>

#include "engine/core/Data.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/services/Platform.h"

namespace wildscope {
namespace {

// On failure this logs the reason and leaves `out` untouched. Valid JSON whose top level is not an
// object, such as an array, is refused too.
bool readConfig(const std::string& path, ws::Data& out) {
    std::ifstream in(path);
    if (!in) {
        ws::Log::error("AGameUtils: cannot read " + path);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    ws::DataParseResult r = ws::parseJson(ss.str());
    if (!r.ok || !r.data.isObject()) {
        ws::Log::error("AGameUtils: " + path + ":" + std::to_string(r.line) + ":" + std::to_string(r.column) + ": " +
                       (r.ok ? std::string("not an object") : r.error));
        return false;
    }
    out = std::move(r.data);
    return true;
}

}  // namespace

void AGameUtils::loadSettings(const std::string& contentDir) {
    // Set before the files are read, so ensureLoaded does not retry after a failed read; a direct
    // call to loadSettings reads them again.
    s_loaded = true;
    PACKAGE_NAME = ws::Platform::applicationIdentifier();
    ws::Data cipher;
    if (readConfig(contentDir + "/config/cipher.json", cipher)) {
        Cipher_Passwords = cipher.getString("privacyPassphrase");
        if (Cipher_Passwords.empty()) ws::Log::error("AGameUtils: no privacyPassphrase in " + contentDir + "/config/cipher.json");
    }
    ws::Data app;
    if (readConfig(contentDir + "/config/app.json", app)) {
        // The present value is passed as the default, so a key missing from app.json keeps what
        // was set before.
        EMAIL_ID = app.getString("supportEmail", EMAIL_ID);
        MORE_APPS_DN = app.getString("publisherName", MORE_APPS_DN);
        RATE_US_PREFIX = app.getString("rateUsLinkPrefix", RATE_US_PREFIX);
        MORE_APPS_PREFIX = app.getString("moreAppsLinkPrefix", MORE_APPS_PREFIX);
        SHARE_TITLE = app.getString("shareTitle", SHARE_TITLE);
        GAME_STORE_LINK = app.getString("gameStoreLink", GAME_STORE_LINK);
    }
}

void AGameUtils::ensureLoaded() {
    if (s_loaded) return;
    // s_loaded stays false here, so a call made once an engine exists still loads the settings.
    if (!ws::Engine::hasCurrent()) {
        ws::Log::error("AGameUtils: no engine, so no content folder to read the settings from");
        return;
    }
    loadSettings(ws::Engine::current().contentDir());
}

void AGameUtils::rateUsLink() {
    ensureLoaded();
    // The identifier and the publisher name are query values: escaped so they stay one value.
    ws::Platform::openUrl(RATE_US_PREFIX + ws::Platform::urlEncode(PACKAGE_NAME));
}

void AGameUtils::moreAppsLink() {
    ensureLoaded();
    ws::Platform::openUrl(MORE_APPS_PREFIX + ws::Platform::urlEncode(MORE_APPS_DN));
}

void AGameUtils::SendFeedbackMail() {
    ensureLoaded();
    // While PRODUCT_NAME is empty, the subject is plain "Feedback", with no leading space.
    std::string subject = PRODUCT_NAME.empty() ? std::string("Feedback") : PRODUCT_NAME + " feedback";
    std::string body = "Product: " + PRODUCT_NAME + "\nPackage: " + PACKAGE_NAME + "\nVersion: " + EMAIL_VERSION + "\n\n";
    ws::Platform::composeMail(EMAIL_ID, subject, body);
}

}  // namespace wildscope
