/*
 * Turns immediate-mode calls into draw commands for the UI module. The public calls fill in a
 * sprite file or a text, and the shared push() adds rectangle, colour and the immediate flag
 * before handing the command over.
 */
#include "engine/ui/Gui.h"

#include <fstream>
#include <map>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiModule.h"

namespace ws {

namespace {

// Flips the rectangle from top-left to bottom-left origin: on a screen 720 pixels high, y 10 with
// height 30 becomes 720 - 10 - 30 = 680, its lower edge.
void push(UiDrawCommand& c, const Vec4& r, Color color) {
    if (!Engine::hasCurrent()) return;
    auto* ui = Engine::current().module<UiModule>();
    if (!ui) return;
    // The draw list counts from the bottom left, like the canvases.
    c.rect = Rect{r.x, Input::screenSize().y - r.y - r.w, r.z, r.w};
    c.color = color;
    c.immediate = true;
    ui->addImmediate(c);
}

void push(const Vec4& r, Color color, const std::string& file) {
    UiDrawCommand c;
    c.spriteFile = file;
    push(c, r, color);
}

}  // namespace

void Gui::drawTexture(const Vec4& rect, const Sprite& sprite, Color color) { push(rect, color, sprite.file); }

void Gui::drawRect(const Vec4& rect, Color color) { push(rect, color, {}); }

void Gui::label(const Vec4& rect, std::string text, const GuiStyle& style) {
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Text;
    c.text = std::move(text);
    c.fontSize = float(style.fontSize);
    c.alignment = style.alignment;
    c.richText = false;
    push(c, rect, style.textColor);
}

// Reads each file at most once; a failed read is remembered as (0, 0) as well.
Vec2 Gui::textureSize(const Sprite& sprite) {
    static std::map<std::string, Vec2> known;
    if (auto it = known.find(sprite.file); it != known.end()) return it->second;
    Vec2 size{};
    std::ifstream in(sprite.file, std::ios::binary);
    unsigned char h[24] = {};
    // A PNG starts with an 8-byte signature, then the IHDR chunk's length and type, which puts
    // width at byte 16 and height at 20, both big-endian.
    if (in.read(reinterpret_cast<char*>(h), sizeof h) && h[1] == 'P' && h[2] == 'N' && h[3] == 'G') {
        auto be32 = [&](int at) { return (unsigned(h[at]) << 24) | (unsigned(h[at + 1]) << 16) | (unsigned(h[at + 2]) << 8) | unsigned(h[at + 3]); };
        size = {float(be32(16)), float(be32(20))};
    }
    known[sprite.file] = size;
    return size;
}

}  // namespace ws
