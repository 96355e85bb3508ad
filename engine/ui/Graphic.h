// Drawn user-interface elements: the Graphic base (colour, raycast target), Text and Image.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace ws {

template <class T> class TypeBuilder;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    /// Takes pointer hits (and blocks what lies below).
    bool raycastTarget = true;

    RectTransform* rect() const;
    static void reflect(TypeBuilder<Graphic>& t);
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// A text with the <size=N>, <color=...> and <b> markup when richText is on.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool bold = false;

    /// By name "SetText", so scene events can write a label.
    void setText(std::string s) { text = std::move(s); }
    static void reflect(TypeBuilder<Text>& t);
};

enum class ImageType { Simple, Sliced, Tiled, Filled };

/// Float properties of an image's material that the overlay reads: a bright slanted band as wide
/// as kShineWidth (share of the image's width; 0 or absent: none) centred at kShinePosition
/// (0: the left edge, 1: the right edge), cut to the image's rectangle.
inline constexpr const char* kShineWidth = "_Width";
inline constexpr const char* kShinePosition = "_TimeController";
enum class ImageFillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    ImageFillMethod fillMethod = ImageFillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    /// The image's material floats (kShineWidth, kShinePosition); absent ones read 0.
    void setFloat(const std::string& name, float v) { m_floats[name] = v; }
    float getFloat(std::string_view name) const {
        if (m_floats.empty()) return 0.0f;  // most images have none, and the draw list asks every frame
        auto it = m_floats.find(name);
        return it == m_floats.end() ? 0.0f : it->second;
    }

    float fillAmount() const { return m_fillAmount; }
    /// Kept within 0..1.
    void setFillAmount(float f) { m_fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }

    static void reflect(TypeBuilder<Image>& t);

private:
    float m_fillAmount = 1;
    std::map<std::string, float, std::less<>> m_floats;
};

}  // namespace ws
