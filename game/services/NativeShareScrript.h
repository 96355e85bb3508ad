// The share button: hands a text about the game (title and store link) to the platform's sharing,
// at the end of the frame; presses while a share is under way are ignored.
// Depends on ws::Platform and AGameUtils (the default texts). Limits: a failed share is logged and
// the button works again.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Sequence.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class NativeShareScrript : public ws::Component {
public:
    /// True from the start of a share until it has been handed to the platform.
    bool isProcessing = false;
    /// First part of the shared text (default: the share-title setting).
    std::string shareText;
    /// Second part: "Download the game on play store at ", a line break, two spaces and the store link.
    std::string gameLink;

    NativeShareScrript();

    /// Starts a share unless one is under way.
    void shareImage();
    ws::Sequence ShareScreenshot();

    static void reflect(ws::TypeBuilder<NativeShareScrript>& t);
};

}  // namespace wildscope
