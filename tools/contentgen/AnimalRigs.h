// The animals and dinosaurs of the hunting ground as rigs of named bones, shared by the content
// builder (which writes each bone's low-poly model and the clips) and the scene generator (which
// builds the bone hierarchy, colliders and hit zones). Bones are laid out in hip-height units under
// a "Model" object scaled to the species' hip height, so one set of clips moves every species.
// Quadrupeds and sauropods stand on LegF*/LegB*; bipeds stand on LegB* and LegF* are their arms.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace animalrig {

enum class Family { Quadruped, Biped, Sauropod };
enum class Extra { None, Antlers, Ears, Sail, Spines, Hump };

struct Species {
    const char* key;      ///< asset and species key ("deer")
    Family family;
    float hip;            ///< hip height, metres: the Model's scale
    float bodyLen;        ///< torso length, hip units
    float bodyW, bodyH;   ///< torso width and depth
    float neckLen;        ///< hip units
    float neckTilt;       ///< degrees from vertical toward the front
    float headLen, headR;
    float tailLen;
    float tailTilt;       ///< degrees from vertical toward the back (past 90 it droops)
    float legR;           ///< leg radius
    const char* skin;
    const char* belly;
    Extra extra;
};

// Targets of the levels and the predators that hunt them, each at its own size.
inline constexpr std::array<Species, 11> kSpecies{{
    {"brachiosaurus", Family::Sauropod, 4.2f, 2.2f, 0.95f, 0.9f, 2.2f, 15, 0.55f, 0.16f, 1.7f, 105, 0.14f, "#8a8a62", "#b4ae86", Extra::None},
    {"diplodocus", Family::Sauropod, 3.2f, 2.4f, 0.9f, 0.8f, 2.4f, 55, 0.5f, 0.15f, 3.6f, 95, 0.14f, "#7c7a58", "#aaa27e", Extra::None},
    {"amargasaurus", Family::Sauropod, 1.9f, 2.0f, 0.8f, 0.75f, 1.5f, 45, 0.45f, 0.14f, 2.2f, 100, 0.13f, "#8f7450", "#c2a77e", Extra::Spines},
    {"deer", Family::Quadruped, 0.95f, 1.3f, 0.45f, 0.5f, 0.65f, 30, 0.38f, 0.12f, 0.18f, 40, 0.05f, "#9c6e44", "#e2cfb2", Extra::Antlers},
    {"fox", Family::Quadruped, 0.32f, 1.6f, 0.55f, 0.55f, 0.45f, 50, 0.55f, 0.17f, 1.1f, 100, 0.09f, "#c4662a", "#f0e6d8", Extra::Ears},
    {"bear", Family::Quadruped, 0.85f, 1.9f, 0.95f, 0.95f, 0.35f, 60, 0.5f, 0.3f, 0.15f, 60, 0.16f, "#4e3526", "#6a4a36", Extra::Hump},
    {"wolf", Family::Quadruped, 0.72f, 1.5f, 0.45f, 0.5f, 0.45f, 50, 0.5f, 0.15f, 0.7f, 110, 0.07f, "#6f6a64", "#c8c2b8", Extra::Ears},
    {"velociraptor", Family::Biped, 0.55f, 1.3f, 0.42f, 0.45f, 0.55f, 35, 0.5f, 0.13f, 1.8f, 92, 0.08f, "#9a7a52", "#d8c49a", Extra::None},
    {"theropod", Family::Biped, 2.1f, 1.5f, 0.6f, 0.65f, 0.45f, 40, 0.55f, 0.17f, 2.0f, 95, 0.1f, "#6f7a4c", "#b8b488", Extra::None},
    {"spinosaurus", Family::Biped, 3.0f, 1.9f, 0.5f, 0.6f, 0.6f, 45, 0.8f, 0.13f, 2.4f, 95, 0.09f, "#5e6e5a", "#a9a48a", Extra::Sail},
    {"tyrant", Family::Biped, 3.2f, 1.5f, 0.65f, 0.7f, 0.4f, 35, 0.62f, 0.2f, 1.9f, 95, 0.12f, "#5a4a3a", "#a89478", Extra::None},
}};

inline const Species* findSpecies(const std::string& key) {
    for (const Species& s : kSpecies)
        if (key == s.key) return &s;
    return nullptr;
}

/// One primitive of a bone's model, in the bone's own space (hip units).
struct Part {
    const char* shape;  ///< box, sphere, cylinder, cone
    ws::Vec3 position;
    const char* color;
    float radius = 0.5f;
    float height = 1;
    ws::Vec3 size{1, 1, 1};
    ws::Vec3 rotation{0, 0, 0};
    ws::Vec3 scale{1, 1, 1};
    int segments = 6;
};

struct Bone {
    std::string name;
    std::string parent;  ///< "" for the Model itself
    ws::Vec3 position;   ///< local to its parent, hip units
    std::vector<Part> parts;
};

/// Where a tilted limb of `len` from vertical by `tilt` degrees toward +z ends.
inline ws::Vec3 limbEnd(float len, float tilt) {
    const float r = tilt * 3.14159265f / 180.0f;
    return {0, len * std::cos(r), len * std::sin(r)};
}

inline std::vector<Bone> bones(const Species& s) {
    std::vector<Bone> out;
    const bool biped = s.family == Family::Biped;
    // Body: the torso, at hip height (bipeds lean forward from the hips).
    Bone body{"Body", "", {0, 1, 0}, {}};
    const float bodyZ = biped ? s.bodyLen * 0.2f : 0.0f;
    Part torso{"sphere", {0, 0.05f, bodyZ}, s.skin, 0.5f};
    torso.scale = {s.bodyW, s.bodyH, s.bodyLen};
    torso.segments = 8;
    body.parts.push_back(torso);
    Part belly{"sphere", {0, -0.12f, bodyZ}, s.belly, 0.45f};
    belly.scale = {s.bodyW * 0.85f, s.bodyH * 0.7f, s.bodyLen * 0.8f};
    body.parts.push_back(belly);
    if (s.extra == Extra::Sail) {
        Part sail{"box", {0, s.bodyH * 0.75f, bodyZ}, "#a4523a"};
        sail.size = {0.04f, s.bodyH * 1.1f, s.bodyLen * 0.6f};
        body.parts.push_back(sail);
    }
    if (s.extra == Extra::Hump) {
        Part hump{"sphere", {0, s.bodyH * 0.35f, s.bodyLen * 0.25f}, s.skin, 0.3f};
        hump.scale = {1.2f, 0.8f, 1.3f};
        body.parts.push_back(hump);
    }
    out.push_back(body);

    // Neck from the front of the torso, head at its end.
    const ws::Vec3 neckBase{0, s.bodyH * 0.2f, bodyZ + s.bodyLen * 0.42f};
    const ws::Vec3 nEnd = limbEnd(s.neckLen, s.neckTilt);
    Bone neck{"Neck", "Body", neckBase, {}};
    Part n{"cylinder", nEnd * 0.5f, s.skin, std::max(0.08f, s.headR * 0.8f), s.neckLen};
    n.rotation = {s.neckTilt, 0, 0};
    neck.parts.push_back(n);
    if (s.extra == Extra::Spines)
        for (int i = 1; i <= 4; ++i) {
            Part sp{"cone", nEnd * (float(i) / 5.0f) + ws::Vec3{0, 0.12f, 0}, "#5a4630", 0.03f, 0.35f};
            neck.parts.push_back(sp);
        }
    out.push_back(neck);
    Bone head{"Skull", "Neck", nEnd, {}};
    Part skull{"sphere", {0, 0, s.headLen * 0.25f}, s.skin, s.headR};
    skull.scale = {0.9f, 0.85f, 1.2f};
    head.parts.push_back(skull);
    Part snout{"box", {0, -s.headR * 0.25f, s.headLen * 0.65f}, s.skin};
    snout.size = {s.headR * 1.1f, s.headR * 0.9f, s.headLen * 0.7f};
    head.parts.push_back(snout);
    if (s.extra == Extra::Antlers)
        for (float x : {-1.0f, 1.0f}) {
            Part a{"cylinder", {x * 0.09f, s.headR + 0.18f, 0}, "#5a4630", 0.02f, 0.42f};
            a.rotation = {-10, 0, -x * 25};
            head.parts.push_back(a);
            Part b{"cylinder", {x * 0.18f, s.headR + 0.32f, 0.06f}, "#5a4630", 0.015f, 0.25f};
            b.rotation = {-40, 0, -x * 55};
            head.parts.push_back(b);
        }
    if (s.extra == Extra::Ears || s.extra == Extra::Antlers)
        for (float x : {-1.0f, 1.0f}) {
            Part e{"cone", {x * s.headR * 0.6f, s.headR * 0.9f, 0}, s.skin, s.headR * 0.35f, s.headR * 0.9f};
            head.parts.push_back(e);
        }
    out.push_back(head);

    // Tail from the back of the torso.
    if (s.tailLen > 0.01f) {
        Bone tail{"Tail", "Body", {0, 0, bodyZ - s.bodyLen * 0.45f}, {}};
        // A cone stands on its base: that goes at the root, so the tail grows out of the body.
        const float tailR = std::max(0.04f, s.bodyH * 0.22f);
        Part t{"cone", {}, s.skin, tailR, s.tailLen};
        t.rotation = {-s.tailTilt, 0, 0};
        tail.parts.push_back(t);
        if (s.key == std::string("fox")) {  // the white tip over the last quarter
            Part tip{"cone", limbEnd(s.tailLen * 0.72f, -s.tailTilt), s.belly, tailR * 0.3f, s.tailLen * 0.28f};
            tip.rotation = t.rotation;
            tail.parts.push_back(tip);
        }
        out.push_back(tail);
    }

    // Legs hang from their shoulders and hips; a biped's front pair are short arms.
    const float hx = s.bodyW * 0.32f;
    const float fz = s.bodyLen * 0.33f, bz = -s.bodyLen * 0.33f;
    auto leg = [&](const char* name, float x, float z, float len, float r) {
        Bone b{name, "Body", {x, -0.05f, z}, {}};
        Part thigh{"cylinder", {0, -len * 0.5f, 0}, s.skin, r, len};
        b.parts.push_back(thigh);
        Part foot{"box", {0, -len + 0.03f, r * 0.6f}, s.belly};
        foot.size = {r * 2.2f, 0.06f, r * 3.0f};
        b.parts.push_back(foot);
        out.push_back(b);
    };
    if (biped) {
        leg("LegBL", -hx, 0, 1.0f, s.legR * 1.6f);
        leg("LegBR", hx, 0, 1.0f, s.legR * 1.6f);
        Bone l{"LegFL", "Body", {-hx, 0, bodyZ + s.bodyLen * 0.35f}, {}}, r{"LegFR", "Body", {hx, 0, bodyZ + s.bodyLen * 0.35f}, {}};
        for (Bone* arm : {&l, &r}) {
            Part p{"cylinder", {0, -0.15f, 0.05f}, s.skin, s.legR * 0.7f, 0.32f};
            p.rotation = {-30, 0, 0};
            arm->parts.push_back(p);
            out.push_back(*arm);
        }
    } else {
        leg("LegFL", -hx, fz, 1.0f, s.legR);
        leg("LegFR", hx, fz, 1.0f, s.legR);
        leg("LegBL", -hx, bz, 1.0f, s.legR);
        leg("LegBR", hx, bz, 1.0f, s.legR);
    }
    return out;
}

/// The path of a bone below the animal's root ("Model/Body/Neck").
inline std::string bonePath(const std::vector<Bone>& all, const Bone& b) {
    std::string path = b.name;
    for (std::string p = b.parent; !p.empty();) {
        path = p + "/" + path;
        std::string next;
        for (const Bone& o : all)
            if (o.name == p) next = o.parent;
        p = next;
    }
    return "Model/" + path;
}

/// Asset name of a bone's model. Legs alike share one ("animal_deer_Leg"; a biped's arms are
/// "Arm"), so each kind of limb is one instanced draw.
inline std::string boneModel(const Species& s, const Bone& b) {
    std::string part = b.name;
    if (part.rfind("Leg", 0) == 0) part = s.family == Family::Biped && part[3] == 'F' ? "Arm" : "Leg";
    return std::string("animal_") + s.key + "_" + part;
}

}  // namespace animalrig
