#include "game/extras/fpsDisplay.h"

#include <cstdio>

#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/Gui.h"

namespace wildscope {

std::string fpsDisplay::format(float dt) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", double(dt) * 1000.0, dt > 0 ? 1.0 / double(dt) : 0.0);
    return buf;
}

void fpsDisplay::onFrame() {
    if (!m_read) {
        m_shown = ws::Settings::getInt(kSettingKey, 0) != 0;
        m_read = true;
    }
    if (ws::Input::getKeyDown("f3")) {
        m_shown = !m_shown;
        // Remembered, so the next hunt opens the way this one was left.
        ws::Settings::setInt(kSettingKey, m_shown ? 1 : 0);
    }
    deltaTime += (ws::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
}

void fpsDisplay::onDrawGui() {
    if (!m_shown) return;
    const ws::Vec2 s = ws::Input::screenSize();
    const int w = int(s.x), h = int(s.y);
    // Along the bottom edge: the top-left corner is the score's and the top band the HUD bar's.
    const int font = fontSizeFor(h), band = bandFor(h);
    ws::GuiStyle style{font, ws::Color::white(), ws::TextAnchor::LowerCenter};
    ws::Gui::label(ws::Vec4{0, float(h - band - font), float(w), float(font)}, format(deltaTime), style);
}

void fpsDisplay::reflect(ws::TypeBuilder<fpsDisplay>& t) { t.field("deltaTime", &fpsDisplay::deltaTime); }

}  // namespace wildscope
