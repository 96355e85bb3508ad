// Files packaged with the app in its read-only data folder (content/data): the consent and splash
// pictures and the enciphered privacy text, each named by the stored game identifier followed by
// a fixed name ("wildscopeUserSplash.jpg"). Builds their paths, and loads a picture through the
// web loader into a scene object's image (the steps every picture loader of the consent screens
// shares).
// Depends on the stored settings ("GameId"), ws::WebRequest, ws::Images and the asset database.
// Limits: a game identifier that is not a plain file-name prefix (letters, digits, ".", "_", "-")
// is refused and logged, so a stored value cannot lead outside the data folder.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/Sprite.h"

namespace wildscope {

/// What a picture load ended with.
struct PictureLoad {
    bool ok = false;            ///< the picture was fetched and decoded
    int width = 0, height = 0;  ///< its size in pixels (replacing the 512 x 512 placeholder)
    ws::Ref<ws::Sprite> sprite; ///< the sprite made for the target's image (empty without one)
};

class PackagedFiles {
public:
    /// The Android layout: the data folder is a URL, pictures get no "file:///" prefix and texts go
    /// through the web loader too. False on the desktop.
    static inline bool androidPaths = false;

    /// The data folder: the content folder's "data".
    static std::string dataFolder();
    /// The stored "GameId" when it is a safe file-name prefix, otherwise empty (and an error line).
    static std::string gameId();
    /// dataFolder() + "/" + gameId() + fixedName.
    static std::string path(std::string_view fixedName);
    /// What the web loader is given for a picture path: "file:///" + path, or the path on Android.
    static std::string pictureUrl(const std::string& path);
    /// Reads a whole text file; false with `error` set when it cannot be read.
    static bool readText(const std::string& path, std::string& text, std::string& error);

    /// Fetches `url`, decodes the picture and, when `target` has an Image, enables it and gives it
    /// a sprite of the picture. A fetch or decode error logs "filenotfound" followed by the
    /// loader's error text and leaves the target as it was.
    static ws::Sequence loadPicture(std::string url, ws::Ref<ws::SceneObject> target, PictureLoad& out);
};

}  // namespace wildscope
