/*
 * Animates a shine band on the image of its own object. onEnable() looks the image up and starts
 * Shine(), which has no exit of its own: it sets the band's width, carries it from Min to Max,
 * pauses and begins again.
 */
#include "game/extras/ShiningItem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace wildscope {

float ShiningItem::positionAt(float t) const {
    // A zero or negative sweep time jumps straight to the end instead of dividing by it.
    const float f = shiningTime > 0 ? std::clamp(t / shiningTime, 0.0f, 1.0f) : 1.0f;
    // With Min -1, Max 1 and shiningTime 2, t = 0.5 gives f = 0.25 and a position of -0.5.
    return Min + (Max - Min) * f;
}

void ShiningItem::onEnable() {
    sr = ws::Ref<ws::Image>(object().getComponent<ws::Image>());
    if (!sr) {
        ws::Log::error("ShiningItem on '" + object().path() + "' has no image to shine on");
        return;
    }
    startSequence(Shine());
}

ws::Sequence ShiningItem::Shine() {
    for (;;) {
        if (ws::Image* img = sr.getOrNull()) img->setFloat(ws::kShineWidth, width);
        float t = 0;
        while (t <= shiningTime) {
            // Time is added before the position is set, so the last pass goes beyond shiningTime
            // and the clamp in positionAt() puts the band exactly on Max.
            t += ws::Time::deltaTime();
            if (ws::Image* img = sr.getOrNull()) img->setFloat(ws::kShinePosition, positionAt(t));
            co_await ws::nextFrame();
        }
        // With a negative shiningTime the sweep makes no pass, and this wait alone keeps the
        // endless loop yielding.
        co_await ws::waitSeconds(0.1);
        if (ws::Image* img = sr.getOrNull()) img->setFloat(ws::kShineWidth, 0);
    }
}

void ShiningItem::reflect(ws::TypeBuilder<ShiningItem>& t) {
    t.field("shiningTime", &ShiningItem::shiningTime)
        .field("width", &ShiningItem::width)
        .field("Max", &ShiningItem::Max)
        .field("Min", &ShiningItem::Min)
        .field("isShining", &ShiningItem::isShining);
}

}  // namespace wildscope
