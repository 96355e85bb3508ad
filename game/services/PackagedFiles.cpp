/*
 * Builds paths to packaged files from the stored game identifier and loads their contents. The
 * identifier is checked each time a path is built. A picture load runs over several frames: fetch,
 * decode, then a new sprite registered with the asset database and given to the target's image.
 */
#include "game/services/PackagedFiles.h"

#include <fstream>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/services/ImageDecoder.h"
#include "engine/services/WebRequest.h"
#include "engine/ui/Graphic.h"
#include "game/core/StoredKeys.h"

namespace wildscope {

std::string PackagedFiles::dataFolder() { return ws::Engine::current().contentDir() + "/data"; }

std::string PackagedFiles::gameId() {
    std::string id = ws::Settings::getString(keys::GameId, "");
    // Dots are allowed singly, so ".." needs its own test: "a.b" passes, "a..b" and "a/b" are
    // refused. An empty identifier passes and leaves just the fixed name.
    bool plain = id.find("..") == std::string::npos;
    for (char c : id)
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-');
    if (!plain) {
        ws::Log::error("GameId '" + id + "' is not a plain file-name prefix; the packaged files are read without it");
        return {};
    }
    return id;
}

std::string PackagedFiles::path(std::string_view fixedName) { return dataFolder() + "/" + gameId() + std::string(fixedName); }

std::string PackagedFiles::pictureUrl(const std::string& path) { return androidPaths ? path : "file:///" + path; }

bool PackagedFiles::readText(const std::string& path, std::string& text, std::string& error) {
    auto req = ws::WebRequest::get(path);
    if (req->failed()) {
        error = req->error();
        return false;
    }
    text = req->data();
    return true;
}

// The url and target are held by value across the waits, but out is a reference: the caller must
// keep its PictureLoad alive until the sequence ends, as the callers here do by awaiting it.
ws::Sequence PackagedFiles::loadPicture(std::string url, ws::Ref<ws::SceneObject> target, PictureLoad& out) {
    out = {};
    auto req = ws::WebRequest::get(url);
    while (!req->isDone()) co_await ws::nextFrame();
    if (req->failed()) {
        ws::Log::error("filenotfound" + req->error());
        co_return;
    }
    ws::DecodedImage picture;
    std::string error;
    if (!ws::Images::decoder().decode(req->data(), picture, error)) {
        ws::Log::error("filenotfound" + error);
        co_return;
    }
    out.ok = true;
    out.width = picture.width;
    out.height = picture.height;

    auto* image = target->getComponent<ws::Image>();
    // The load still counts as ok here, with the size filled in and the sprite left empty.
    if (!image) co_return;
    image->setEnabled(true);
    // A new sprite per load, so an image still showing an earlier load keeps its own.
    static int serial = 0;  // not game state: only keeps names unique
    auto sprite = std::make_unique<ws::Sprite>();
    sprite->file = req->localPath();
    // Ownership of the sprite moves to the asset database; out and the image only refer to it. Two
    // loads of one url get names ending in, say, "#1" and "#2".
    auto* asset = ws::Engine::current().assets().add(typeid(ws::Sprite), "packaged/" + url + "#" + std::to_string(++serial), std::move(sprite));
    out.sprite = static_cast<ws::Sprite*>(asset);
    image->sprite = out.sprite;
}

}  // namespace wildscope
