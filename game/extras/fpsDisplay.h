// Frame-time display for debugging: a smoothed frame time along the bottom of the screen. Off
// unless the stored setting asks for it; F3 toggles it while playing and stores the choice.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/core/StoredKeys.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class fpsDisplay : public ws::Component {
public:
    /// Stored-settings key of the display (0 off, 1 on).
    static constexpr const char* kSettingKey = keys::ShowFrameTime;

    float deltaTime = 0;

    /// "{0:0.0} ms ({1:0.} fps)" of a smoothed frame time in seconds.
    static std::string format(float deltaTime);
    /// Font size and band height for a screen `height` pixels high.
    static int fontSizeFor(int height) { return height * 2 / 20; }
    static int bandFor(int height) { return height * 2 / 100; }

    void onFrame() override;
    void onDrawGui() override;
    static void reflect(ws::TypeBuilder<fpsDisplay>& t);

private:
    bool m_shown = false;
    bool m_read = false;
};

}  // namespace wildscope
