/*
 * Loads the enciphered policy, deciphers it into a static cache and copies that into the text
 * elements. onStart chooses between loading, showing the cache and doing nothing, going by the
 * active scene, the shared check flag and the stored consent. Both platform loaders pass what they
 * read to decipher and then call loadtext_to_ui, and a failure at any step ends the chain there.
 */
#include "game/services/Privacy_PolicyUIText.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/core/StringCipher.h"
#include "engine/scene/World.h"
#include "engine/services/WebRequest.h"
#include "game/core/StoredKeys.h"
#include "game/services/AGameUtils.h"
#include "game/services/PackagedFiles.h"

namespace wildscope {

bool Privacy_PolicyUIText::decipher(const std::string& raw, const std::string& path, std::string& out) {
    // Must come first: the passphrase given to decrypt is read from AGameUtils.
    AGameUtils::ensureLoaded();
    ws::CipherResult r = ws::StringCipher::decrypt(raw, AGameUtils::Cipher_Passwords);
    if (!r) {
        ws::Log::error("privacy text " + path + ": " + ws::StringCipher::errorText(r.error));
        return false;
    }
    // Written only after success, so callers keep their old text on failure.
    out = std::move(r.text);
    return true;
}

void Privacy_PolicyUIText::onStart() {
    if (ws::SceneManager::activeSceneBuildIndex() == 0) {
        if (check) return;
        // Leaves check false: with consent stored as 1, scene 0 loads nothing and the first
        // instance in a later scene still does the load.
        if (ws::Settings::getInt(keys::ConsentAd, 0) != 0) return;
        check = true;
        onloadprivacycontent();
        return;
    }
    if (check) {
        loadtext_to_ui();
        return;
    }
    // Set before the load starts, so an instance starting while the Android request is pending
    // does not send a second one.
    check = true;
    onloadprivacycontent();
}

// Does not look at check, so a direct call loads the file again.
void Privacy_PolicyUIText::onloadprivacycontent() {
    filePath = PackagedFiles::path("UserContent.txt");
    if (PackagedFiles::androidPaths) startSequence(privacytext_Path1());
    else privacytext_Path();
}

void Privacy_PolicyUIText::privacytext_Path() {
    std::string raw, error;
    if (!PackagedFiles::readText(filePath, raw, error)) {
        ws::Log::error("privacy text: " + error);
        return;
    }
    // The cache only ever takes deciphered text, so a damaged file never shows its cipher text.
    if (!decipher(raw, filePath, result)) return;
    loadtext_to_ui();
}

ws::Sequence Privacy_PolicyUIText::privacytext_Path1() {
    auto req = ws::WebRequest::get(filePath);
    while (!req->isDone()) co_await ws::nextFrame();
    if (req->failed()) {
        ws::Log::error("filenotfound");
        co_return;
    }
    if (!decipher(req->data(), filePath, result)) co_return;
    loadtext_to_ui();
}

void Privacy_PolicyUIText::loadtext_to_ui() {
    for (auto& text : privacyUI) text->text = result;
}

void Privacy_PolicyUIText::PrivacyEnd() { ws::Log::info("PrivacyEnd"); }

void Privacy_PolicyUIText::reflect(ws::TypeBuilder<Privacy_PolicyUIText>& t) {
    t.field("privacyUI", &Privacy_PolicyUIText::privacyUI)
        .field("filePath", &Privacy_PolicyUIText::filePath)
        .method("onloadprivacycontent", &Privacy_PolicyUIText::onloadprivacycontent)
        .method("loadtext_to_ui", &Privacy_PolicyUIText::loadtext_to_ui)
        .method("PrivacyEnd", &Privacy_PolicyUIText::PrivacyEnd)
        .method("OnPrivacyClick", &Privacy_PolicyUIText::OnPrivacyClick)
        .method("privacytext_Path", &Privacy_PolicyUIText::privacytext_Path)
        .method("privacytext_Path1", &Privacy_PolicyUIText::privacytext_Path1);
}

}  // namespace wildscope
