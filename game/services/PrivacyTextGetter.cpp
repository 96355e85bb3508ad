/*
 * Loads two packaged files on request: the enciphered text goes into a static string and the
 * splash picture onto a scene object. onloadprivacycontent sets both paths first, because the
 * loaders take them from the fields. The text loader depends on the platform, and a failure logged
 * there does not hold back the picture.
 */
#include "game/services/PrivacyTextGetter.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/services/WebRequest.h"
#include "game/services/PackagedFiles.h"
#include "game/services/Privacy_PolicyUIText.h"

namespace wildscope {

void PrivacyTextGetter::onloadprivacycontent() {
    filePath = PackagedFiles::path("UserContent.txt");
    imagePath = PackagedFiles::path("UserSplash.jpg");
    if (PackagedFiles::androidPaths) {
        startSequence(privacytext_Path1());
    } else {
        privacytext_Path();
        // Converted only in the desktop branch; on Android the packaged path goes to the picture
        // loader as it is.
        imagePath = PackagedFiles::pictureUrl(imagePath);
    }
    startSequence(loadsplash_Image());
}

void PrivacyTextGetter::privacytext_Path() {
    std::string raw, error;
    if (!PackagedFiles::readText(filePath, raw, error)) {
        ws::Log::error("privacy text: " + error);
        return;
    }
    // The result is not checked: decipher leaves privacy_Content untouched when it fails.
    Privacy_PolicyUIText::decipher(raw, filePath, privacy_Content);
}

ws::Sequence PrivacyTextGetter::privacytext_Path1() {
    auto req = ws::WebRequest::get(filePath);
    while (!req->isDone()) co_await ws::nextFrame();
    if (req->failed()) {
        ws::Log::error("filenotfound");
        co_return;
    }
    Privacy_PolicyUIText::decipher(req->data(), filePath, privacy_Content);
}

ws::Sequence PrivacyTextGetter::loadsplash_Image() {
    PictureLoad load;
    co_await PackagedFiles::loadPicture(imagePath, G_loadingsplash, load);
    // A load that made no sprite keeps the previous one.
    if (load.sprite) tempaddsprite = load.sprite;
}

void PrivacyTextGetter::reflect(ws::TypeBuilder<PrivacyTextGetter>& t) {
    t.field("filePath", &PrivacyTextGetter::filePath)
        .field("imagePath", &PrivacyTextGetter::imagePath)
        .field("G_loadingsplash", &PrivacyTextGetter::G_loadingsplash)
        .field("tempaddsprite", &PrivacyTextGetter::tempaddsprite)
        .method("onloadprivacycontent", &PrivacyTextGetter::onloadprivacycontent)
        .method("privacytext_Path", &PrivacyTextGetter::privacytext_Path)
        .method("privacytext_Path1", &PrivacyTextGetter::privacytext_Path1)
        .method("loadsplash_Image", &PrivacyTextGetter::loadsplash_Image);
}

}  // namespace wildscope
