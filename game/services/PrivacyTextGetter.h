// On request, loads the deciphered privacy text into a static field and the splash picture into
// a given object's image. Nothing else reads the text.
// Depends on Privacy_PolicyUIText::decipher and PackagedFiles. Limits: as Privacy_PolicyUIText, a
// damaged text file is logged and leaves privacy_Content as it was; the splash still loads.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/Sprite.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class PrivacyTextGetter : public ws::Component {
public:
    /// The deciphered privacy text (empty until a load succeeds).
    static inline std::string privacy_Content;

    std::string filePath;   ///< path of the text file
    std::string imagePath;  ///< path (URL on the desktop) of the splash picture
    ws::Ref<ws::SceneObject> G_loadingsplash;  ///< receives the splash picture (with an Image)
    ws::Ref<ws::Sprite> tempaddsprite;         ///< the sprite last made from the splash picture

    /// Loads the text into privacy_Content and the splash picture into G_loadingsplash.
    void onloadprivacycontent();
    void privacytext_Path();
    ws::Sequence privacytext_Path1();
    ws::Sequence loadsplash_Image();

    static void reflect(ws::TypeBuilder<PrivacyTextGetter>& t);
};

}  // namespace wildscope
