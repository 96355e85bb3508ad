/*
 * Turns hand-typed lists of simple solids and a table of colours into the JSON models and
 * materials of the gameplay scene. Each shape function returns a list of Part values made by box,
 * sphere, cyl and cone; model() turns such a list into a JSON record, and material() and sky() do
 * the same for surfaces. writeAssets() pairs the results with names, which become the file names,
 * and writes one file for each. Nothing is kept between calls, so a shape can be changed alone,
 * but renaming an entry renames its file.
 */
#include "tools/scenebuilder/Assets.h"

#include <vector>

#include "tools/scenebuilder/SceneDoc.h"

namespace scenegen {

namespace {

// One solid of a model. The helpers below fill the first fields by position inside braces, so
// shape, position, color, radius and height must keep this order; swapping radius and height would
// still compile. The strings are held as bare pointers, so pass literals or others that outlive
// the Part.
struct Part {
    const char* shape;
    ws::Vec3 position;
    const char* color;
    float radius = 0.5f;
    float height = 1;
    ws::Vec3 size{1, 1, 1};
    ws::Vec3 rotation{0, 0, 0};
    ws::Vec3 scale{1, 1, 1};
    int segments = 8;
};

Part box(ws::Vec3 p, ws::Vec3 size, const char* c, ws::Vec3 rot = {}) {
    Part x{"box", p, c};
    x.size = size;
    x.rotation = rot;
    return x;
}
// The scale stretches the ball along each axis: radius 2.2 with a y scale of 0.85 gives a
// half-height of 1.87.
Part sphere(ws::Vec3 p, float r, const char* c, ws::Vec3 scale = {1, 1, 1}, int seg = 8) {
    Part x{"sphere", p, c, r};
    x.scale = scale;
    x.segments = seg;
    return x;
}
// The position is the middle of the cylinder, so one that stands on the ground is placed at half
// its height: the fence posts are 1.2 high at y = 0.6.
Part cyl(ws::Vec3 p, float r, float h, const char* c, ws::Vec3 rot = {}, int seg = 8) {
    Part x{"cylinder", p, c, r, h};
    x.rotation = rot;
    x.segments = seg;
    return x;
}
Part cone(ws::Vec3 p, float r, float h, const char* c, int seg = 8) {
    Part x{"cone", p, c, r, h};
    x.segments = seg;
    return x;
}

// Writes just the fields the shape uses, and leaves out a zero rotation and a unit scale. A new
// shape name would fall through to radius and segments without a height, so add its case here too.
ws::Data model(const std::vector<Part>& parts) {
    std::vector<ws::Data> out;
    for (const Part& p : parts) {
        ws::Data d = rec({{"shape", p.shape}, {"position", round3(p.position)}, {"color", p.color}});
        // Copied into a std::string because == on two const char* values would compare addresses,
        // not letters.
        std::string s = p.shape;
        if (s == "box") d.set("size", V(round3(p.size)).d);
        if (s != "box") d.set("radius", V(p.radius).d);
        if (s == "cylinder" || s == "cone") d.set("height", V(p.height).d);
        if (s != "box") d.set("segments", V(p.segments).d);
        if (!(p.rotation == ws::Vec3{})) d.set("rotation", V(round3(p.rotation)).d);
        if (!(p.scale == ws::Vec3{1, 1, 1})) d.set("scale", V(round3(p.scale)).d);
        out.push_back(d);
    }
    return rec({{"parts", list(out)}});
}

// Foliage and stone are white or light grey in the models: the group material gives the season.
const char* kLeaf = "#ffffff";
const char* kBark = "#7a5a3c";
const char* kStone = "#d8d8d4";
const char* kStoneDark = "#b4b2ac";
const char* kWood = "#e2d2b8";

// Sizes are written for a tree 8 high, where the top cone's 4.9 plus its height of 3.1 makes 8,
// then multiplied by h / 8. At h = 13 the factor is 1.625: the trunk is 2.925 high and the widest
// cone has radius 3.9, so a taller pine gets wider in step.
std::vector<Part> pine(float h) {
    return {cyl({0, 0.9f * h / 8, 0}, 0.28f * h / 8, 1.8f * h / 8, kBark),
            cone({0, 1.4f * h / 8, 0}, 2.4f * h / 8, 3.6f * h / 8, kLeaf),
            cone({0, 3.2f * h / 8, 0}, 1.9f * h / 8, 3.0f * h / 8, kLeaf),
            cone({0, 4.9f * h / 8, 0}, 1.3f * h / 8, 3.1f * h / 8, kLeaf)};
}

// The trunk ends at y = 3.2, inside the big crown ball, whose lowest point is 4.2 - 2.2 * 0.85 =
// 2.33. Lifting that ball by more than 0.87 would part it from the trunk.
std::vector<Part> broadleaf() {
    return {cyl({0, 1.6f, 0}, 0.3f, 3.2f, kBark),
            sphere({0, 4.2f, 0}, 2.2f, kLeaf, {1, 0.85f, 1}),
            sphere({1.3f, 3.6f, 0.4f}, 1.5f, kLeaf, {1, 0.8f, 1}),
            sphere({-1.1f, 3.7f, -0.6f}, 1.6f, kLeaf, {1, 0.8f, 1})};
}

// Both stones reach below y = 0, the large one to 0.35 - 1.0 * 0.7 = -0.35, which hides their
// undersides on slightly uneven ground.
std::vector<Part> rock() {
    return {sphere({0, 0.35f, 0}, 1.0f, kStone, {1.3f, 0.7f, 1}, 6), sphere({0.7f, 0.25f, 0.5f}, 0.6f, kStoneDark, {1, 0.7f, 1.1f}, 6)};
}

std::vector<Part> cliff() {
    return {box({0, 2.5f, 0}, {6, 5, 4}, kStone, {0, 8, 4}), box({3.2f, 1.8f, 1.2f}, {4, 3.6f, 3.5f}, kStoneDark, {6, -20, -5}),
            box({-2.8f, 1.4f, -0.6f}, {3.6f, 2.8f, 3}, kStone, {-4, 30, 6}), box({0.6f, 5.2f, -0.3f}, {3.2f, 1.8f, 2.6f}, kStoneDark, {0, 15, 10})};
}

std::vector<Part> bush() {
    return {sphere({0, 0.45f, 0}, 0.7f, kLeaf, {1, 0.75f, 1}, 6), sphere({0.6f, 0.35f, 0.3f}, 0.5f, kLeaf, {1, 0.8f, 1}, 6),
            sphere({-0.5f, 0.3f, -0.2f}, 0.45f, kLeaf, {1, 0.8f, 1}, 6)};
}

// With radius 1, a scale set on the placed model equals its radius. The disc is 0.08 thick and
// centred at 0.04, which puts its underside at ground level.
std::vector<Part> dirtPatch() { return {cyl({0, 0.04f, 0}, 1, 0.08f, "#ffffff", {}, 10)}; }

// The front wall lies at z = 2.25. Door and windows are 0.06 thick and centred at 2.26, so they
// reach 2.29 and stand 0.04 out of the wall; a centre below 2.22 would bury them in it.
std::vector<Part> cabinFacade() {
    return {box({0, 1.5f, 0}, {6, 3, 4.5f}, kWood), box({0, 1.0f, 2.26f}, {1.1f, 2, 0.06f}, "#5a3f28"),
            box({-1.9f, 1.7f, 2.26f}, {0.9f, 0.8f, 0.06f}, "#32404a"), box({1.9f, 1.7f, 2.26f}, {0.9f, 0.8f, 0.06f}, "#32404a"),
            box({3.4f, 0.4f, 2.0f}, {0.5f, 0.8f, 0.5f}, "#6b4a2f")};
}

// Being a model apart from the walls, the roof can carry a material of its own. The two slabs
// mirror each other: z and the tilt both change sign, so edit them as a pair.
std::vector<Part> cabinRoof() {
    return {box({0, 3.7f, 1.25f}, {6.8f, 0.25f, 3.0f}, "#ffffff", {-35, 0, 0}), box({0, 3.7f, -1.25f}, {6.8f, 0.25f, 3.0f}, "#ffffff", {35, 0, 0}),
            box({2.0f, 4.2f, -0.6f}, {0.6f, 1.6f, 0.6f}, kStoneDark)};
}

// The posts run from 0 to 6 and the floor from 5.975 to 6.225, so they overlap slightly. The rails
// start at 6.2, just inside the floor, and stand on three sides; the -x side is open.
std::vector<Part> towerFrame() {
    std::vector<Part> p;
    for (float x : {-1.3f, 1.3f})
        for (float z : {-1.3f, 1.3f}) p.push_back(cyl({x, 3, z}, 0.14f, 6, kWood));
    p.push_back(box({0, 6.1f, 0}, {3.4f, 0.25f, 3.4f}, kWood));
    p.push_back(box({0, 6.7f, 1.6f}, {3.4f, 1.0f, 0.12f}, kWood));
    p.push_back(box({0, 6.7f, -1.6f}, {3.4f, 1.0f, 0.12f}, kWood));
    p.push_back(box({1.6f, 6.7f, 0}, {0.12f, 1.0f, 3.4f}, kWood));
    p.push_back(box({0.9f, 3.0f, 1.9f}, {0.6f, 6.2f, 0.1f}, kWood, {-12, 0, 0}));
    return p;
}

std::vector<Part> towerRoof() {
    // With the mast of the wind wheel on its top.
    return {cone({0, 7.3f, 0}, 2.6f, 1.6f, "#ffffff", 4), cyl({0, 8.45f, 0}, 0.05f, 1.6f, "#ffffff")};
}

// Four blades round a hub, turning about the forward axis.
std::vector<Part> windWheel() {
    // The hub is turned by 90 degrees so that its axis runs along z. The wheel is centred on its
    // own origin, so spinning it leaves the hub in place.
    std::vector<Part> p = {cyl({0, 0, 0}, 0.1f, 0.16f, "#ffffff", {90, 0, 0})};
    // Blade centres, in the order of the angles below: index 1 lies on -x and gets 90 degrees,
    // which lays its long side along x. A blade spans 0.05 to 0.85 from the centre, so its root
    // sits inside the hub of radius 0.1.
    const ws::Vec3 ends[] = {{0, 0.45f, 0}, {-0.45f, 0, 0}, {0, -0.45f, 0}, {0.45f, 0, 0}};
    for (int k = 0; k < 4; ++k) p.push_back(box(ends[k], {0.16f, 0.8f, 0.03f}, "#ffffff", {0, 0, float(k) * 90}));
    return p;
}

std::vector<Part> fence() {
    std::vector<Part> p;
    // Posts stand at x = -3, -1, 1 and 3; the 6.4 long rails reach 0.2 past the end posts.
    for (int i = 0; i < 4; ++i) p.push_back(cyl({float(i) * 2.0f - 3.0f, 0.6f, 0}, 0.08f, 1.2f, kWood));
    p.push_back(box({0, 0.9f, 0}, {6.4f, 0.1f, 0.08f}, kWood));
    p.push_back(box({0, 0.5f, 0}, {6.4f, 0.1f, 0.08f}, kWood));
    return p;
}

// Centred on y = 0 instead of standing on it, so the water surface is just 0.01 above the height
// the pond is placed at.
std::vector<Part> pond() { return {cyl({0, 0, 0}, 1, 0.02f, "#ffffff", {}, 20)}; }

// Placeholder bodies until the animals are modelled: the right size and outline for aiming.
std::vector<Part> sauropod() {
    // In this and the following bodies the head points to +z and the legs are centred at half
    // their height, so the feet rest at y = 0. Keep both when changing a size.
    const char* skin = "#8d8a66";
    return {sphere({0, 3.2f, 0}, 2.4f, skin, {1, 0.8f, 1.6f}), cyl({0, 5.6f, 3.6f}, 0.45f, 5, skin, {-40, 0, 0}),
            sphere({0, 7.4f, 5.4f}, 0.6f, skin, {1, 0.8f, 1.5f}), cyl({0, 2.6f, -4.4f}, 0.4f, 5, skin, {75, 0, 0}),
            cyl({1.2f, 1.1f, 1.5f}, 0.45f, 2.2f, skin), cyl({-1.2f, 1.1f, 1.5f}, 0.45f, 2.2f, skin),
            cyl({1.2f, 1.1f, -1.5f}, 0.45f, 2.2f, skin), cyl({-1.2f, 1.1f, -1.5f}, 0.45f, 2.2f, skin)};
}
std::vector<Part> theropod() {
    const char* skin = "#6f7a4c";
    return {sphere({0, 2.4f, 0}, 1.2f, skin, {0.9f, 0.9f, 1.7f}), sphere({0, 3.4f, 1.9f}, 0.6f, skin, {0.8f, 0.9f, 1.6f}),
            cyl({0, 2.3f, -2.4f}, 0.3f, 2.6f, skin, {80, 0, 0}), cyl({0.5f, 1.0f, 0}, 0.25f, 2.0f, skin), cyl({-0.5f, 1.0f, 0}, 0.25f, 2.0f, skin)};
}
std::vector<Part> raptor() {
    const char* skin = "#9a7a52";
    return {sphere({0, 1.0f, 0}, 0.45f, skin, {0.8f, 0.8f, 1.7f}), sphere({0, 1.35f, 0.75f}, 0.22f, skin, {0.8f, 0.9f, 1.6f}),
            cyl({0, 1.0f, -1.0f}, 0.1f, 1.2f, skin, {80, 0, 0}), cyl({0.2f, 0.4f, 0}, 0.08f, 0.8f, skin), cyl({-0.2f, 0.4f, 0}, 0.08f, 0.8f, skin)};
}
std::vector<Part> deer() {
    const char* fur = "#a07448";
    return {sphere({0, 1.05f, 0}, 0.45f, fur, {0.75f, 0.75f, 1.6f}), cyl({0, 1.45f, 0.6f}, 0.12f, 0.6f, fur, {-35, 0, 0}),
            sphere({0, 1.75f, 0.82f}, 0.17f, fur, {0.8f, 0.8f, 1.4f}), cyl({0.1f, 2.0f, 0.8f}, 0.02f, 0.4f, "#5a4630", {0, 0, -20}),
            cyl({-0.1f, 2.0f, 0.8f}, 0.02f, 0.4f, "#5a4630", {0, 0, 20}), cyl({0.2f, 0.4f, 0.45f}, 0.05f, 0.8f, fur),
            cyl({-0.2f, 0.4f, 0.45f}, 0.05f, 0.8f, fur), cyl({0.2f, 0.4f, -0.45f}, 0.05f, 0.8f, fur), cyl({-0.2f, 0.4f, -0.45f}, 0.05f, 0.8f, fur)};
}
// The pale ball is the tail: 0.12 * 2.2 gives it a half-length of 0.264, so it starts at z =
// -0.286, inside the body that ends at -0.418.
std::vector<Part> fox() {
    const char* fur = "#c46a2a";
    return {sphere({0, 0.4f, 0}, 0.22f, fur, {0.8f, 0.8f, 1.9f}), sphere({0, 0.52f, 0.45f}, 0.12f, fur, {0.9f, 0.9f, 1.5f}),
            sphere({0, 0.4f, -0.55f}, 0.12f, "#f0e6d8", {0.8f, 0.8f, 2.2f}), cyl({0.1f, 0.15f, 0.2f}, 0.03f, 0.3f, "#3a2a20"),
            cyl({-0.1f, 0.15f, 0.2f}, 0.03f, 0.3f, "#3a2a20"), cyl({0.1f, 0.15f, -0.2f}, 0.03f, 0.3f, "#3a2a20"), cyl({-0.1f, 0.15f, -0.2f}, 0.03f, 0.3f, "#3a2a20")};
}
std::vector<Part> bear() {
    const char* fur = "#4e3526";
    return {sphere({0, 1.0f, 0}, 0.8f, fur, {0.9f, 0.85f, 1.4f}), sphere({0, 1.25f, 1.05f}, 0.38f, fur), sphere({0, 1.15f, 1.4f}, 0.16f, "#6a4a36"),
            cyl({0.45f, 0.35f, 0.55f}, 0.18f, 0.7f, fur), cyl({-0.45f, 0.35f, 0.55f}, 0.18f, 0.7f, fur), cyl({0.45f, 0.35f, -0.55f}, 0.18f, 0.7f, fur),
            cyl({-0.45f, 0.35f, -0.55f}, 0.18f, 0.7f, fur)};
}

// Without a texture the scale is ignored and neither field is written.
ws::Data material(const char* shader, const char* color, const char* texture = nullptr, ws::Vec2 scale = {1, 1}) {
    ws::Data d = rec({{"shader", shader}, {"color", color}});
    if (texture) {
        d.set("texture", V(texture).d);
        d.set("textureScale", V(scale).d);
    }
    return d;
}

ws::Data sky(const char* top, const char* horizon, const char* ground) {
    return rec({{"shader", "sky"}, {"colors", rec({{"_TopColor", top}, {"_HorizonColor", horizon}, {"_GroundColor", ground}})}});
}

}  // namespace

bool writeAssets(const std::string& dir) {
    struct M {
        const char* name;
        std::vector<Part> parts;
    };
    // The practice board's rings are 0.004 thick discs, each centred 0.003 further forward. Their
    // faces lie at z = 0.103, 0.106 and 0.109 before the board's 0.1, so the smaller ring shows on
    // top and no two faces share a plane.
    const M models[] = {
        {"env_pine", pine(9)},       {"env_pine_tall", pine(13)}, {"env_broadleaf", broadleaf()},   {"env_rock", rock()},
        {"env_cliff", cliff()},      {"env_bush", bush()},        {"env_dirt_patch", dirtPatch()},  {"env_cabin_facade", cabinFacade()},
        {"env_cabin_roof", cabinRoof()}, {"env_tower_frame", towerFrame()}, {"env_tower_roof", towerRoof()}, {"env_fence", fence()},
        {"env_pond", pond()},        {"target_sauropod", sauropod()}, {"target_theropod", theropod()}, {"target_raptor", raptor()},
        {"target_deer", deer()},     {"target_fox", fox()},       {"target_bear", bear()},
        {"env_wind_wheel", windWheel()},
        // A straw block with painted rings, facing its local forward axis.
        {"practice_board", {box({0, 0.45f, 0}, {0.8f, 0.9f, 0.2f}, "#c8a862"), cyl({0, 0.5f, 0.101f}, 0.3f, 0.004f, "#f2eee4", {90, 0, 0}, 16),
                            cyl({0, 0.5f, 0.104f}, 0.19f, 0.004f, "#2b2b2b", {90, 0, 0}, 16),
                            cyl({0, 0.5f, 0.107f}, 0.08f, 0.004f, "#c0392b", {90, 0, 0}, 16)}},
    };
    bool ok = true;
    // &= still calls writeFile after a failure, so one bad file does not stop the rest; the result
    // only tells that some write failed.
    for (const M& m : models) ok &= writeFile(dir + "/models/" + m.name + ".json", writeJson(model(m.parts)));

    struct Mat {
        const char* name;
        ws::Data d;
    };
    // The surface materials come in pairs, env_snow_ and env_forest_ with the same ending, one for
    // each season. Add or rename both together.
    const Mat materials[] = {
        {"env_snow_cliff", material("lit", "#e6e9ee")},
        {"env_forest_cliff", material("lit", "#8f8a7e")},
        {"env_snow_dirt_edge", material("lit", "#c9c6c0")},
        {"env_forest_dirt_edge", material("lit", "#6e5238")},
        {"env_snow_ground_brush", material("lit", "#dfe6ea")},
        {"env_forest_ground_brush", material("lit", "#4f7a33")},
        {"env_snow_trees", material("lit", "#d9e3e6")},
        {"env_forest_trees", material("lit", "#3f6e31")},
        {"env_snow_wall_roof", material("lit", "#f4f6f8")},
        {"env_forest_wall_roof", material("lit", "#7a3f2a")},
        {"env_snow_pipe", material("lit", "#b9b2a6")},
        {"env_forest_pipe", material("lit", "#8a6a48")},
        {"env_snow_terrain", material("lit", "#e4e9ee", "ground_snow", {90, 90})},
        {"env_forest_terrain", material("lit", "#ffffff", "ground_grass", {90, 90})},
        {"env_snow_tex_fased", material("lit", "#a8a29a")},
        {"env_forest_tex_fased", material("lit", "#b08a5e")},
        {"env_sky_snow", sky("#8d9aa6", "#cfd5da", "#9a9a9a")},
        {"env_sky_forest", sky("#4f86c6", "#e3cf9a", "#7a6a48")},
        {"env_water", material("transparent", "#3d6f8fcc")},
        {"target_placeholder", material("lit", "#ffffff")},
        {"fp_rifle", material("lit", "#ffffff")},
    };
    for (const Mat& m : materials) ok &= writeFile(dir + "/materials/" + m.name + ".json", writeJson(m.d));
    return ok;
}

}  // namespace scenegen
