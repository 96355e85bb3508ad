/*
 * Turns the rifle table into the first-person player: the object tree with its cameras and guns,
 * the scope and zoom canvas, and the clips, models and shell prefab they name. A rifle's row index
 * is its gun number, and it runs through object names, paths, mesh names and clip files, so
 * reordering rows renumbers them all. Objects find each other by string paths, so a renamed object
 * must be renamed in the paths too. buildPlayerRig and buildWeaponCanvas only return data, while
 * writeRigAssets puts the files on disk. linkShots comes last, on roots that already hold the rig
 * and the canvases, because it edits the finished guns in place.
 */
#include "tools/scenebuilder/PlayerRig.h"

#include <functional>
#include <vector>

#include "tools/scenebuilder/LevelTables.h"
#include "tools/scenebuilder/RifleTable.h"

namespace scenegen {

namespace {

constexpr int kGunLayer = 8;  // drawn by the gun-view camera only
constexpr int kUiLayer = 5;
const char* kRig = "Player";
const char* kCamera = "Player/Head/FPSCamera";

/// One row of tools/rifles.json.
struct Rifle {
    // rifles() assigns these fields from the row without a check, except barrel and zoom; the
    // defaults of the others do not survive loading.
    std::string name, shot;
    bool semiAuto = false;
    int damage = 10, magazine = 5, spread = 0;
    float speed = 790, fireRate = 0.2f, cooldown = 0.8f, kick = 10, sway = 0.1f, reload = 1.6f, bolt = 0.9f, barrel = 0.5f;
    std::vector<float> zoom;
};

const std::vector<Rifle>& rifles() {
    // Built on the first call and kept, so the rig, the canvas and the clips see the same rows in
    // the same order for the whole run.
    static const std::vector<Rifle> rows = [] {
        std::vector<Rifle> out;
        for (const ws::Data& r : rifleRows()) {
            Rifle x;
            x.name = r.getString("name");
            x.shot = r.getString("shot");
            x.semiAuto = r.getBool("semiAuto");
            x.damage = int(r.getNumber("damage"));
            x.magazine = int(r.getNumber("magazine"));
            x.spread = int(r.getNumber("spread"));
            x.speed = float(r.getNumber("speed"));
            x.fireRate = float(r.getNumber("fireRate"));
            x.cooldown = float(r.getNumber("cooldown"));
            x.kick = float(r.getNumber("kick"));
            x.sway = float(r.getNumber("sway"));
            x.reload = float(r.getNumber("reload"));
            x.bolt = float(r.getNumber("bolt"));
            // A row without a model keeps the default barrel of 0.5; a row without a zoom list
            // gets an empty one.
            if (const ws::Data* m = r.find("model")) x.barrel = float(m->getNumber("barrel"));
            if (const ws::Data* z = r.find("zoom"))
                for (const ws::Data& f : z->items) x.zoom.push_back(float(f.number));
            out.push_back(x);
        }
        return out;
    }();
    return rows;
}

// Gun 2 gives "Player/Head/FPSCamera/GunsModel_2/Rifle_2". buildPlayerRig and rifle() create
// objects under these names, so the three places must agree.
std::string rifleAt(int g) { return std::string(kCamera) + "/GunsModel_" + std::to_string(g) + "/Rifle_" + std::to_string(g); }
std::string at(int g, const char* what) { return rifleAt(g) + "/" + what; }
// Serves both as the name in the Gun and Animation fields and as the file name in writeClips, for
// example fp_rifle_2_bolt, which keeps the two in step.
std::string clipName(int g, const char* pose) { return "fp_rifle_" + std::to_string(g) + "_" + pose; }

ws::Data rectAt(ws::Vec2 anchorMin, ws::Vec2 anchorMax, ws::Vec2 pivot, ws::Vec2 pos, ws::Vec2 size) {
    return rec({{"anchorMin", anchorMin}, {"anchorMax", anchorMax}, {"pivot", pivot}, {"anchoredPosition", pos}, {"sizeDelta", size}});
}

ws::Data area(int position, ws::Vec4 rect, const char* bg, const char* knob) {
    // A null bg or knob leaves its key out altogether instead of writing an empty name.
    ws::Data d = rec({{"Position", position}, {"ButtonArea", V({rect.x, rect.y, rect.z, rect.w})}});
    if (bg) d.set("ImgBG", V(bg).d);
    if (knob) d.set("ImgButton", V(knob).d);
    return d;
}

// The rifle as the player holds it: the root carries the Gun; its child "Gun" (the pivot the clips
// turn) carries the showroom model, turned so the barrel points ahead, with the bolt knob, the
// magazine and the muzzle glow; the casing port sits on the right.
Obj rifle(int g, const Rifle& r) {
    Obj root("Rifle_" + std::to_string(g));
    // The layer is set again on each drawn part below, because the cameras pick objects by layer;
    // a part left off it would show in the main view and vanish from the gun view.
    root.layer(kGunLayer).pos({0.2f, -0.2f, 0.46f}).scale({0.8f, 0.8f, 0.8f});
    std::vector<ws::Data> zoom;
    for (float f : r.zoom) zoom.push_back(V(f).d);
    // Clip and ClipSize both take the magazine size, so a rifle starts full. Bullets is absent
    // here and simpleAim points at this rig's own canvas; linkShots adds the first and may
    // redirect the second.
    ws::Data gun = rec({
        {"Shell", "prefab:weapon/Shell"},
        {"ShellSpawn", at(g, "ShellSpawn")},
        {"NormalCamera", kCamera},
        {"FireRate", r.fireRate},
        {"KickPower", r.kick},
        {"ZoomFOVLists", list(zoom)},
        {"CooldownTime", r.cooldown},
        {"BoltTime", 0.35f},
        {"SoundGunFire", r.shot},
        {"SoundBoltStart", "bolt_start"},
        {"SoundBoltEnd", "bolt_end"},
        {"SoundReloadStart", "reload_start"},
        {"SoundReloadEnd", "reload_end"},
        {"SemiAuto", r.semiAuto},
        {"Spread", r.spread},
        {"Clip", r.magazine},
        {"ClipSize", r.magazine},
        {"AmmoIn", 1},
        {"IdlePose", clipName(g, "idle")},
        {"ShootPose", clipName(g, "shoot")},
        {"ReloadPose", clipName(g, "reload")},
        {"BoltPose", clipName(g, "bolt")},
        {"crossHairOwnUse", "WeaponCanvas/crossHairOwnUse"},
        {"simpleAim", "WeaponCanvas/simpleAim"},
        {"mainSlider", "WeaponCanvas/mainSlider"},
        {"followCam", std::string(kCamera) + "/FollowCam"},
        {"gunCam", std::string(kCamera) + "/GunCamera"},
        {"time", "TimeManager"},
        {"followCamEndPosition", std::string(kCamera) + "/followCamEndPosition"},
        {"followInitialPosition", std::string(kCamera) + "/followInitialPosition"},
        {"fireGlow", at(g, "Gun/Muzzle")},
        {"Sway", r.sway},
        {"BulletDamage", r.damage},
        {"BulletSpeed", r.speed},
    });
    std::vector<ws::Data> clips;
    // The list holds the same four poses the Gun fields name; a new pose has to be added here, in
    // those fields and in writeClips.
    for (const char* pose : {"idle", "shoot", "reload", "bolt"}) clips.push_back(V(clipName(g, pose)).d);
    root.comp("Gun", gun)
        .comp("Animation", rec({{"clip", clipName(g, "idle")}, {"clips", list(clips)}}))
        .comp("AudioSource", rec({{"playOnAwake", false}}));

    const std::string mesh = "guns/rifle_" + std::to_string(g);
    Obj model("Gun");
    model.layer(kGunLayer).rot({0, -90, 0}).comp("MeshRenderer", rec({{"mesh", mesh}, {"materials", {"guns/showroom_rifle"}}}));
    model.child(Obj("Bolt").layer(kGunLayer).pos({-0.14f, -0.01f, 0.06f}).comp("MeshRenderer", rec({{"mesh", "fp_bolt"}, {"materials", {"fp_rifle"}}})));
    model.child(Obj("Magazine").layer(kGunLayer).pos({-0.02f, -0.07f, 0}).comp("MeshRenderer", rec({{"mesh", "fp_magazine"}, {"materials", {"fp_rifle"}}})));
    // The muzzle lies along the barrel's x axis: the default barrel of 0.5 puts it at 0.64. Its 90
    // degree turn cancels the pivot's -90, so the glow leaves straight ahead. With an emission
    // rate of 0, the particles come from the burst of 14 alone.
    model.child(Obj("Muzzle").layer(kGunLayer).pos({0.14f + r.barrel, 0, 0}).rot({0, 90, 0})
                    .comp("ParticleSystem", rec({{"duration", 0.1f}, {"loop", false}, {"playOnAwake", false}, {"startLifetime", 0.09f},
                                                 {"startSpeed", 1.5f}, {"startSize", 0.09f}, {"endSize", 0.02f},
                                                 {"startColor", ws::Color{1, 0.78f, 0.35f, 1}}, {"endColor", ws::Color{1, 0.35f, 0.1f, 0}},
                                                 {"emissionRate", 0}, {"burstCount", 14}, {"shapeAngle", 18}, {"worldSpace", false},
                                                 {"additive", true}})));
    // The model hangs under the root, and so does the casing port below, as its sibling. The clips
    // move the model, so the port stays still while the gun tilts or kicks.
    root.child(model);
    // The port on the right of the receiver; its right-hand axis is the throw, tipped a little up.
    root.child(Obj("ShellSpawn").pos({0.035f, 0.02f, -0.12f}).rot({0, 0, -25}));
    return root;
}

Obj camera(const std::string& name, ws::Data fields, bool enabled = true) {
    Obj o(name);
    o.comp("Camera", fields, enabled);
    return o;
}

ws::Data clip(float length, const char* wrap, ws::Data tracks) {
    // Relative keys are offsets from the rest pose, so the same tracks work wherever the part is
    // placed; track names are the names of the child objects.
    return rec({{"length", length}, {"wrapMode", wrap}, {"relative", true}, {"tracks", tracks}});
}
// Each key is time in seconds followed by x, y and z.
ws::Data keys(std::initializer_list<V> k) {
    std::vector<ws::Data> out;
    for (const V& v : k) out.push_back(v.d);
    return list(out);
}

// Relative clips on the "Gun" pivot (barrel along its +x; a negative z turn lifts the muzzle),
// the bolt knob and the magazine. Bolt and reload hold their last pose, so their normalized time
// keeps counting past the gun's thresholds.
bool writeClips(const std::string& dir, int g, const Rifle& r) {
    // A harder kick throws the gun further: kick 10 gives 0.03 + 0.04 = 0.07 back and 2 + 3.5 =
    // 5.5 degrees of lift.
    const float kickBack = 0.03f + r.kick * 0.004f, lift = 2 + r.kick * 0.35f;
    const float b = r.bolt, l = r.reload;
    // The first and last keys are equal, so the loop has no jump at 3 seconds.
    ws::Data idle = clip(3, "loop", rec({{"Gun", rec({{"position", keys({V({0, 0, 0, 0}), V({1.5f, 0, -0.004f, 0}), V({3, 0, 0, 0})})},
                                                      {"rotation", keys({V({0, 0, 0, 0}), V({1.5f, 0, 0, -0.6f}), V({3, 0, 0, 0})})}})}}));
    // The recoil peaks at 0.04 seconds and eases back over the remaining 0.31. Its length is fixed
    // and does not follow the rifle's fire rate.
    ws::Data shoot = clip(0.35f, "once", rec({{"Gun", rec({{"position", keys({V({0, 0, 0, 0}), V({0.04f, 0, 0.01f, -kickBack}), V({0.35f, 0, 0, 0})})},
                                                           {"rotation", keys({V({0, 0, 0, 0}), V({0.04f, 0, 0, -lift}), V({0.35f, 0, 0, 0})})}})}}));
    // Times are fractions of the rifle's bolt time, so the motion stretches with it. At 0.9
    // seconds the knob is up at 0.18, back at 0.36, held until about 0.5, forward at 0.675 and
    // down at 0.81. The gun stays tilted from 0.18 to 0.675, the whole time the knob is raised and
    // worked.
    ws::Data bolt = clip(b, "clampForever",
                         rec({{"Gun", rec({{"rotation", keys({V({0, 0, 0, 0}), V({0.2f * b, 28, 0, 7}), V({0.75f * b, 28, 0, 7}), V({b, 0, 0, 0})})}})},
                              {"Bolt", rec({{"position", keys({V({0, 0, 0, 0}), V({0.2f * b, 0, 0.03f, 0}), V({0.4f * b, -0.1f, 0.03f, 0}),
                                                               V({0.55f * b, -0.1f, 0.03f, 0}), V({0.75f * b, 0, 0.03f, 0}), V({0.9f * b, 0, 0, 0}),
                                                               V({b, 0, 0, 0})})}})}}));
    // At 1.6 seconds the gun is tilted by 0.32, the magazine is out from 0.4 to 0.88 and home at
    // 1.12, and the gun starts to level at 1.28. The magazine must be home before the gun levels,
    // or it would be seen floating into place.
    ws::Data reload = clip(l, "clampForever",
                           rec({{"Gun", rec({{"rotation", keys({V({0, 0, 0, 0}), V({0.2f * l, -30, 0, 26}), V({0.8f * l, -30, 0, 26}), V({l, 0, 0, 0})})},
                                             {"position", keys({V({0, 0, 0, 0}), V({0.2f * l, 0, -0.06f, 0}), V({0.8f * l, 0, -0.06f, 0}), V({l, 0, 0, 0})})}})},
                                {"Magazine", rec({{"position", keys({V({0, 0, 0, 0}), V({0.25f * l, 0, -0.25f, 0}), V({0.55f * l, 0, -0.25f, 0}),
                                                                    V({0.7f * l, 0, 0, 0}), V({l, 0, 0, 0})})}})}}));
    bool ok = true;
    // The &= does not short-circuit, so a failed write still lets the other clips be written and
    // only turns the result false.
    ok &= writeFile(dir + "/animations/" + clipName(g, "idle") + ".json", writeJson(idle));
    ok &= writeFile(dir + "/animations/" + clipName(g, "shoot") + ".json", writeJson(shoot));
    ok &= writeFile(dir + "/animations/" + clipName(g, "bolt") + ".json", writeJson(bolt));
    ok &= writeFile(dir + "/animations/" + clipName(g, "reload") + ".json", writeJson(reload));
    return ok;
}

ws::Data part(const char* shape, ws::Vec3 pos, const char* color, ws::Data extra) {
    ws::Data d = rec({{"shape", shape}, {"position", pos}, {"color", color}});
    // The extra fields hold what differs by shape, such as radius or size.
    for (auto& [k, v] : extra.fields) d.set(k, v);
    return d;
}

}  // namespace

Obj buildPlayerRig(ws::Vec3 position, float yaw) {
    const std::vector<Rifle>& table = rifles();
    Obj rig(kRig);
    // The whole rig starts inactive, so something else in the scene has to switch it on.
    rig.tag("Player").active(false).pos(position).rot({0, yaw, 0});
    // Debug movers: still unless the game is started with --free-movers.
    rig.comp("SimpleController").comp("FreeCamera");
    std::vector<ws::Data> guns;
    // The list order is the gun number, matching the GunsModel_ entries added under the camera
    // below.
    for (size_t g = 0; g < table.size(); ++g) guns.push_back(V(rifleAt(int(g))).d);
    // Half of the 1.8 height equals the centre's 0.9, so the capsule's bottom is at the rig's
    // origin and position means the feet.
    rig.comp("CharacterController", rec({{"radius", 0.35f}, {"height", 1.8f}, {"center", ws::Vec3{0, 0.9f, 0}}}))
        .comp("CharacterMotor")
        .comp("DamageCharacter", rec({{"TotalHealth", 100}}))  // what animal attacks hurt
        // A blow at an animal within reach of the click, landing a moment later.
        .comp("PlayerWeapon", rec({{"impactHitAnimalSounds", {"hit_body", "hit_head"}}, {"impactHitOtherSounds", {"shell_clink_0"}}}))
        .comp("AudioSource", rec({{"playOnAwake", false}}))
        .comp("GunHanddle", rec({{"FPScamera", kCamera}, {"Guns", list(guns)}, {"mainSlider", "WeaponCanvas/mainSlider"}}))
        .comp("FPSInputController", rec({{"controller", "Player/Head"}, {"gunHandle", kRig}}))
        .comp("FPSTouchController",
              rec({{"controller", "Player/Head"}, {"gunHandle", kRig},
                   {"Move", area(7, {120, -100, 240, 240}, "touch_pad", "touch_knob")},
                   {"Aim", area(4, {-20, 110, 560, 360}, "touch_aim", nullptr)},
                   {"Fire", area(8, {-40, -40, 170, 170}, nullptr, "touch_fire")},
                   {"Zoom", area(8, {-235, -70, 130, 130}, nullptr, "touch_zoom")},
                   {"Jump", area(8, {-40, -240, 110, 110}, nullptr, nullptr)}}));
    rig.child(Obj("PlayerBody").pos({0, 0.9f, 0}).comp("MeshRenderer", rec({{"mesh", "capsule"}, {"materials", {"target_placeholder"}}})));

    // The look turns the head pivot; the camera bobs 0.3 above it at rest.
    Obj head("Head");
    head.pos({0, 1.4f, 0}).comp("FPSController", rec({{"FPSCamera", kCamera}, {"GunView", std::string(kCamera) + "/GunCamera"}}));
    // The two masks complement each other: layer 8 is bit 256, left out here and the only one in
    // GunCamera. The gun camera's near plane of 0.01 keeps the close rifle from being cut open.
    Obj cam = camera("FPSCamera", rec({{"fieldOfView", 60}, {"nearClipPlane", 0.1f}, {"farClipPlane", 1000}, {"cullingMask", ~(1 << kGunLayer)}}));
    cam.tag("MainCamera").comp("AudioListener");
    cam.child(camera("GunCamera", rec({{"fieldOfView", 50}, {"nearClipPlane", 0.01f}, {"farClipPlane", 5}, {"depth", 1}, {"clearFlags", 3},
                                       {"cullingMask", 1 << kGunLayer}})));
    // Both the camera and its SmoothFollow start disabled, so the main view is not covered until
    // they are enabled. The Gun fields refer to this object by path.
    cam.child(camera("FollowCam", rec({{"fieldOfView", 50}, {"nearClipPlane", 0.05f}, {"farClipPlane", 1000}, {"depth", 2}}), false)
                  .pos(round3(ws::Vec3{-0.545f, 0.07f, -0.982f}))
                  .rot({0, 27.055f, 0})
                  .comp("SmoothFollow", {}, false));
    // These two are bare transforms that carry a pose; the Gun fields name them, so they must stay
    // children of this camera.
    cam.child(Obj("followCamEndPosition").pos({-0.6f, 0.15f, -0.4f}));
    cam.child(Obj("followInitialPosition").rot({4, 30, 0}));
    // Each rifle sits in the HUD's entry for its gun number, which the level shows for the gun chosen
    // in the shop and hides for the others.
    for (size_t g = 0; g < table.size(); ++g) cam.child(Obj("GunsModel_" + std::to_string(g)).layer(kGunLayer).child(rifle(int(g), table[g])));
    head.child(cam);
    rig.child(head);
    rig.child(Obj("PlayerExtras"));
    return rig;
}

Obj buildWeaponCanvas() {
    auto ui = [](const std::string& name, ws::Data rect) {
        Obj o(name);
        o.layer(kUiLayer).comp("RectTransform", rect);
        return o;
    };
    const ws::Color black{0, 0, 0, 1};
    Obj canvas("WeaponCanvas");
    // Under the HUD, scaled by the screen height so the scope picture is exactly as tall.
    canvas.layer(kUiLayer).comp("RectTransform").comp("Canvas", rec({{"sortingOrder", -1}, {"matchWidthOrHeight", 1}}));
    // Anchors from 0 to 1 with a height of 0 stretch the picture over the full canvas height,
    // while the width stays 720. It starts hidden.
    Obj scope = ui("crossHairOwnUse", rectAt({0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {720, 0}));
    scope.active(false).comp("Image", rec({{"color", ws::Color{1, 1, 1, 1}}, {"sprite", "scope_overlay"}, {"raycastTarget", false}}));
    // Black side panels fill what the picture leaves free. Each overlaps it by 1 unit so no bright
    // seam shows, and together they cover 720 + 2 * 1399 = 3518 units across. As children of the
    // scope they show and hide with it.
    scope.child(ui("ScopeLeft", rectAt({0, 0}, {0, 1}, {1, 0.5f}, {1, 0}, {1400, 0})).comp("Image", rec({{"color", black}, {"raycastTarget", false}})));
    scope.child(ui("ScopeRight", rectAt({1, 0}, {1, 1}, {0, 0.5f}, {-1, 0}, {1400, 0})).comp("Image", rec({{"color", black}, {"raycastTarget", false}})));
    canvas.child(scope);
    canvas.child(ui("simpleAim", rectAt({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 64}))
                     .comp("Image", rec({{"color", ws::Color{1, 1, 1, 0.85f}}, {"sprite", "crosshair"}, {"raycastTarget", false}})));

    // The zoom slider on the left edge: one notch per scope step; every rifle hears it.
    std::vector<ws::Data> calls;
    // The calls go to all rifles of the table, so its row count must match the rig's; both read
    // rifles().
    for (size_t g = 0; g < rifles().size(); ++g)
        calls.push_back(rec({{"target", rifleAt(int(g))}, {"component", "Gun"}, {"method", "sliderValue"}}));
    Obj slider = ui("mainSlider", rectAt({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {50, 10}, {30, 300}));
    // The slider starts with the three whole stops 0, 1 and 2. Fill, handle and caption turn
    // raycastTarget off, so a touch on them reaches this image.
    slider.comp("Image", rec({{"color", ws::Color{0.05f, 0.06f, 0.05f, 0.6f}}}))
        .comp("Slider", rec({{"minValue", 0}, {"maxValue", 2}, {"wholeNumbers", true}, {"direction", 2},
                             {"fillRect", "WeaponCanvas/mainSlider/Fill"}, {"handleRect", "WeaponCanvas/mainSlider/Handle"},
                             {"onValueChanged", list(calls)}}));
    slider.child(ui("Fill", rectAt({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-12, 0}))
                     .comp("Image", rec({{"color", ws::Color{1, 0.86f, 0.45f, 0.8f}}, {"raycastTarget", false}})));
    slider.child(ui("Handle", rectAt({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {46, 30}))
                     .comp("Image", rec({{"color", ws::Color{1, 1, 1, 1}}, {"sprite", "button_normal"}, {"type", 1}, {"raycastTarget", false}})));
    // The caption sits on a dark tag so it reads over snow as well as grass.
    slider.child(ui("ZoomTag", rectAt({0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -6}, {76, 30}))
                     .comp("Image", rec({{"color", ws::Color{0.05f, 0.06f, 0.05f, 0.6f}}, {"raycastTarget", false}})));
    // Added after the tag so the text draws over it. Both hang from the slider's lower edge and
    // end 36 below it: 6 + 30 and 8 + 28.
    slider.child(ui("ZoomLabel", rectAt({0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -8}, {80, 28}))
                     .comp("Text", rec({{"text", "ZOOM"}, {"fontSize", 18}, {"color", ws::Color{1, 0.95f, 0.82f, 1}}, {"alignment", 4},
                                        {"bold", true}, {"raycastTarget", false}})));
    canvas.child(slider);
    return canvas;
}

namespace {

// Points into d itself, so callers edit the tree in place; null when the key is missing.
ws::Data* member(ws::Data& d, const char* key) {
    for (auto& [k, v] : d.fields)
        if (k == key) return &v;
    return nullptr;
}

// The first match wins. The pointer goes stale once the list grows or loses an element.
ws::Data* childNamed(std::vector<ws::Data>& list, const std::string& name) {
    for (ws::Data& o : list)
        if (o.getString("name") == name) return &o;
    return nullptr;
}

ws::Data* atPath(std::vector<ws::Data>& roots, const std::string& first, const std::string& second) {
    // Looks exactly two levels deep, and a missing root, a root without children or a missing
    // child all give null.
    ws::Data* top = childNamed(roots, first);
    ws::Data* kids = top ? member(*top, "children") : nullptr;
    return kids ? childNamed(kids->items, second) : nullptr;
}

void eachGun(ws::Data& o, const std::function<void(ws::Data& fields)>& fn) {
    // Matches on the component type, not the object name, so the model child called "Gun" is
    // passed by. It descends through inactive objects too, which matters because the rig starts
    // inactive.
    if (ws::Data* comps = member(o, "components"))
        for (ws::Data& c : comps->items)
            if (c.getString("type") == "Gun")
                if (ws::Data* f = member(c, "fields")) fn(*f);
    if (ws::Data* kids = member(o, "children"))
        for (ws::Data& k : kids->items) eachGun(k, fn);
}

}  // namespace

void linkShots(std::vector<ws::Data>& roots) {
    // Both targets are looked up before any gun is touched. A missing one leaves that field as it
    // was, so a scene without an AimCanvas keeps the crosshair of WeaponCanvas.
    const bool bullet = atPath(roots, "ShotTemplates", "Bullet") != nullptr;
    const bool aim = atPath(roots, "AimCanvas", "simpleAim") != nullptr;
    for (ws::Data& root : roots)
        eachGun(root, [&](ws::Data& f) {
            if (bullet) f.set("Bullets", V("ShotTemplates/Bullet").d);
            if (aim) f.set("simpleAim", V("AimCanvas/simpleAim").d);
        });
    // The guns still point at the WeaponCanvas crosshair in this case, so it has to stay.
    if (!aim) return;
    // With the guns redirected, the old crosshair would be a second one on screen, so it is
    // dropped. Calling this again finds nothing left to erase.
    if (ws::Data* canvas = childNamed(roots, "WeaponCanvas"))
        if (ws::Data* kids = member(*canvas, "children"))
            std::erase_if(kids->items, [](const ws::Data& c) { return c.getString("name") == "simpleAim"; });
}

bool writeRigAssets(const std::string& dir) {
    bool ok = true;
    const std::vector<Rifle>& table = rifles();
    // An empty table counts as failure, though the shared models and the prefab below are still
    // written.
    ok &= !table.empty();
    for (size_t g = 0; g < table.size(); ++g) ok &= writeClips(dir, int(g), table[g]);

    const ws::Data bolt = rec({{"parts", {part("sphere", {0, 0, 0}, "#3a3d42", rec({{"radius", 0.02f}, {"segments", 8}}))}}});
    // The box is 0.06 tall and centred 0.03 below the origin, so its top sits at the point where
    // the rifle places the magazine.
    const ws::Data magazine = rec({{"parts", {part("box", {0, -0.03f, 0}, "#202226", rec({{"size", ws::Vec3{0.07f, 0.06f, 0.036f}}}))}}});
    // The case body reaches 0.025 up and the neck starts at 0.024, a small overlap that closes the
    // joint.
    const ws::Data casing = rec({{"parts", {part("cylinder", {0, 0, 0}, "#c9a24a", rec({{"radius", 0.006f}, {"height", 0.05f}, {"segments", 8}})),
                                           part("cylinder", {0, 0.028f, 0}, "#9a7a34", rec({{"radius", 0.004f}, {"height", 0.008f}, {"segments", 8}}))}}});
    ok &= writeFile(dir + "/models/fp_bolt.json", writeJson(bolt));
    ok &= writeFile(dir + "/models/fp_magazine.json", writeJson(magazine));
    ok &= writeFile(dir + "/models/fp_casing.json", writeJson(casing));

    // The collider is twice the body radius wide, 0.012, and 0.05 tall like the body, so the neck
    // sticks out of it.
    Obj shell("Shell");
    shell.comp("MeshRenderer", rec({{"mesh", "fp_casing"}, {"materials", {"fp_rifle"}}}))
        .comp("BoxCollider", rec({{"size", ws::Vec3{0.012f, 0.05f, 0.012f}}}))
        .comp("Rigidbody", rec({{"mass", 0.02f}, {"drag", 0.2f}, {"angularDrag", 0.2f}}))
        .comp("AudioSource", rec({{"playOnAwake", false}, {"spatialBlend", 1}, {"volume", 0.6f}}))
        .comp("ShellDrop", rec({{"Sounds", {"shell_clink_0", "shell_clink_1"}}}));
    // The path below prefabs must match the "prefab:weapon/Shell" that each Gun names.
    ok &= writeFile(dir + "/prefabs/weapon/Shell.json", writeJson(rec({{"root", shell.data()}})));
    return ok;
}

}  // namespace scenegen
