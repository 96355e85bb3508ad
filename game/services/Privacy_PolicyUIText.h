// Fills text elements with the privacy policy. The text is packaged enciphered
// (<GameId>UserContent.txt) and deciphered with the passphrase setting; it is loaded at most once
// per run into a cache shared by every instance, and later instances outside the first scene show
// the cache. In the first scene nothing is loaded once consent has been recorded.
// Depends on PackagedFiles, ws::StringCipher and AGameUtils (the passphrase). Limits: a missing,
// damaged or wrongly enciphered file is logged as an error and the texts keep what they showed:
// only deciphered text is ever cached or shown.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/Graphic.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class Privacy_PolicyUIText : public ws::Component {
public:
    /// The deciphered privacy text, shared by every instance for the whole run.
    static inline std::string result;
    /// Set once a load has been started in this run.
    static inline bool check = false;

    /// Each element receives the whole privacy text.
    std::vector<ws::Ref<ws::Text>> privacyUI;
    /// Path of the text file (set by onloadprivacycontent).
    std::string filePath;

    void onStart() override;
    /// Loads and deciphers the text, then shows it.
    void onloadprivacycontent();
    /// Sets every element of privacyUI, in order, to the cached text.
    void loadtext_to_ui();
    /// Logs "PrivacyEnd".
    void PrivacyEnd();
    /// Does nothing.
    void OnPrivacyClick() {}
    /// Desktop: reads the file directly, deciphers it and shows it.
    void privacytext_Path();
    /// Android: the same through the web loader, over several frames.
    ws::Sequence privacytext_Path1();

    /// Deciphers `raw` with the passphrase; false (and an error line naming `path`) when it cannot.
    static bool decipher(const std::string& raw, const std::string& path, std::string& out);

    static void reflect(ws::TypeBuilder<Privacy_PolicyUIText>& t);
};

}  // namespace wildscope
