/*
 * Generates the hunting ground's scene objects: terrain, pond, spawn points, scattered trees and
 * rocks, a camp, weather, sounds, the environment controller, player rigs, target templates and
 * wildlife. Heights come from one cached height map made with the same settings that are written
 * into the Terrain component, so objects sit on the ground the scene describes. The build runs in
 * a fixed order, because the pond decides where targets may stand and the targets decide where
 * dressing may go. Scattering draws from one seeded sequence, and pieces record their names in
 * groups that are handed to the controller near the end.
 */
#include "tools/scenebuilder/Landscape.h"

#include "tools/scenebuilder/Animals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/audio/AudioServer.h"
#include "engine/math/MathUtil.h"
#include "engine/terrain/HeightMap.h"
#include "tools/scenebuilder/LevelTables.h"
#include "tools/scenebuilder/PlayerRig.h"
#include "tools/scenebuilder/Radar.h"

namespace scenegen {

namespace {

// The terrain: several hundred metres of hills around a flatter hunting ground in the middle.
constexpr float kTerrainSize = 600;
constexpr float kTerrainHeight = 70;
// Puts the terrain's centre at the world origin: x and z run from -300 to 300, which is what the
// distance checks against {0, 0} and the border test in buildLandscape rely on.
const ws::Vec3 kTerrainCorner{-kTerrainSize / 2, 0, -kTerrainSize / 2};

// The single source of the terrain's shape. groundMap generates heights from it and huntingGround
// copies it into the scene field by field, so a setting added here must be added there too, or
// objects would be placed on a different ground from the one described in the scene.
ws::HeightMapGenSettings terrainSettings() {
    ws::HeightMapGenSettings g;
    g.seed = 11;
    // Keep the two resolutions equal: huntingGround writes only resolutionX, as the one
    // "resolution" field.
    g.resolutionX = g.resolutionZ = 257;
    g.size = {kTerrainSize, kTerrainHeight, kTerrainSize};
    g.octaves = 5;
    g.featureSize = 170;
    g.persistence = 0.5f;
    g.lacunarity = 2.0f;
    g.baseHeight = 0.08f;
    g.hillHeight = 0.85f;
    g.playAreaCentre = {0.5f, 0.5f};
    g.playAreaRadius = 0.2f;
    g.playAreaFalloff = 0.14f;
    g.playAreaHeight = 0.2f;
    g.playAreaRoughness = 0.18f;
    return g;
}

/// A repeatable sequence of numbers (own mixer: the same file on every machine).
class Rng {
public:
    // The state is the seed plus a fixed step for each draw, and next() scrambles it in the
    // SplitMix64 manner. Unsigned 64-bit overflow wraps by definition, so the same seed gives the
    // same integers everywhere, unlike the standard library's distributions, whose results may
    // differ between implementations.
    explicit Rng(uint64_t seed) : m_s(seed) {}
    uint64_t next() {
        uint64_t z = (m_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. A draw
    // halfway up gives 0.5, so range(45, 150) returns 97.5. Rounding the fraction to float can
    // give exactly 1, so hi itself is possible.
    float range(float lo, float hi) { return lo + (hi - lo) * float(double(next() >> 11) / double(1ull << 53)); }
    // Returns 0 to n - 1. n must be positive: zero would divide by zero.
    int pick(int n) { return int(next() % uint64_t(n)); }

private:
    uint64_t m_s;
};

}  // namespace

// Stores the generator's settings, not the heights, in the scene. It adds only the Terrain
// component; buildLandscape puts the collider and renderer on the returned object itself.
Obj huntingGround(bool walkable) {
    const ws::HeightMapGenSettings g = terrainSettings();
    Obj terrain("Terrain");
    terrain.tag("Terrain").layer(kTerrainLayer).pos(kTerrainCorner);
    ws::Data fields = rec({{"seed", int(g.seed)},
                           {"resolution", g.resolutionX},
                           {"size", g.size},
                           {"octaves", g.octaves},
                           {"featureSize", g.featureSize},
                           {"persistence", g.persistence},
                           {"lacunarity", g.lacunarity},
                           {"baseHeight", g.baseHeight},
                           {"hillHeight", g.hillHeight},
                           {"playAreaCentre", g.playAreaCentre},
                           {"playAreaRadius", g.playAreaRadius},
                           {"playAreaFalloff", g.playAreaFalloff},
                           {"playAreaHeight", g.playAreaHeight},
                           {"playAreaRoughness", g.playAreaRoughness}});
    // The field is written only when it is false, so a walkable terrain carries no "walkable"
    // entry at all.
    if (!walkable) fields.set("walkable", V(false).d);
    terrain.comp("Terrain", fields);
    return terrain;
}

namespace {
// The map is generated on the first call and kept for the rest of the run. World and
// huntingGroundHeight both read this one copy, so heights asked for elsewhere agree with those
// used here.
const ws::HeightMap& groundMap() {
    static const ws::HeightMap map = ws::HeightMap::generate(terrainSettings(), kTerrainCorner);
    return map;
}
}  // namespace

float huntingGroundHeight(float x, float z) { return groundMap().worldHeight(x, z); }

namespace {

// Height and slope queries on the shared map. In at(), sink is how far below the surface the point
// lies, used to bury the base of a piece so that uneven ground does not show a gap under it.
struct World {
    const ws::HeightMap& map = groundMap();
    float ground(float x, float z) const { return map.worldHeight(x, z); }
    ws::Vec3 at(float x, float z, float sink = 0) const { return {x, ground(x, z) - sink, z}; }
    float slope(float x, float z) const {
        ws::Vec2 uv = map.toNormalized({x, 0, z});
        return map.steepness(uv.x, uv.y);
    }
    /// Sunk by what the slope lifts a flat piece of `radius` metres at its low edge.
    ws::Vec3 flatAt(float x, float z, float radius) const {
        // The slope is in degrees, hence the conversion before tan. On a 20 degree slope a piece
        // of radius 3 goes down 0.02 + 0.364 * 3, about 1.11 m.
        return at(x, z, 0.02f + std::tan(slope(x, z) * ws::math::kDeg2Rad) * radius);
    }
};

// Where the hunt happens: the player on the south side of the flat ground, looking north.
const ws::Vec2 kPlayerSpot{0, -70};
const ws::Vec2 kPondCentreGuess{-70, -10};

std::string idx(const char* base, int i) { return std::string(base) + "_" + std::to_string(i); }

ws::Data renderer(const char* mesh, const char* material) {
    return rec({{"mesh", mesh}, {"materials", {material}}});
}

/// A dressing piece: a mesh renderer in a group, its name recorded for the environment controller.
struct Group {
    // The Game_Controller key under which the collected names are written at the end of
    // buildLandscape.
    const char* field;
    std::vector<std::string> names;
};

// Recording the name here keeps the group's list in step with the objects made. A piece built
// without this helper has to be added to its group by hand, as "Terrain" is.
Obj piece(Group& g, const std::string& name, const char* mesh, const char* material, ws::Vec3 pos, float yaw, ws::Vec3 scale) {
    g.names.push_back(name);
    Obj o(name);
    o.pos(pos).rot({0, yaw, 0}).scale(scale).comp("MeshRenderer", renderer(mesh, material));
    return o;
}

// Ground distance: in these Vec2 values y holds the world z, so height plays no part.
float dist(ws::Vec2 a, ws::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

std::vector<Obj> buildLandscape() {
    World w;
    // Every scatter loop shares this one sequence, including its rejected tries. Adding, removing
    // or reordering a draw therefore moves whatever is placed after it, while the same code gives
    // the same layout on each run.
    Rng rng(20240611);
    std::vector<Obj> roots;

    // The saved look is the forest; the environment controller switches it at load.
    roots.push_back(Obj("RenderSettings").comp("RenderSettings", rec({{"fog", true}, {"fogMode", 3}, {"fogDensity", 0.008f},
                                                                     {"fogColor", ws::Color::rgb8(198, 164, 89)},
                                                                     {"skybox", "env_sky_forest"},
                                                                     {"ambientLight", ws::Color{0.42f, 0.44f, 0.46f, 1}}})));
    roots.push_back(Obj("Sun").rot({48, -35, 0}).comp("Light", rec({{"type", 1}, {"color", ws::Color{1, 0.95f, 0.86f, 1}}, {"intensity", 1.1f}})));

    Obj terrain = huntingGround(true);
    terrain.comp("TerrainCollider");
    terrain.comp("TerrainRenderer", rec({{"step", 2}, {"materials", {"env_forest_terrain"}}}));
    roots.push_back(terrain);

    // The terrain is not made by piece(), so its group starts out already holding the object's
    // name.
    Group cliffs{"CliffMesh", {}}, dirt{"DirtEdgeMesh", {}}, brush{"GroundBrushMesh", {}}, trees{"TreeMesh", {}}, walls{"WallMesh", {}},
        pipes{"PipeMesh", {}}, terrainGroup{"TerrainMesh", {"Terrain"}}, facades{"TexFasedMesh", {}};

    // ---- the pond: the deepest bowl near the guess, filled halfway to its rim
    ws::Vec2 pond = kPondCentreGuess;
    // bestDepth starts far below any real depth so that the first candidate is accepted, which
    // gives pond and pondLevel values from the search.
    float pondRadius = 22, pondLevel = 0, bestDepth = -1e9f;
    for (float x = -130; x <= -30; x += 5)
        for (float z = -60; z <= 60; z += 5) {
            // The rim is the lowest of 16 samples on a circle of pondRadius, since water would
            // spill at the lowest side. A high bank on one side therefore does not make a spot
            // count as deep.
            float h = w.ground(x, z), rim = 1e9f;
            for (int k = 0; k < 16; ++k) {
                float a = float(k) * 2 * ws::math::kPi / 16;
                rim = std::min(rim, w.ground(x + pondRadius * std::cos(a), z + pondRadius * std::sin(a)));
            }
            if (rim - h > bestDepth) {
                bestDepth = rim - h;
                pond = {x, z};
                // With the bowl's centre at 10 and its lowest rim at 14, the water stands at 10 +
                // 0.55 * 4 = 12.2. Target points are later checked against this level.
                pondLevel = h + 0.55f * (rim - h);
            }
        }
    Obj water("water");
    water.child(Obj("Pond").pos({pond.x, pondLevel, pond.y}).scale({pondRadius * 1.15f, 1, pondRadius * 1.15f})
                    .comp("MeshRenderer", renderer("env_pond", "env_water")));
    roots.push_back(water);

    // ---- spawn points
    const ws::Vec3 playerPos = w.at(kPlayerSpot.x, kPlayerSpot.y);
    Obj playerRoot("Player_Root");
    // The first spot is also where the player rig stands. Both arrays are sized by kPlayerPoints:
    // if that grows, entries not filled in become zero, which means a spawn at the world origin
    // facing yaw 0.
    const ws::Vec2 playerSpots[kPlayerPoints] = {kPlayerSpot, {-45, -62}, {45, -64}, {0, -95}};
    const float playerYaw[kPlayerPoints] = {0, 18, -18, 0};
    for (int i = 0; i < kPlayerPoints; ++i)
        playerRoot.child(Obj(idx("PlayerSpawn", i)).pos(w.at(playerSpots[i].x, playerSpots[i].y)).rot({0, playerYaw[i], 0}));
    roots.push_back(playerRoot);

    std::vector<ws::Vec2> targetSpots;
    Obj targetsRoot("Targets_Root");
    // Draws candidates until enough are accepted. The limit on tries ends the loop even if the
    // terrain offers too few places, in which case fewer than kTargetPoints are written.
    for (int tries = 0; int(targetSpots.size()) < kTargetPoints && tries < 20000; ++tries) {
        // The angle is measured from north (+z), so sine gives x and cosine gives z. A distance of
        // 100 at 30 degrees lands at x = 50, z = -70 + 86.6 = 16.6.
        float d = rng.range(45, 150), a = rng.range(-48, 48) * ws::math::kDeg2Rad;
        ws::Vec2 p{kPlayerSpot.x + d * std::sin(a), kPlayerSpot.y + d * std::cos(a)};
        // A target needs ground at least a little over 0.6 m above the water, more than 26 m from
        // the pond's centre, and a slope under 22 degrees; the next line also keeps it over 12 m
        // from each point already accepted.
        bool ok = w.ground(p.x, p.y) > pondLevel + 0.6f && dist(p, pond) > pondRadius + 4 && w.slope(p.x, p.y) < 22;
        for (const ws::Vec2& q : targetSpots) ok = ok && dist(p, q) > 12;
        if (!ok) continue;
        // The name uses the count before push_back, so accepted points are numbered from 0 without
        // gaps, however many tries fail in between.
        targetsRoot.child(Obj(idx("TargetPoint", int(targetSpots.size()))).pos(w.at(p.x, p.y)).rot({0, rng.range(0, 360), 0}));
        targetSpots.push_back(p);
    }
    roots.push_back(targetsRoot);

    // ---- dressing
    auto clearOfPlay = [&](ws::Vec2 p, float margin) {
        // The margin widens each clearance by the same amount. Trees pass 2, so they stay at least
        // 16 m from the player, 7 m from each target point and more than 26 m from the pond's
        // centre. This needs targetSpots complete, so dressing must come after the targets.
        if (dist(p, kPlayerSpot) < 14 + margin) return false;
        for (const ws::Vec2& t : targetSpots)
            if (dist(p, t) < 5 + margin) return false;
        return dist(p, pond) > pondRadius + 2 + margin && std::abs(p.x) < kTerrainSize / 2 - 4 && std::abs(p.y) < kTerrainSize / 2 - 4;
    };
    // A wedge 30 degrees either side of north, reaching 170 m from the player. The point (50, 30)
    // is 50 east and 100 north of him, 26.6 degrees off and 112 m away, so it counts. Trees are
    // thinned here to keep the view open.
    auto inFieldOfFire = [&](ws::Vec2 p) {
        float dx = p.x - kPlayerSpot.x, dz = p.y - kPlayerSpot.y;
        float d = std::hypot(dx, dz);
        return d < 170 && dz > 0 && std::abs(std::atan2(dx, dz)) < 30 * ws::math::kDeg2Rad;
    };

    Obj treeRoot("Trees");
    int treeCount = 0;
    for (int tries = 0; treeCount < 420 && tries < 60000; ++tries) {
        // Braced initialisers are evaluated left to right, so x is always drawn before z; the same
        // two draws as function arguments would have no fixed order.
        ws::Vec2 p{rng.range(-285, 285), rng.range(-285, 285)};
        if (!clearOfPlay(p, 2)) continue;
        // A scattered wood inside the hunting ground, a dense one around it.
        bool inside = dist(p, {0, 0}) < 140;
        // Inside 140 m of the centre about 6 in 100 candidates survive in the field of fire and 60
        // in 100 elsewhere. Outside it && skips the draw, so those candidates use up one number
        // fewer.
        if (inside && rng.range(0, 1) > (inFieldOfFire(p) ? 0.06f : 0.6f)) continue;
        if (w.slope(p.x, p.y) > 32) continue;
        // One in five is a broadleaf. A third of the rest are tall pines, which gives roughly 20,
        // 27 and 53 percent; the second pick is drawn only when the first is not 0.
        const char* mesh = rng.pick(5) == 0 ? "env_broadleaf" : (rng.pick(3) == 0 ? "env_pine_tall" : "env_pine");
        float s = rng.range(0.8f, 1.35f);
        treeRoot.child(piece(trees, idx("Tree", treeCount++), mesh, "env_forest_trees", w.at(p.x, p.y, 0.2f), rng.range(0, 360), {s, s, s}));
    }
    roots.push_back(treeRoot);

    Obj rockRoot("Rocks");
    int rocks = 0, cliffCount = 0;
    for (int tries = 0; rocks < 70 && tries < 20000; ++tries) {
        ws::Vec2 p{rng.range(-280, 280), rng.range(-280, 280)};
        if (!clearOfPlay(p, 1)) continue;
        float s = rng.range(0.6f, 2.2f);
        // Draws in a fixed order (height, then yaw): argument order differs between compilers.
        float sy = s * rng.range(0.7f, 1.2f);
        float yaw = rng.range(0, 360);
        // The sink grows with the scale so that large rocks are bedded in proportion: 0.3 m at
        // scale 1, 0.6 m at scale 2. Rocks and cliffs share one group, so the controller gets both
        // under "CliffMesh".
        rockRoot.child(piece(cliffs, idx("Rock", rocks++), "env_rock", "env_forest_cliff", w.at(p.x, p.y, 0.3f * s), yaw, {s, sy, s}));
    }
    // Cliffs stand on the steeper hills around the ground.
    for (int tries = 0; cliffCount < 26 && tries < 40000; ++tries) {
        ws::Vec2 p{rng.range(-270, 270), rng.range(-270, 270)};
        // The cheap distance test comes first. Cliffs need a slope of at least 14 degrees and go
        // 1.2 m deep per unit of scale, as their wide base would otherwise stand clear of the
        // hillside on the low side.
        if (dist(p, {0, 0}) < 120 || !clearOfPlay(p, 4) || w.slope(p.x, p.y) < 14) continue;
        float s = rng.range(1.0f, 2.4f);
        float sy = s * rng.range(0.8f, 1.4f);
        float yaw = rng.range(0, 360);
        rockRoot.child(piece(cliffs, idx("Cliff", cliffCount++), "env_cliff", "env_forest_cliff", w.at(p.x, p.y, 1.2f * s), yaw, {s, sy, s}));
    }
    roots.push_back(rockRoot);

    Obj brushRoot("Brush");
    int bushes = 0;
    for (int tries = 0; bushes < 160 && tries < 20000; ++tries) {
        ws::Vec2 p{rng.range(-200, 200), rng.range(-200, 200)};
        if (!clearOfPlay(p, 0)) continue;
        float s = rng.range(0.7f, 1.6f);
        brushRoot.child(piece(brush, idx("Bush", bushes++), "env_bush", "env_forest_ground_brush", w.at(p.x, p.y, 0.1f), rng.range(0, 360), {s, s, s}));
    }
    roots.push_back(brushRoot);

    // Dirt round the pond's edge and along the track to the cabin.
    Obj dirtRoot("DirtEdges");
    int patches = 0;
    for (int k = 0; k < 22; ++k) {
        // Equal steps of about 16.4 degrees close the ring; only the radius, size and yaw vary.
        float a = float(k) / 22 * 2 * ws::math::kPi;
        float r = pondRadius * rng.range(1.05f, 1.3f);
        ws::Vec2 p{pond.x + r * std::cos(a), pond.y + r * std::sin(a)};
        float s = rng.range(2.5f, 4.5f);
        float sz = s * rng.range(0.6f, 1.0f);
        float yaw = rng.range(0, 360);
        // Patches are flat, so flatAt gets the larger scale s as the radius to sink by. Their
        // height scale stays 1.
        dirtRoot.child(piece(dirt, idx("Dirt", patches++), "env_dirt_patch", "env_forest_dirt_edge", w.flatAt(p.x, p.y, s), yaw, {s, 1, sz}));
    }
    const ws::Vec2 cabin{-24, -78};
    // A trodden yard in front of the cabin door.
    for (int k = 0; k < 6; ++k) {
        // Around the cabin at (-24, -78) this gives x from -26 to -18 and z from -75 to -70.
        // Numbering carries on from the pond's patches so that names in the group stay distinct.
        ws::Vec2 p{cabin.x + 2 + rng.range(-4, 4), cabin.y + 5 + rng.range(-2, 3)};
        float s = rng.range(1.2f, 2.0f);
        dirtRoot.child(piece(dirt, idx("Dirt", patches++), "env_dirt_patch", "env_forest_dirt_edge", w.flatAt(p.x, p.y, s), rng.range(0, 360),
                             {s, 1, s * 0.7f}));
    }
    roots.push_back(dirtRoot);

    // A hunting cabin with a fence, and a watchtower over the ground.
    Obj camp("HuntingCamp");
    const float cabinYaw = 25;
    // Facade and roof share one position and yaw so that they meet. They are separate pieces
    // because they use different materials and belong to different groups.
    camp.child(piece(facades, "CabinFacade", "env_cabin_facade", "env_forest_tex_fased", w.at(cabin.x, cabin.y, 0.3f), cabinYaw, {1, 1, 1}));
    camp.child(piece(walls, "CabinRoof", "env_cabin_roof", "env_forest_wall_roof", w.at(cabin.x, cabin.y, 0.3f), cabinYaw, {1, 1, 1}));
    const ws::Vec2 tower{26, -84};
    camp.child(piece(facades, "TowerFrame", "env_tower_frame", "env_forest_tex_fased", w.at(tower.x, tower.y, 0.2f), -20, {1, 1, 1}));
    camp.child(piece(walls, "TowerRoof", "env_tower_roof", "env_forest_wall_roof", w.at(tower.x, tower.y, 0.2f), 25, {1, 1, 1}));
    // The wind wheel on the tower's mast turns a few degrees every frame.
    camp.child(piece(walls, "TowerWindWheel", "env_wind_wheel", "env_forest_wall_roof", w.at(tower.x, tower.y, 0.2f) + ws::Vec3{0, 9.2f, 0}, 25,
                     {1, 1, 1})
                   .comp("AS_rotation", rec({{"Speed", ws::Vec3{0, 0, 2}}})));
    for (int k = 0; k < 5; ++k) {
        ws::Vec2 p{cabin.x - 9 + float(k) * 6.3f, cabin.y - 9};
        camp.child(piece(pipes, idx("Fence", k), "env_fence", "env_forest_pipe", w.at(p.x, p.y, 0.05f), 0, {1, 1, 1}));
    }
    for (int k = 0; k < 3; ++k) {
        ws::Vec2 p{cabin.x - 12.2f, cabin.y - 6 + float(k) * 6.3f};
        // The side row is turned 90 degrees and numbered from 5, after the five pieces of the back
        // row, so no name repeats in "PipeMesh".
        camp.child(piece(pipes, idx("Fence", 5 + k), "env_fence", "env_forest_pipe", w.at(p.x, p.y, 0.05f), 90, {1, 1, 1}));
    }
    roots.push_back(camp);
    roots.push_back(campGuard(w.at(cabin.x + 3, cabin.y + 4, 0)));

    // Reaching the camp yard is a checkpoint: the volume plays its sound, lights a short burst
    // that hides itself again, and is gone.
    const ws::Vec2 yard{cabin.x + 4, cabin.y - 14};
    // Sound, burst and trigger volume share this ground point. The trigger refers to the other two
    // by object name, so renaming one means changing the triggerscript fields as well.
    const ws::Vec3 yardAt = w.at(yard.x, yard.y, 0);
    roots.push_back(Obj("CampCheckpointSound").pos(yardAt).comp("AudioSource", rec({{"clip", "coin"}, {"playOnAwake", false}})));
    // With an emission rate of 0 and no loop, the particles come from the burst alone;
    // maxParticles matches its 40 so none are cut.
    roots.push_back(Obj("CampCheckpointFX").active(false).pos(yardAt + ws::Vec3{0, 1, 0})
                        .comp("ParticleSystem", rec({{"duration", 0.3f}, {"loop", false}, {"startLifetime", 1.2f}, {"startSpeed", 2.5f},
                                                     {"startSize", 0.25f}, {"endSize", 0.05f}, {"startColor", ws::Color{1, 0.86f, 0.45f, 1}},
                                                     {"endColor", ws::Color{1, 0.95f, 0.8f, 0}}, {"emissionRate", 0}, {"burstCount", 40},
                                                     {"gravity", ws::Vec3{0, -0.5f, 0}}, {"shapeAngle", 60}, {"maxParticles", 40}}))
                        .comp("camoff"));
    // The box is 3 m high with its centre raised 1.5 m, so it stands on the ground point and
    // covers 4 m to each side.
    roots.push_back(Obj("CampCircle").pos(yardAt)
                        .comp("BoxCollider", rec({{"center", ws::Vec3{0, 1.5f, 0}}, {"size", ws::Vec3{8, 3, 8}}, {"isTrigger", true}}))
                        .comp("triggerscript", rec({{"checkpointClip", "CampCheckpointSound"}, {"Hitparticle1", "CampCheckpointFX"}})));

    // A practice board beside the yard: a loose block on the ground that a shot knocks over and
    // that stands itself up again a few seconds later.
    const ws::Vec2 board{cabin.x + 20, cabin.y - 18};
    // The added 0.02 m cancels the fixed part of flatAt's sink, leaving only the slope's share. On
    // level ground the board's collider, centred at half its 0.9 m height, starts right at the
    // surface.
    roots.push_back(Obj("PracticeBoard").pos(w.flatAt(board.x, board.y, 0.6f) + ws::Vec3{0, 0.02f, 0}).rot({0, 160, 0})
                        .comp("MeshRenderer", rec({{"mesh", "practice_board"}, {"materials", {"target_placeholder"}}}))
                        .comp("BoxCollider", rec({{"center", ws::Vec3{0, 0.45f, 0}}, {"size", ws::Vec3{0.8f, 0.9f, 0.2f}}}))
                        .comp("Rigidbody", rec({{"mass", 1}}))
                        .comp("Hit_Normal", rec({{"ParticleHit", "ShotTemplates/ImpactFX"}, {"Sounds", {"hit_body"}}}))
                        .comp("DummyTarget", rec({{"Target", "PracticeBoard"}})));

    // Snow falls from a grid of emitters over the ground in front of the player.
    Obj snow("Snowfalling");
    snow.active(false);
    int flakes = 0;
    // High enough that the emitters sit above the view; the flakes spread as they fall.
    for (int ix = 0; ix < 4; ++ix)
        for (int iz = 0; iz < 4; ++iz) {
            // Four by four emitters, 26 m apart in x and 22 m in z: x runs from -39 to 39 and z
            // from -74 to -8. Each hangs 30 m above its own patch of ground, so the grid follows
            // the hills.
            ws::Vec2 p{kPlayerSpot.x - 39 + float(ix) * 26, kPlayerSpot.y - 4 + float(iz) * 22};
            snow.child(Obj(idx("SnowEmitter", flakes++)).pos({p.x, w.ground(p.x, p.y) + 30, p.y}).rot({90, 0, 0})
                           .comp("ParticleSystem", rec({{"startLifetime", 14}, {"startSpeed", 3.0f}, {"startSize", 0.28f},
                                                         {"startColor", ws::Color{1, 1, 1, 0.95f}}, {"endColor", ws::Color{1, 1, 1, 0.75f}},
                                                         {"emissionRate", 40}, {"gravity", ws::Vec3{0, -1.2f, 0}}, {"shapeAngle", 85},
                                                         {"maxParticles", 500}})));
        }
    roots.push_back(snow);
    // An object without components, there so that the name given to the controller under "Raining"
    // exists in the scene.
    roots.push_back(Obj("Raining").active(false));
    // The landscape's own sound, the same everywhere and on the music bus; the environment
    // controller picks one.
    for (const auto& [name, clip] :
         {std::pair{"SnowAmbience", "ambient_snow"}, std::pair{"ForestAmbience", "ambient_forest"}})
        roots.push_back(Obj(name).active(false).comp("AudioSource", rec({{"clip", clip},
                                                                         {"loop", true},
                                                                         {"volume", 0.45f},
                                                                         {"spatialBlend", 0},
                                                                         {"bus", int(ws::AudioBus::Music)}})));

    // ---- the environment controller with its groups
    ws::Data env = rec({{"Snowfalling", "Snowfalling"}, {"water", "water"}, {"Raining", "Raining"}, {"SnowAmbience", "SnowAmbience"},
                        {"ForestAmbience", "ForestAmbience"}});
    // Each row holds the snow key, the forest key and the ending that both material names share:
    // the pipe row sets "SnowPiper" to env_snow_pipe and "ForestPiper" to env_forest_pipe.
    const char* pairs[][3] = {{"SnowCliff", "ForestCliff", "cliff"},           {"SnowDirtEdge", "ForestDirtEdge", "dirt_edge"},
                              {"SnowGroudBrush", "ForestGroudBrush", "ground_brush"}, {"SnowTrees", "ForestTrees", "trees"},
                              {"SnowWallRoof", "ForestWallRoof", "wall_roof"},    {"SnowPiper", "ForestPiper", "pipe"},
                              {"SnowTerrain", "ForestTerrain", "terrain"},        {"SnowTexFased", "ForestTexFased", "tex_fased"}};
    for (const auto& p : pairs) {
        env.set(p[0], V(std::string("env_snow_") + p[2]).d);
        env.set(p[1], V(std::string("env_forest_") + p[2]).d);
    }
    // Runs after the last piece is made, since a name recorded later would be missing from the
    // lists. A new group has to be added to this loop to reach the controller.
    for (const Group* gr : {&cliffs, &dirt, &brush, &trees, &walls, &pipes, &terrainGroup, &facades}) {
        std::vector<ws::Data> names;
        for (const std::string& n : gr->names) names.push_back(V(n).d);
        env.set(gr->field, list(names));
    }
    env.set("skyboxes", V({"env_sky_snow", "env_sky_forest"}).d);
    roots.push_back(Obj("Environment").comp("Game_Controller", env));

    // ---- the player rigs: hidden until the objective tracker shows the chosen one; the second
    // is a bare stand-in
    roots.push_back(buildPlayerRig(playerPos, playerYaw[0]));
    Obj spare("Player1");
    // Takes the rig's position and yaw, so either player object starts from the same place.
    spare.tag("Player").active(false).pos(playerPos).rot({0, playerYaw[0], 0});
    spare.child(Obj("Player1Body").pos({0, 0.9f, 0}).comp("MeshRenderer", rec({{"mesh", "capsule"}, {"materials", {"target_placeholder"}}})));
    spare.child(Obj("Player1Camera").pos({0, 1.7f, 0}));
    spare.child(Obj("Player1Extras"));
    roots.push_back(spare);

    // ---- the target templates, one a level: child k is level k's
    Obj templates("TargetsObject");
    templates.active(false);
    // Children are added in level order with none skipped, because a target is found by its
    // position under this root.
    for (size_t k = 0; k < levels().size(); ++k) {
        Obj target = levelTarget(levels()[k], k, "TargetsObject");
        templates.child(withRadarMarker(target, true));
    }
    roots.push_back(templates);
    // Wildlife gets its heights through a callback on the same map, so the animals stand on the
    // same ground as the rest.
    for (Obj& o : buildWildlife([&](float x, float z) { return w.ground(x, z); }, kPlayerSpot)) roots.push_back(o);
    return roots;
}

}  // namespace scenegen
