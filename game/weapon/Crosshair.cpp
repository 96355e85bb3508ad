/*
 * Works out the rectangle that centres a sprite on the screen and draws it there; with no sprite
 * set, nothing is drawn.
 */
#include "game/weapon/Crosshair.h"

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Sprite.h"

namespace wildscope {

void Crosshair::drawCentred(const ws::Sprite& img) {
    const ws::Vec2 size = ws::Gui::textureSize(img);
    const ws::Vec2 screen = ws::Input::screenSize();
    // A 64-pixel-wide image on a 1920-pixel-wide screen starts at x = 928.
    ws::Gui::drawTexture(ws::Vec4{(screen.x - size.x) / 2, (screen.y - size.y) / 2, size.x, size.y}, img, ws::Color{1, 1, 1, 0.8f});
}

void Crosshair::onDrawGui() {
    if (CrosshairImg) drawCentred(*CrosshairImg);
}

void Crosshair::reflect(ws::TypeBuilder<Crosshair>& t) { t.field("CrosshairImg", &Crosshair::CrosshairImg); }

}  // namespace wildscope
