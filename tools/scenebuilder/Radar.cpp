/*
 * Describes the radar canvas and the kill effect as object trees of component types and field
 * values. buildRadar() nests a map area with its marker group inside a panel at the top right
 * corner and sets the arrow beside the map area, while withRadarMarker() adds the sprite and size
 * that an animal shows there. Each subtree is completed before it is attached, because child()
 * copies it.
 */
#include "tools/scenebuilder/Radar.h"

namespace scenegen {
namespace {

constexpr int kUiLayer = 5;
constexpr float kRadarSide = 180;

// Both anchors are the same point and the pivot is the centre, so `pos` is the offset of the
// rectangle's centre from that point and `size` is its full size.
ws::Data rect(ws::Vec2 anchor, ws::Vec2 pos, ws::Vec2 size) {
    return rec({{"anchorMin", anchor}, {"anchorMax", anchor}, {"pivot", ws::Vec2{0.5f, 0.5f}}, {"anchoredPosition", pos}, {"sizeDelta", size}});
}

ws::Data tint(ws::Color c, const char* sprite = nullptr) {
    if (sprite) return rec({{"color", c}, {"raycastTarget", false}, {"sprite", sprite}});
    return rec({{"color", c}, {"raycastTarget", false}});
}

}  // namespace

Obj buildRadar(const char* player) {
    Obj canvas("RadarCanvas");
    canvas.layer(kUiLayer).comp("RectTransform").comp("Canvas", rec({{"sortingOrder", 1}}));
    canvas.comp("ScoreManager").comp("fpsDisplay");
    Obj radar("Radar");
    // The offset runs from the corner to the panel's centre: x is -90 - 20 = -110 and y is -90 -
    // 110 = -200. That leaves 20 units at the right edge and 18 below the button, which ends at
    // 92.
    radar.layer(kUiLayer)
        // Below the pause button (72 high, 20 from the top) with a gap.
        .comp("RectTransform", rect({1, 1}, {-kRadarSide / 2 - 20, -kRadarSide / 2 - 110}, {kRadarSide, kRadarSide}))
        .comp("Image", tint(ws::Color{0.05f, 0.12f, 0.08f, 0.75f}))
        .comp("CircleMask")
        .comp("MapCanvasController", rec({{"playerTransform", player}, {"radarDistance", 120}, {"maxRadarDistance", 120}, {"rotateMap", true}}));
    Obj inner("InnerMap");
    inner.layer(kUiLayer).comp("RectTransform", rect({0.5f, 0.5f}, {0, 0}, {kRadarSide - 8, kRadarSide - 8})).comp("InnerMap");
    inner.child(Obj("MarkerGroup").layer(kUiLayer).comp("RectTransform", rect({0.5f, 0.5f}, {0, 0}, {kRadarSide - 8, kRadarSide - 8})).comp("MarkerGroup"));
    radar.child(inner);
    radar.child(Obj("MapArrow").layer(kUiLayer)
                    .comp("RectTransform", rect({0.5f, 0.5f}, {0, 0}, {14, 14}))
                    .comp("Image", tint(ws::Color::white(), "radar_arrow"))
                    .comp("MapArrow"));
    canvas.child(radar);
    return canvas;
}

Obj buildEffects() {
    // Effect 0: gold sparks over a kill, with the coin chime.
    Obj fx("EffectsManager");
    fx.comp("AudioSource", rec({{"playOnAwake", false}, {"spatialBlend", 0}}));
    fx.comp("EffectsManager", rec({{"effects", {"EffectsManager/KillSparks"}}, {"effectClips", {"coin"}}}));
    fx.child(Obj("KillSparks").comp("ParticleSystem",
        rec({{"duration", 0.6f}, {"loop", false}, {"playOnAwake", false}, {"startLifetime", 0.9f}, {"startSpeed", 4}, {"startSize", 0.35f},
             {"endSize", 0.05f}, {"startColor", ws::Color{1, 0.86f, 0.35f, 1}}, {"endColor", ws::Color{1, 0.6f, 0.1f, 0}},
             {"emissionRate", 0}, {"burstCount", 40}, {"gravity", ws::Vec3{0, -3, 0}}, {"shapeAngle", 60}, {"maxParticles", 40},
             {"additive", true}})));
    return fx;
}

// Changes the object passed in and returns it for chaining. Call it once, before the animal goes
// to child(); a second call would append a second marker.
Obj& withRadarMarker(Obj& animal, bool hunted) {
    return animal.comp("MapMarker", rec({{"markerSprite", hunted ? "radar_target" : "radar_animal"}, {"markerSize", hunted ? 11 : 8}}));
}

}  // namespace scenegen
