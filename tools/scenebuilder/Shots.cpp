/*
 * Builds the objects a shot needs and gives the rest of the scene something to hit. buildShots
 * assembles new roots as Obj trees, among them an inactive holder of templates, the action camera
 * and the aim canvas. dressForShots instead edits objects that are already document data, walking
 * each tree and picking out objects by mesh or by name. Components refer to one another by
 * slash-separated object paths held as plain strings, so an object's name and each path that
 * mentions it have to change together. writeShotAssets writes the material files that the
 * renderers here name.
 */
#include "tools/scenebuilder/Shots.h"

#include <functional>
#include <string>

namespace scenegen {

namespace {

constexpr int kUiLayer = 5;
constexpr int kIgnoreRaycastLayer = 2;
const ws::Color kLabel{1, 0.95f, 0.82f, 1};

std::string idx(const char* base, int i) { return std::string(base) + "_" + std::to_string(i); }

// One point serves as both anchors and the pivot, so sizeDelta is the full size and the position
// runs from that point of the parent to the same point of the rectangle. With anchor {0, 1}, {110,
// -160} puts the top-left corner 110 right of and 160 below the parent's.
ws::Data anchored(ws::Vec2 anchor, ws::Vec2 pos, ws::Vec2 size) {
    return rec({{"anchorMin", anchor}, {"anchorMax", anchor}, {"pivot", anchor}, {"anchoredPosition", pos}, {"sizeDelta", size}});
}
Obj uiText(const std::string& name, ws::Vec2 anchor, ws::Vec2 pos, ws::Vec2 size, const std::string& t, int fontSize, int align) {
    Obj o(name);
    o.layer(kUiLayer).comp("RectTransform", anchored(anchor, pos, size));
    o.comp("Text", rec({{"text", t}, {"fontSize", fontSize}, {"color", kLabel}, {"alignment", align}, {"bold", true},
                        {"raycastTarget", false}}));
    return o;
}

/// A one-off burst of particles: what is left of a hit for a moment.
ws::Data burst(ws::Color start, ws::Color end, float speed, float size, int count, float gravity, float life) {
    // With an emission rate of 0 the particles come from the burst alone, and maxParticles equals
    // its count so none is cut off. They shrink to 0.3 of their start size: dust goes from 0.35 to
    // 0.105. Gravity is passed as a positive downward pull and negated here.
    return rec({{"duration", 0.2f}, {"loop", false}, {"startLifetime", life}, {"startSpeed", speed}, {"startSize", size},
                {"endSize", size * 0.3f}, {"startColor", start}, {"endColor", end}, {"emissionRate", 0}, {"burstCount", count},
                {"gravity", ws::Vec3{0, -gravity, 0}}, {"shapeAngle", 35}, {"maxParticles", count}});
}

Obj impactEffects() {
    Obj impact("ImpactFX");
    impact.comp("SurfaceImpact", rec({{"Dust", "ShotTemplates/ImpactFX/Dust"}, {"Splinters", "ShotTemplates/ImpactFX/Splinters"}}));
    impact.child(Obj("Dust").comp("ParticleSystem", burst({0.62f, 0.55f, 0.45f, 0.9f}, {0.7f, 0.65f, 0.58f, 0}, 2.5f, 0.35f, 24, 1.5f, 1.4f)));
    impact.child(Obj("Splinters").active(false).comp("ParticleSystem",
        burst({0.55f, 0.38f, 0.2f, 1}, {0.4f, 0.27f, 0.14f, 0.6f}, 5, 0.08f, 30, 9.81f, 0.9f)));
    return impact;
}

Obj bulletTemplate() {
    Obj b("Bullet");
    // On the ignore-raycast layer so no ray, its own included, ever stops on the bullet.
    b.tag("Bullet").layer(kIgnoreRaycastLayer);
    b.comp("SphereCollider", rec({{"radius", 0.03f}, {"isTrigger", true}}));
    b.comp("Rigidbody", rec({{"useGravity", true}, {"angularDrag", 0}}));
    b.comp("AS_Bullet", rec({{"ParticleHit", "ShotTemplates/ImpactFX"}}), false);
    b.comp("TrailRenderer", rec({{"time", 0.35f}, {"minVertexDistance", 0.05f}, {"startWidth", 0.025f}, {"endWidth", 0},
                                 {"startColor", ws::Color{1, 0.92f, 0.7f, 0.9f}}, {"endColor", ws::Color{1, 1, 1, 0}},
                                 {"material", "shot_trail"}}));
    b.comp("bulletRayHit").comp("bulletRayHit1").comp("bulletRayHit2");
    // Children 0 and 1 are the launch effects whose state machines the follow shot switches on and
    // then hides; the model comes after them so it stays in sight.
    b.child(Obj("MuzzleFlash").pos({0, 0, -0.04f}).scale({0.03f, 0.03f, 0.03f})
                .comp("MeshRenderer", rec({{"mesh", "sphere"}, {"materials", {"shot_glow"}}}))
                .comp("Animator", {}, false));
    // The shock ring flashes white-hot and cools to a fading amber over a quarter second.
    b.child(Obj("Shockwave").pos({0, 0, -0.08f}).scale({0.05f, 0.05f, 0.006f})
                .comp("MeshRenderer", rec({{"mesh", "sphere"}, {"materials", {"shot_shockwave"}}}))
                .comp("Animator", {}, false)
                .comp("FPSShaderColorGradient",
                      rec({{"TimeMultiplier", 0.25f},
                           {"Color", {rec({{"time", 0}, {"color", ws::Color{1, 1, 1, 0.95f}}}),
                                      rec({{"time", 0.4f}, {"color", ws::Color{1, 0.7f, 0.3f, 0.6f}}}),
                                      rec({{"time", 1}, {"color", ws::Color{0.8f, 0.35f, 0.1f, 0}}})}}})));
    b.child(Obj("BulletModel").rot({90, 0, 0}).scale({0.05f, 0.1f, 0.05f})
                .comp("MeshRenderer", rec({{"mesh", "capsule"}, {"materials", {"shot_brass"}}}))
                .comp("bulletRotate"));
    b.child(Obj("Behind").pos({0, 0.04f, -0.35f}));
    b.child(Obj("point2").pos({0.12f, 0.05f, -0.6f}));
    return b;
}

Obj blood() {
    return Obj("BloodFX").comp("ParticleSystem", burst({0.55f, 0.02f, 0.02f, 1}, {0.3f, 0, 0, 0}, 3, 0.12f, 28, 6, 0.8f));
}

Obj actionCamera() {
    // The position in this array is the preset's number: entry 2 becomes the child ActionPresets_2
    // and the third path in the camera's list. Reordering it changes which preset stands at
    // PresetIndex 0.
    const char* presets[] = {"AP_BulletFollowPreset", "AP_BulletFollowPreset1", "AP_FastHit", "AP_HitSlowPreset",
                             "AP_SlowHitPreset",      "AP_Slowmotion",          "BulletFollower"};
    Obj cam("ActionCamera");
    cam.comp("Camera", rec({{"fieldOfView", 50}, {"nearClipPlane", 0.02f}, {"farClipPlane", 1000}, {"depth", 5}}), false);
    cam.comp("AudioListener", {}, false);
    std::vector<ws::Data> refs;
    // The paths are made before the children exist, from the same idx call and the same bound as
    // the loop below, which keeps each path pointing at a real child.
    for (int i = 0; i < int(std::size(presets)); ++i) refs.push_back(V("ActionCamera/" + idx("ActionPresets", i)).d);
    // The time manager owns the time scale between the camera's own slow motions.
    cam.comp("AS_ActionCamera", rec({{"ActionPresets", list(refs)}, {"RandomIndex", false}, {"PresetIndex", 0},
                                     {"HaveAnotherTimeSytem", true}}));
    for (int i = 0; i < int(std::size(presets)); ++i) cam.child(Obj(idx("ActionPresets", i)).comp(presets[i]));
    cam.comp("ShotReplay", rec({{"ActionCamera", "ActionCamera"}, {"SuccessPanel", "successPanel"}, {"ReplayButton", "ReplayBtn"},
                                {"BulletStandIn", "ReplayBullet"}}));
    return cam;
}

/// What the replay shows where the bullet flew: the bullet's look, without its physics.
Obj replayBullet() {
    Obj b("ReplayBullet");
    b.active(false);
    // Rotation, scale, mesh and material repeat those of BulletModel in bulletTemplate; change
    // both, or the replay shows a different bullet.
    b.child(Obj("BulletModel").rot({90, 0, 0}).scale({0.05f, 0.1f, 0.05f})
                .comp("MeshRenderer", rec({{"mesh", "capsule"}, {"materials", {"shot_brass"}}})));
    return b;
}

Obj aimDisplay() {
    Obj canvas("AimCanvas");
    canvas.layer(kUiLayer).comp("RectTransform").comp("Canvas", rec({{"sortingOrder", 1}}));
    Obj aim("simpleAim");
    aim.layer(kUiLayer).comp("RectTransform", anchored({0.5f, 0.5f}, {0, 0}, {56, 56}));
    aim.comp("Image", rec({{"color", ws::Color{1, 0, 0, 1}}, {"sprite", "crosshair"}, {"raycastTarget", false}}));
    canvas.child(aim);
    // Clear of the score's distance line, which takes the 100 px across the screen centre.
    canvas.child(uiText("BodyDetectiontext", {0.5f, 0.5f}, {0, 75}, {200, 36}, "BODY", 26, 4).active(false));
    // Both readouts start hidden, 75 units from the centre. This one, 32 high, covers 59 to 91
    // below it, while the crosshair of 56 reaches only 28 either way.
    canvas.child(uiText("showDistance", {0.5f, 0.5f}, {0, -75}, {200, 32}, "0M", 22, 4).active(false));
    // The help text area sits right of the zoom slider and below the score, whose lines take the
    // top 100 screen pixels whatever the screen (160 canvas units is 107 px on a 480 px screen).
    // A dark backing keeps the light text readable over the snow's sky.
    canvas.child(Obj("HowToBacking").layer(kUiLayer).comp("RectTransform", anchored({0, 1}, {100, -154}, {350, 202}))
                     .comp("Image", rec({{"color", ws::Color{0, 0, 0, 0.35f}}, {"sprite", "panel"}, {"type", 1}, {"raycastTarget", false}})));
    // Lies inside HowToBacking with an even margin: the backing starts 10 further left and 6
    // higher and is 20 wider and 12 taller, so 10 remain at each side and 6 above and below. Move
    // or resize the two together. The text is added after the backing so that it is drawn on top.
    Obj help = uiText("HowTo", {0, 1}, {110, -160}, {330, 190}, "", 17, 0);
    help.comp("HowTo", rec({{"presetname", "Preset 0"}, {"actioncam", "ActionCamera"}, {"backing", "AimCanvas/HowToBacking"},
                            {"scope", "WeaponCanvas/crossHairOwnUse"}}));
    canvas.child(help);
    return canvas;
}

// ---- what the bullet meets

struct Zone {
    // The zone objects get no position of their own, so this centre is an offset from the target's
    // origin.
    ws::Vec3 center;
    float radius, height;
};
struct ZoneRow {
    const char* mesh;
    Zone body, head;
};
// Along each placeholder's length (z), in its model's units.
const ZoneRow kZones[] = {
    {"target_deer", {{0, 1.05f, 0}, 0.34f, 1.44f}, {{0, 1.75f, 0.82f}, 0.17f, 0.48f}},
    {"target_fox", {{0, 0.4f, 0}, 0.18f, 0.84f}, {{0, 0.52f, 0.45f}, 0.11f, 0.36f}},
    {"target_bear", {{0, 1, 0}, 0.7f, 2.24f}, {{0, 1.25f, 1.15f}, 0.38f, 0.9f}},
    {"target_raptor", {{0, 1, 0}, 0.36f, 1.53f}, {{0, 1.35f, 0.75f}, 0.19f, 0.7f}},
    {"target_theropod", {{0, 2.4f, 0}, 1.08f, 4.08f}, {{0, 3.4f, 1.9f}, 0.54f, 1.92f}},
    {"target_sauropod", {{0, 3.2f, 0}, 1.92f, 7.68f}, {{0, 7.4f, 5.4f}, 0.48f, 1.8f}},
};

struct SceneryRow {
    const char* mesh;
    const char* tag;
    const char* collider;
    ws::Data fields;
};

// Takes the mesh name from the first MeshRenderer that has a fields record. Without one the result
// is an empty string, which equals no row of the two tables, so the object gets neither zones nor
// a scenery collider.
std::string meshOf(const ws::Data& o) {
    if (const ws::Data* comps = o.find("components"))
        for (const ws::Data& c : comps->items)
            if (c.getString("type") == "MeshRenderer")
                if (const ws::Data* f = c.find("fields")) return f->getString("mesh");
    return {};
}

// Appends to the object's component list, creating the list first when there is none. The loop is
// there to get a pointer that can be written through; the push changes only that list, so the
// pointer stays valid.
void addComponent(ws::Data& o, const std::string& type, ws::Data fields) {
    ws::Data c = rec({{"type", type}, {"fields", std::move(fields)}});
    ws::Data* comps = nullptr;
    for (auto& [k, v] : o.fields)
        if (k == "components") comps = &v;
    if (!comps) comps = &o.set("components", ws::Data::makeArray());
    comps->items.push_back(std::move(c));
}

// Does for the children list what addComponent does for components. The child is turned into data
// at this call, so later changes to the Obj do not reach the scene.
void addChild(ws::Data& o, const Obj& child) {
    ws::Data* kids = nullptr;
    for (auto& [k, v] : o.fields)
        if (k == "children") kids = &v;
    if (!kids) kids = &o.set("children", ws::Data::makeArray());
    kids->items.push_back(child.data());
}

void eachObject(ws::Data& o, const std::function<void(ws::Data&)>& fn) {
    // Runs before the children are looked up, so fn may add children to the object it is given,
    // and those are visited too. The zones added by dressForShots have no MeshRenderer and another
    // name than FPSCamera, so they gain nothing more; an fn whose new children matched again would
    // never finish.
    fn(o);
    for (auto& [k, v] : o.fields)
        if (k == "children")
            for (ws::Data& c : v.items) eachObject(c, fn);
}

Obj zone(const char* name, const char* receiver, const Zone& z, bool head) {
    Obj o(name);
    if (head) o.tag("Head");
    o.comp("CapsuleCollider", rec({{"center", z.center}, {"radius", z.radius}, {"height", z.height}, {"direction", 2}}));
    o.comp(receiver, rec({{"ParticleHit", "ShotTemplates/BloodFX"}, {"Sounds", {head ? "hit_head" : "hit_body", "hit_body"}}}));
    return o;
}

}  // namespace

std::vector<Obj> buildShots() {
    Obj templates("ShotTemplates");
    // The holder is inactive so that what hangs under it serves as a template only, even the
    // children that are active themselves.
    templates.active(false);
    templates.child(bulletTemplate()).child(impactEffects()).child(blood());
    std::vector<Obj> out;
    out.push_back(templates);
    out.push_back(actionCamera());
    out.push_back(replayBullet());
    out.push_back(Obj("bulletDetector").comp("bulletDetector", rec({{"ActionPresets", "bulletDetector/ActionPresets"}, {"time", "TimeManager"}}))
                      .child(Obj("ActionPresets").comp("follow")));
    out.push_back(aimDisplay());
    return out;
}

// Meant to run once per scene: nothing checks for earlier additions, so a second run would add
// another HitBody, HitHead and collider. The scenery shapes start well above the object's origin:
// the pine's capsule, centred at 4.75 and 6.5 high, at 4.75 - 3.25 = 1.5, and the rock's box at
// 0.95 - 0.1 = 0.85.
void dressForShots(std::vector<ws::Data>& roots) {
    // Every collider stands clear of the ground: a static collider touching the terrain is tested
    // against its triangles every physics step.
    const SceneryRow scenery[] = {
        {"env_pine", "Wood", "CapsuleCollider", rec({{"center", ws::Vec3{0, 4.75f, 0}}, {"radius", 1.0f}, {"height", 6.5f}})},
        {"env_pine_tall", "Wood", "CapsuleCollider", rec({{"center", ws::Vec3{0, 6.75f, 0}}, {"radius", 1.0f}, {"height", 10.5f}})},
        {"env_broadleaf", "Wood", "CapsuleCollider", rec({{"center", ws::Vec3{0, 3.9f, 0}}, {"radius", 1.3f}, {"height", 5}})},
        {"env_rock", "Rock", "BoxCollider", rec({{"center", ws::Vec3{0, 0.95f, 0}}, {"size", ws::Vec3{1.8f, 0.2f, 1.5f}}})},
    };
    for (ws::Data& root : roots)
        eachObject(root, [&](ws::Data& o) {
            const std::string mesh = meshOf(o);
            for (const ZoneRow& z : kZones)
                if (mesh == z.mesh) {
                    addChild(o, zone("HitBody", "Hit_Body", z.body, false));
                    addChild(o, zone("HitHead", "Hit_Head", z.head, true));
                }
            for (const SceneryRow& s : scenery)
                if (mesh == s.mesh) {
                    o.set("tag", V(s.tag).d);
                    addComponent(o, s.collider, s.fields);
                }
            if (o.getString("name") == "FPSCamera")
                addComponent(o, "camRAy", rec({{"simpleAim", "AimCanvas/simpleAim"}, {"showDistance", "AimCanvas/showDistance"},
                                               {"BodyDetectiontext", "AimCanvas/BodyDetectiontext"}}));
        });
}

bool writeShotAssets(const std::string& dir) {
    struct Mat {
        const char* name;
        ws::Data d;
    };
    const Mat materials[] = {
        {"shot_brass", rec({{"shader", "lit"}, {"color", "#d9a441"}})},
        {"shot_glow", rec({{"shader", "unlit"}, {"color", "#ffe7a0"}})},
        {"shot_trail", rec({{"shader", "unlit"}, {"color", "#fff3d6"}})},
        {"shot_shockwave", rec({{"shader", "transparent"}, {"color", "#ffe7a0"}, {"colors", rec({{"_TintColor", "#ffffff"}})}})},
    };
    bool ok = true;
    // The &= does not short-circuit, so after a failed write the remaining materials are still
    // written and the result stays false. Each file is named after its row, and the renderers
    // above use that same name.
    for (const Mat& m : materials) ok &= writeFile(dir + "/materials/" + m.name + ".json", writeJson(m.d));
    return ok;
}

}  // namespace scenegen
