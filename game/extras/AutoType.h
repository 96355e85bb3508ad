// Type-writer text: each time it is enabled the label empties and then fills letter by letter.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/Graphic.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class AutoType : public ws::Component {
public:
    float letterPause = 0.2f;
    float StartTime = 0.5f;
    ws::Ref<ws::Text> guiText;
    std::string message1;
    std::string message;
    /// Types on real time: for texts shown while the game is frozen (the mission briefing).
    bool realTime = false;

    void onEnable() override;
    static void reflect(ws::TypeBuilder<AutoType>& t);

private:
    ws::Sequence TypeText();
};

}  // namespace wildscope
