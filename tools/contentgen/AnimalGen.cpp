#include "AnimalGen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "AnimalRigs.h"
#include "Dsp.h"
#include "Rng.h"
#include "engine/audio/Wav.h"
#include "engine/core/Data.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace ws::contentgen {
namespace {

std::string num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", double(v));
    std::string s = b;
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}
std::string vec(ws::Vec3 v) { return "[" + num(v.x) + ", " + num(v.y) + ", " + num(v.z) + "]"; }

bool write(const std::string& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    if (!f) Log::error("Cannot write '" + path + "'");
    return bool(f);
}

void partsJson(std::ostringstream& o, const std::vector<animalrig::Part>& parts, const char* indent) {
    for (size_t i = 0; i < parts.size(); ++i) {
        const animalrig::Part& p = parts[i];
        const std::string shape = p.shape;
        o << indent << "{\"shape\": \"" << shape << "\", \"position\": " << vec(p.position) << ", \"color\": \"" << p.color << "\"";
        if (shape == "box") o << ", \"size\": " << vec(p.size);
        else o << ", \"radius\": " << num(p.radius) << ", \"segments\": " << p.segments;
        if (shape == "cylinder" || shape == "cone") o << ", \"height\": " << num(p.height);
        if (!(p.rotation == ws::Vec3{})) o << ", \"rotation\": " << vec(p.rotation);
        if (!(p.scale == ws::Vec3{1, 1, 1})) o << ", \"scale\": " << vec(p.scale);
        o << "}" << (i + 1 < parts.size() ? "," : "") << "\n";
    }
}

// ---- far meshes: an animal small on screen is one mesh on its body bone, every bone's parts in
// their rest places with fewer sides and without the smallest ones; the other bones draw nothing
// then. The size on screen is measured on one sphere round the whole animal, so all its bones
// switch together.
struct Far {
    std::vector<animalrig::Part> parts;  ///< empty: the bone draws nothing far away
    float below = 0;
    ws::Vec3 centre;
    float radius = 0;
};

// Share of the view's height under which the body takes over; the other bones leave a little
// later, so a frame on the edge shows a bone twice rather than not at all.
constexpr float kBodyFarBelow = 0.03f;
constexpr float kBoneFarBelow = 0.025f;

/// Where a bone sits in the body bone's space (the body itself at zero).
ws::Vec3 offsetInBody(const std::vector<animalrig::Bone>& all, const animalrig::Bone& b) {
    ws::Vec3 at{};
    for (const animalrig::Bone* c = &b; c && !c->parent.empty();) {
        at = at + c->position;
        const animalrig::Bone* up = nullptr;
        for (const animalrig::Bone& o : all)
            if (o.name == c->parent) up = &o;
        c = up;
    }
    return at;
}

/// Every bone's parts in the body's space.
std::vector<animalrig::Part> wholeAnimal(const std::vector<animalrig::Bone>& all) {
    std::vector<animalrig::Part> out;
    for (const animalrig::Bone& b : all)
        for (animalrig::Part p : b.parts) {
            p.position = offsetInBody(all, b) + p.position;
            out.push_back(p);
        }
    return out;
}

/// The parts as the game composes them, to measure what it will draw.
ws::MeshData composed(const std::vector<animalrig::Part>& parts) {
    std::ostringstream o;
    o << "{\"parts\": [\n";
    partsJson(o, parts, "");
    o << "]}";
    return ws::Mesh::fromModel(ws::parseJson(o.str()).data, "far mesh");
}

/// Longest side of a part (hip units).
float extent(const animalrig::Part& p) {
    const std::string shape = p.shape;
    const float stretch = std::max({p.scale.x, p.scale.y, p.scale.z});
    if (shape == "box") return std::max({p.size.x * p.scale.x, p.size.y * p.scale.y, p.size.z * p.scale.z});
    if (shape == "sphere") return 2 * p.radius * stretch;
    return std::max(2 * p.radius, p.height) * stretch;
}

// Parts shorter than this share of the animal's radius vanish far away (feet, ears, small tails).
constexpr float kFarSmallestPart = 0.12f;

/// The far mesh of each bone of `all`, in its order.
std::vector<Far> farMeshes(const animalrig::Species& s, const std::vector<animalrig::Bone>& all) {
    const std::vector<animalrig::Part> whole = wholeAnimal(all);
    const ws::MeshData mesh = composed(whole);
    const ws::Vec3 centre = mesh.bounds().center;
    float radius = 0;
    for (const ws::Vec3& p : mesh.positions) radius = std::max(radius, ws::distance(p, centre));
    radius = std::ceil(radius * 1000 + 2) / 1000;  // still round the whole once written to three places
    std::vector<animalrig::Part> farParts;
    for (animalrig::Part p : whole) {
        if (extent(p) < kFarSmallestPart * radius) continue;
        p.segments = std::min(p.segments, std::string(p.shape) == "sphere" ? 4 : 3);
        farParts.push_back(p);
    }
    std::vector<Far> out;
    for (const animalrig::Bone& b : all) {
        // Bones sharing a model measure from the middle of their places.
        ws::Vec3 sum{};
        int alike = 0;
        for (const animalrig::Bone& o : all)
            if (animalrig::boneModel(s, o) == animalrig::boneModel(s, b)) sum = sum + offsetInBody(all, o), ++alike;
        Far f;
        f.radius = radius;
        f.centre = centre - sum * (1.0f / float(alike));
        f.below = b.parent.empty() ? kBodyFarBelow : kBoneFarBelow;
        if (b.parent.empty()) f.parts = farParts;
        out.push_back(f);
    }
    return out;
}

std::string model(const std::vector<animalrig::Part>& parts, const Far& far) {
    std::ostringstream o;
    o << "{\n \"parts\": [\n";
    partsJson(o, parts, "  ");
    o << " ],\n \"far\": {\"below\": " << num(far.below) << ", \"centre\": " << vec(far.centre) << ", \"radius\": " << num(far.radius)
      << ", \"parts\": [" << (far.parts.empty() ? "" : "\n");
    partsJson(o, far.parts, "   ");
    o << (far.parts.empty() ? "" : "  ") << "]}\n}\n";
    return o.str();
}

// ---- clips: keys are offsets from the rest pose, so one clip moves every species' rig.
struct Key {
    float t;
    ws::Vec3 v;
};
struct Track {
    std::string path;
    std::vector<Key> rotation, position;
};
struct Clip {
    const char* name;
    float length;
    const char* wrap;
    std::vector<Track> tracks;
};

const char* kBody = "Model/Body";
const char* kNeck = "Model/Body/Neck";
const char* kHead = "Model/Body/Neck/Skull";
const char* kTail = "Model/Body/Tail";
const char* kLeg[4] = {"Model/Body/LegFL", "Model/Body/LegFR", "Model/Body/LegBL", "Model/Body/LegBR"};

std::vector<Key> swing(float len, float amp, float phase, int axis = 0) {
    std::vector<Key> k;
    for (int i = 0; i <= 4; ++i) {
        const float t = len * float(i) / 4;
        const float a = amp * std::sin(6.2831853f * (float(i) / 4 + phase));
        ws::Vec3 v{};
        (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = a;
        k.push_back({t, v});
    }
    return k;
}

Clip gait(const char* name, float len, float leg, float bob, float neck, bool gallop) {
    Clip c{name, len, "loop", {}};
    // Walk: diagonal pairs; gallop: front pair against back pair.
    const float walkPh[4] = {0, 0.5f, 0.5f, 0};
    const float gallopPh[4] = {0, 0.1f, 0.5f, 0.6f};
    for (int i = 0; i < 4; ++i) c.tracks.push_back({kLeg[i], swing(len, leg, gallop ? gallopPh[i] : walkPh[i]), {}});
    c.tracks.push_back({kBody, gallop ? swing(len, 4, 0.25f) : std::vector<Key>{}, swing(len, bob, 0, 1)});
    c.tracks.push_back({kNeck, swing(len, neck, 0.25f), {}});
    c.tracks.push_back({kTail, swing(len, 10, 0, 1), {}});
    return c;
}

std::vector<Clip> clips() {
    std::vector<Clip> out;
    Clip idle{"animal_idle", 2.0f, "loop", {}};
    idle.tracks = {{kBody, {}, swing(2.0f, 0.012f, 0, 1)}, {kNeck, swing(2.0f, 3, 0), {}}, {kTail, swing(2.0f, 8, 0, 2), {}},
                   {kHead, swing(2.0f, 6, 0.3f, 1), {}}};
    out.push_back(idle);
    out.push_back(gait("animal_walk", 1.0f, 20, 0.02f, 4, false));
    out.push_back(gait("animal_run", 0.6f, 38, 0.06f, 8, true));
    Clip graze{"animal_graze", 2.0f, "loop", {}};
    // A positive pitch tips a bone forward: the neck swings down toward level and the muzzle
    // points into the grass.
    graze.tracks = {{kNeck, {{0, {72, 0, 0}}, {1, {74, 0, 0}}, {2, {72, 0, 0}}}, {}},
                    {kHead, {{0, {45, 0, 0}}, {0.5f, {49, 4, 0}}, {1.5f, {49, -4, 0}}, {2, {45, 0, 0}}}, {}},
                    {kTail, swing(2.0f, 12, 0, 2), {}}};
    out.push_back(graze);
    Clip a1{"animal_attack1", 0.8f, "once", {}};  // lunge and bite
    a1.tracks = {{kNeck, {{0, {}}, {0.25f, {-10, 0, 0}}, {0.45f, {30, 0, 0}}, {0.8f, {}}}, {}},
                 {kHead, {{0, {}}, {0.3f, {15, 0, 0}}, {0.45f, {-10, 0, 0}}, {0.8f, {}}}, {}},
                 {kBody, {{0, {}}, {0.45f, {-6, 0, 0}}, {0.8f, {}}}, {{0, {}}, {0.45f, {0, 0, 0.15f}}, {0.8f, {}}}}};
    out.push_back(a1);
    Clip a2{"animal_attack2", 0.9f, "once", {}};  // sideways swipe of the head
    a2.tracks = {{kNeck, {{0, {}}, {0.3f, {-10, -35, 0}}, {0.55f, {-15, 35, 0}}, {0.9f, {}}}, {}},
                 {kLeg[0], {{0, {}}, {0.4f, {-50, 0, 0}}, {0.9f, {}}}, {}}};
    out.push_back(a2);
    Clip a3{"animal_attack3", 1.1f, "once", {}};  // rear up and stamp
    a3.tracks = {{kBody, {{0, {}}, {0.45f, {22, 0, 0}}, {0.8f, {-4, 0, 0}}, {1.1f, {}}}, {}},
                 {kLeg[0], {{0, {}}, {0.45f, {-40, 0, 0}}, {0.8f, {10, 0, 0}}, {1.1f, {}}}, {}},
                 {kLeg[1], {{0, {}}, {0.45f, {-40, 0, 0}}, {0.8f, {10, 0, 0}}, {1.1f, {}}}, {}},
                 {kNeck, {{0, {}}, {0.45f, {20, 0, 0}}, {1.1f, {}}}, {}}};
    out.push_back(a3);
    Clip hit{"animal_hit", 0.45f, "once", {}};
    hit.tracks = {{kBody, {{0, {}}, {0.1f, {0, 0, 10}}, {0.45f, {}}}, {}}, {kNeck, {{0, {}}, {0.12f, {18, 0, 0}}, {0.45f, {}}}, {}}};
    out.push_back(hit);
    // The name dead bodies play: the body rolls onto its side and sinks to the ground.
    Clip death{"Death", 1.4f, "clampForever", {}};
    death.tracks = {{kBody, {{0, {}}, {0.6f, {0, 0, 40}}, {1.4f, {0, 0, 84}}}, {{0, {}}, {0.6f, {0, -0.25f, 0}}, {1.4f, {0, -0.55f, 0}}}},
                    {kNeck, {{0, {}}, {1.4f, {25, 0, 0}}}, {}},
                    {kHead, {{0, {}}, {1.4f, {15, 0, 20}}}, {}},
                    {kTail, {{0, {}}, {1.4f, {0, 20, 0}}}, {}}};
    for (int i = 0; i < 4; ++i) death.tracks.push_back({kLeg[i], {{0, {}}, {1.4f, {i < 2 ? -25.0f : 20.0f, 0, 0}}}, {}});
    out.push_back(death);
    // The same fall under the state name the short-lived body remover sets the speed of.
    Clip fall = death;
    fall.name = "deer_died";
    out.push_back(fall);
    return out;
}

std::string clipJson(const Clip& c) {
    std::ostringstream o;
    o << "{\n  \"length\": " << num(c.length) << ",\n  \"wrapMode\": \"" << c.wrap << "\",\n  \"relative\": true,\n  \"tracks\": {\n";
    for (size_t i = 0; i < c.tracks.size(); ++i) {
        const Track& t = c.tracks[i];
        o << "    \"" << t.path << "\": {";
        auto keys = [&](const char* what, const std::vector<Key>& ks) {
            o << " \"" << what << "\": [";
            for (size_t k = 0; k < ks.size(); ++k)
                o << (k ? ", " : "") << "[" << num(ks[k].t) << ", " << num(ks[k].v.x) << ", " << num(ks[k].v.y) << ", " << num(ks[k].v.z) << "]";
            o << "]";
        };
        if (!t.rotation.empty()) keys("rotation", t.rotation);
        if (!t.rotation.empty() && !t.position.empty()) o << ",";
        if (!t.position.empty()) keys("position", t.position);
        o << " }" << (i + 1 < c.tracks.size() ? "," : "") << "\n";
    }
    o << "  }\n}\n";
    return o.str();
}

// ---- sounds: each kind's voice is pitched by its size.
struct Kind {
    const char* key;
    float pitch;   ///< voice fundamental, Hz
    float weight;  ///< 0 light .. 1 huge: footstep depth and length
};
const Kind kKinds[] = {{"deer", 520, 0.15f}, {"fox", 760, 0.05f}, {"bear", 110, 0.5f}, {"wolf", 420, 0.2f},
                       {"sauropod", 55, 1.0f}, {"theropod", 85, 0.8f}, {"raptor", 330, 0.2f}};

Signal cry(float seconds, float f0, float fall, float rough, Rng& rng) {
    Envelope pitch{{0.0f, f0}, {seconds * 0.2f, f0 * 1.1f}, {seconds, f0 * fall}};
    Envelope level{{0.0f, 0.0f}, {std::min(0.05f, seconds * 0.2f), 1.0f}, {seconds * 0.7f, 0.7f}, {seconds, 0.0f}};
    VoiceShape v;
    v.f0 = [&](float t) { return pitch(t); };
    v.amplitude = level;
    v.formants = {{f0 * 2.2f + 300, 300, 1.0f}, {f0 * 4.5f + 900, 500, 0.5f}};
    v.tilt = 1.2f + rough;
    v.floor = 0.04f;
    v.maxHz = 8000;
    v.jitter = 0.01f + 0.05f * rough;
    Signal s = voice(seconds, v, rng);
    normalize(s, 1.0f);
    Signal air = breath(seconds, v.formants, [&](float t) { return level(t); }, rng);
    normalize(air, 1.0f);
    mixInto(s, air, 0.0f, 0.1f + 0.4f * rough);
    if (rough > 0) saturate(s, 1.0f + 3.0f * rough);
    finish(s, 1.0f, 25.0f);
    normalize(s, 0.9f);
    return s;
}

Signal footstep(const Kind& k, Rng& rng) {
    const float len = 0.08f + 0.35f * k.weight;
    Signal s = silence(len);
    const float hz = 220.0f - 180.0f * k.weight;
    Biquad lp = Biquad::make(Biquad::Kind::LowPass, 900.0f - 600.0f * k.weight, 0.7f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        const float env = std::exp(-t / (0.015f + 0.09f * k.weight));
        s[i] = env * (0.7f * std::sin(6.2831853f * hz * t) + 0.5f * lp.process(rng.bipolar()));
    }
    finish(s, 0.2f, 10.0f);
    normalize(s, 0.5f + 0.4f * k.weight);
    return s;
}

}  // namespace

bool generateAnimals(const std::string& out) {
    bool ok = true;
    for (const animalrig::Species& s : animalrig::kSpecies) {
        const auto all = animalrig::bones(s);
        const std::vector<Far> far = farMeshes(s, all);
        std::set<std::string> written;  // bones alike share one model
        for (size_t i = 0; i < all.size(); ++i) {
            const std::string name = animalrig::boneModel(s, all[i]);
            if (written.insert(name).second) ok &= write(out + "/models/" + name + ".json", model(all[i].parts, far[i]));
        }
    }
    for (const Clip& c : clips()) ok &= write(out + "/animations/" + c.name + ".json", clipJson(c));
    uint64_t seed = 100;
    for (const Kind& k : kKinds) {
        struct S {
            std::string name;
            Signal sig;
        };
        Rng rng(seed++);
        const float f = k.pitch;
        std::vector<S> sounds;
        sounds.push_back({"call", cry(0.5f + 1.2f * k.weight, f, 0.8f, k.weight * 0.6f, rng)});
        sounds.push_back({"step", footstep(k, rng)});
        sounds.push_back({"attack", cry(0.25f + 0.4f * k.weight, f * 0.8f, 0.6f, 0.8f, rng)});
        sounds.push_back({"hurt", cry(0.3f + 0.3f * k.weight, f * 1.3f, 0.7f, 0.3f, rng)});
        sounds.push_back({"death", cry(0.9f + 1.0f * k.weight, f * 1.1f, 0.45f, 0.4f, rng)});
        for (const S& e : sounds) {
            std::string error;
            std::filesystem::create_directories(out + "/sounds");
            if (!Wav::writeFile(out + "/sounds/animal_" + k.key + "_" + e.name + ".wav", WavData::fromMono(e.sig, kRate), error)) {
                Log::error("Sound " + error);
                ok = false;
            }
        }
    }
    return ok;
}

}  // namespace ws::contentgen
