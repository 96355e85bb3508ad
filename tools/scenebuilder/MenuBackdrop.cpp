/*
 * Builds the scenery behind the menu panels as scene data, and works out a camera circle high
 * enough to clear the ground. Tree feet and flight height both come from huntingGroundHeight, so
 * they follow the terrain when its heights change. The two public functions do not call each
 * other, but both work around x 0, z 0, so moving one centre means moving the other.
 */
#include "tools/scenebuilder/MenuBackdrop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioServer.h"
#include "engine/math/MathUtil.h"
#include "tools/scenebuilder/Landscape.h"
#include "tools/scenebuilder/SceneDoc.h"

namespace scenegen {

namespace {

// Trees stand less than 90 from the middle, so the circle passes at least 15 outside the wood.
constexpr float kOrbitRadius = 105;
// Clearance over the highest ground under the circle, so no hill cuts through the view.
constexpr float kClearance = 14;
constexpr int kTrees = 90;

ws::Vec3 centre() { return {0, huntingGroundHeight(0, 0), 0}; }

// Numbers that come out the same on every machine.
class Mix {
public:
    explicit Mix(uint32_t seed) : m_s(seed) {}
    float unit() {
        // The state wraps at 32 bits by design. Dropping the low 8 bits leaves 24, which a float
        // holds exactly, so the result reaches 0 but stays below 1.
        m_s = m_s * 1664525u + 1013904223u;
        return float(m_s >> 8) / 16777216.0f;
    }

private:
    uint32_t m_s;
};

}  // namespace

ws::Data menuFlyover() {
    const ws::Vec3 c = centre();
    float highest = c.y;
    // 72 steps of 5 degrees close the circle, with about 9 units between samples; a narrower peak
    // can slip between them.
    for (int k = 0; k < 72; ++k) {
        const float a = float(k) * 5 * ws::math::kDeg2Rad;
        highest = std::max(highest, huntingGroundHeight(std::sin(a) * kOrbitRadius, std::cos(a) * kOrbitRadius));
    }
    // Height is relative to the centre: ground 7.4 above it gives 7.4 + 14 = 21.4, rounded to 21.
    return rec({{"Centre", c},
                {"Radius", kOrbitRadius},
                {"Height", std::round(highest - c.y + kClearance)},
                {"DegreesPerSecond", 1.5f},
                {"Angle", 200}});
}

std::vector<ws::Data> buildMenuBackdrop() {
    std::vector<ws::Data> out;
    out.push_back(Obj("RenderSettings")
                      .comp("RenderSettings", rec({{"fog", true},
                                                   {"fogMode", 3},
                                                   {"fogDensity", 0.006f},
                                                   {"fogColor", ws::Color::rgb8(198, 164, 89)},
                                                   {"skybox", "env_sky_forest"},
                                                   {"ambientLight", ws::Color{0.42f, 0.44f, 0.46f, 1}}}))
                      .data());
    out.push_back(Obj("Sun")
                      .rot({40, -35, 0})
                      .comp("Light", rec({{"type", 1}, {"color", ws::Color{1, 0.95f, 0.86f, 1}}, {"intensity", 1.1f}}))
                      .data());
    // Coarser than in the hunt: it is only seen from afar, behind the panels.
    Obj ground = huntingGround(false);
    ground.comp("TerrainRenderer", rec({{"step", 4}, {"materials", {"env_forest_terrain"}}}));
    out.push_back(ground.data());

    Obj wood("Wood");
    Mix mix(4242);
    for (int i = 0; i < kTrees; ++i) {
        // Each tree draws angle, distance, scale and turn in that order; one more draw would shift
        // all that follow.
        const float a = mix.unit() * 360 * ws::math::kDeg2Rad, r = 20 + mix.unit() * 70;
        const float x = std::sin(a) * r, z = std::cos(a) * r, s = 0.8f + mix.unit() * 0.5f;
        // The test for 5 comes first, so tree 15 is a broadleaf although 3 divides it too.
        const char* mesh = i % 5 == 0 ? "env_broadleaf" : (i % 3 == 0 ? "env_pine_tall" : "env_pine");
        wood.child(Obj("Tree_" + std::to_string(i))
                       .pos({x, huntingGroundHeight(x, z) - 0.2f, z})
                       .rot({0, mix.unit() * 360, 0})
                       .scale({s, s, s})
                       .comp("MeshRenderer", rec({{"mesh", mesh}, {"materials", {"env_forest_trees"}}})));
    }
    out.push_back(wood.data());
    out.push_back(Obj("MenuMusic")
                      .comp("AudioSource", rec({{"clip", "menu_music"},
                                                {"loop", true},
                                                {"volume", 0.4f},
                                                {"spatialBlend", 0},
                                                {"bus", int(ws::AudioBus::Music)}}))
                      .data());
    return out;
}

}  // namespace scenegen
