// Static application settings (product and package names, mail version, the privacy text's
// passphrase, support address, publisher name, store-link prefixes, share texts) and the three
// platform operations built on them: the game's store page, the publisher's listing and the
// feedback mail (a mailto: link with the four values, percent-encoded).
// The settings come from the content folder the first time any operation or ensureLoaded() runs:
// config/cipher.json ("privacyPassphrase") and config/app.json; PACKAGE_NAME is what the platform
// reports. Depends on ws::Platform and the engine's content folder. Limits: main thread only.
#pragma once

#include <string>

namespace wildscope {

class AGameUtils {
public:
    static inline std::string PRODUCT_NAME;      ///< empty
    static inline std::string PACKAGE_NAME;      ///< the platform's application identifier, or empty
    static inline std::string EMAIL_VERSION = "1.0";
    static inline std::string Cipher_Passwords;  ///< passphrase of the enciphered privacy text (a setting)
    static inline std::string EMAIL_ID;          ///< support mail address (a setting)
    static inline std::string MORE_APPS_DN;      ///< publisher's name in the store (a setting)
    static inline std::string INAPP_ID;          ///< not read
    static inline std::string FLURRY_ID;         ///< not read
    static inline std::string RATE_US_PREFIX;    ///< store details-page link, before PACKAGE_NAME (a setting)
    static inline std::string MORE_APPS_PREFIX;  ///< store publisher search, before MORE_APPS_DN (a setting)
    static inline std::string SHARE_TITLE;       ///< first part of the shared text (a setting)
    static inline std::string GAME_STORE_LINK;   ///< the game's store link in the shared text (a setting)

    /// Reads the settings once (from the current engine's content folder); later calls do nothing.
    static void ensureLoaded();
    /// Reads the settings from `contentDir`/config now; missing files and keys are logged.
    static void loadSettings(const std::string& contentDir);
    /// True once settings were read.
    static bool loaded() { return s_loaded; }

    /// Opens the game's store page: RATE_US_PREFIX + PACKAGE_NAME.
    static void rateUsLink();
    /// Opens the publisher's listing: MORE_APPS_PREFIX + MORE_APPS_DN.
    static void moreAppsLink();
    /// Opens a feedback mail to EMAIL_ID carrying PRODUCT_NAME, PACKAGE_NAME and EMAIL_VERSION.
    static void SendFeedbackMail();
    /// Do nothing: analytics go through CustomAnalytics.
    static void initAnalytics() {}
    static void LogAnalyticEvent(const std::string& /*eventMessage*/) {}

private:
    friend class GameStateList;
    static inline bool s_loaded = false;
};

}  // namespace wildscope
