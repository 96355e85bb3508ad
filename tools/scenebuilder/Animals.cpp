#include "tools/scenebuilder/Animals.h"

#include <cmath>

#include "tools/contentgen/AnimalRigs.h"
#include "tools/scenebuilder/Radar.h"

namespace scenegen {
namespace {

using animalrig::Species;

constexpr int kIgnoreRaycast = 2;
constexpr int kUiLayer = 5;
const char* kBodies = "AnimalBodies";
const char* kSkin = "target_placeholder";

/// How an animal behaves, in the roaming AI's role codes.
struct Role {
    int aggression = 1;
    int preyOrPredator = 1;
    int preySize = 1;
    int predatorSize = 0;
    float walk = 2, run = 8;
    float health = 15;
    float attackDamage = 5;
    int huntRadius = 15;
    int isAlphaOrNot = 0;  ///< 0: drawn at random
};

/// The sounds of a species' kind.
const char* soundKind(const Species& s) {
    const std::string k = s.key;
    if (k == "brachiosaurus" || k == "diplodocus" || k == "amargasaurus") return "sauropod";
    if (k == "theropod" || k == "spinosaurus" || k == "tyrant") return "theropod";
    if (k == "velociraptor") return "raptor";
    return s.key;
}

std::string sound(const Species& s, const char* what) { return std::string("animal_") + soundKind(s) + "_" + what; }

/// The Model child with the bone hierarchy; hit zones on the head and body bones when `zones`.
Obj model(const Species& s, bool zones, const std::string& rootPath) {
    const auto all = animalrig::bones(s);
    std::function<Obj(const animalrig::Bone&)> build = [&](const animalrig::Bone& b) {
        Obj o(b.name);
        o.pos(round3(b.position)).comp("MeshRenderer", rec({{"mesh", animalrig::boneModel(s, b)}, {"materials", {kSkin}}}));
        if (zones && b.name == "Skull") {
            o.tag("Head").layer(kHitZoneLayer).comp("CapsuleCollider", rec({{"center", ws::Vec3{0, 0, s.headLen * 0.3f}}, {"radius", s.headR * 1.2f},
                                                       {"height", s.headLen * 1.6f}, {"direction", 2}}));
            o.comp("Hit_Head", rec({{"RootObject", rootPath}}));
        }
        if (zones && b.name == "Body") {
            const float z = s.family == animalrig::Family::Biped ? s.bodyLen * 0.2f : 0.0f;
            o.layer(kHitZoneLayer).comp("CapsuleCollider", rec({{"center", ws::Vec3{0, 0, z}}, {"radius", std::max(s.bodyW, s.bodyH) * 0.5f},
                                           {"height", s.bodyLen}, {"direction", 2}}));
            o.comp("Hit_Body", rec({{"RootObject", rootPath}}));
        }
        for (const animalrig::Bone& c : all)
            if (c.parent == b.name) o.child(build(c));
        return o;
    };
    Obj m("Model");
    m.scale({s.hip, s.hip, s.hip});
    for (const animalrig::Bone& b : all)
        if (b.parent.empty()) m.child(build(b));
    return m;
}

std::string bodyName(const Species& s) { return std::string("Body_") + s.key; }
std::string bodyPath(const Species& s) { return std::string(kBodies) + "/" + bodyName(s); }

ws::Data clips() {
    return V({"animal_idle", "animal_walk", "animal_run", "animal_graze", "animal_attack1", "animal_attack2", "animal_attack3",
              "animal_hit"})
        .d;
}

/// A roaming animal: agent, awareness trigger, body box, kinematic body, voice, clips and the AI.
Obj animal(const Species& s, const std::string& name, const std::string& tag, const Role& r, const std::string& path, bool zones) {
    const float hip = s.hip;
    Obj o(name);
    o.tag(tag).layer(kIgnoreRaycast);
    o.comp("NavMeshAgent", rec({{"speed", r.walk}, {"radius", std::max(0.3f, s.bodyW * hip * 0.5f)}, {"height", hip * 1.8f},
                                {"acceleration", 20}}));
    // The body box first: whoever takes "the animal's collider" gets its body, not its awareness.
    o.comp("BoxCollider", rec({{"center", ws::Vec3{0, hip, 0}}, {"size", round3(ws::Vec3{s.bodyW, s.bodyH + 1, s.bodyLen} * hip)}}));
    o.comp("SphereCollider", rec({{"isTrigger", true}}));
    o.comp("Rigidbody", rec({{"isKinematic", true}, {"useGravity", false}}));
    o.comp("AudioSource", rec({{"playOnAwake", false}, {"spatialBlend", 1}, {"minDistance", 4}, {"maxDistance", 150}}));
    // Unseen animals switch their clips off themselves; no per-frame culling check is needed. Far
    // ones, a few pixels tall, write their pose less often (the bigger the species, the farther).
    o.comp("Animation", rec({{"clip", "animal_idle"}, {"clips", clips()}, {"poseLodDistance", round3(60 * std::max(0.5f, hip))}}));
    const bool sauropod = s.family == animalrig::Family::Sauropod;
    ws::Data ai = rec({{"aggression", r.aggression}, {"preyOrPredator", r.preyOrPredator}, {"preySize", r.preySize},
                       {"predatorSize", r.predatorSize}, {"walkSpeed", r.walk}, {"runSpeed", r.run},
                       {"walkAnimationSpeed", std::clamp(2.0f / (hip + 1), 0.35f, 1.6f)},
                       {"runAnimationSpeed", std::clamp(3.0f / (hip + 1), 0.5f, 2.0f)},
                       {"stoppingDistance", std::max(2.0f, s.bodyLen * hip * 0.5f)}, {"wanderRange", sauropod ? 60 : 30},
                       {"huntRadius", r.huntRadius}, {"startingHealth", r.health}, {"attackDamage", r.attackDamage},
                       {"idleAnimation", "animal_idle"}, {"idleBattleAnimation", "animal_idle"}, {"graze1Animation", "animal_graze"},
                       {"walkAnimation", "animal_walk"}, {"runAnimation", "animal_run"}, {"hitAnimation", "animal_hit"},
                       {"runAttackAnimation", "animal_attack1"}, {"attackAnimation1", "animal_attack1"},
                       {"attackAnimation2", "animal_attack2"}, {"attackAnimation3", "animal_attack3"}, {"totalGrazeAnimations", 1},
                       {"totalAttackAnimations", 3}, {"useRunAttackAnimations", true}, {"deadObject", bodyPath(s)},
                       {"attackSound", sound(s, "attack")}, {"getHitSound", sound(s, "hurt")}, {"runSound", sound(s, "step")},
                       {"fleeSound", sound(s, "call")}, {"useAttackSound", true}, {"useHitSound", true}, {"useRunSound", true},
                       {"playSoundOnFlee", true}, {"footStepSeconds", std::clamp(0.15f * hip, 0.15f, 0.6f)},
                       {"animalNameType", s.key}, {"autoGenerateAlpha", r.isAlphaOrNot == 0}, {"isAlphaOrNot", r.isAlphaOrNot}});
    o.comp("Tarvel_Animal_AI", ai);
    o.comp("CheckAIWorking");
    // Marks what the player can spot on the land, for whatever looks for animals by kind.
    o.comp("Animal_Detection");
    o.child(model(s, zones, path));
    return o;
}

/// A dead body: the same bones, lying down through the shared "Death" clip.
Obj deadBody(const Species& s) {
    Obj o(bodyName(s));
    o.comp("Animation", rec({{"clips", V({"Death", "deer_died"}).d}, {"playAutomatically", false}}));
    o.comp("AudioSource", rec({{"clip", sound(s, "death")}, {"spatialBlend", 1}, {"minDistance", 4}, {"maxDistance", 150}}));
    o.comp("dinoDie");
    // Whoever swaps the body in (the roaming AI, the hit-point holder, the damage manager), it
    // goes 5 s later: the wildlife's kills do not pile up over a long hunt.
    o.comp("DestroyObject", rec({{"animationSpeed", 0.5f}}));
    o.child(model(s, false, ""));
    return o;
}

const Species& species(const char* key) { return *animalrig::findSpecies(key); }

/// What a shot takes from a wild animal before it falls.
ws::Data wildHealth(const Species& s, float health) {
    return rec({{"TotalHealth", health}, {"DeathObject", bodyPath(s)}, {"hitsound", sound(s, "hurt")}, {"deadSound", sound(s, "death")}});
}

/// A grazing bear with no roaming mind of its own (it draws no chances); its agent is off until
/// it turns wild.
Obj grazingBear(const Species& s, ws::Vec3 at) {
    const float hip = s.hip;
    const std::string name = "GrazingBear";
    Obj o(name);
    o.tag("Huntable").layer(kIgnoreRaycast).pos(at).rot({0, 200, 0});
    o.comp("NavMeshAgent", rec({{"speed", 2}, {"radius", std::max(0.3f, s.bodyW * hip * 0.5f)}, {"height", hip * 1.8f}}), false);
    o.comp("BoxCollider", rec({{"center", ws::Vec3{0, hip, 0}}, {"size", round3(ws::Vec3{s.bodyW, s.bodyH + 1, s.bodyLen} * hip)}}));
    o.comp("Rigidbody", rec({{"isKinematic", true}, {"useGravity", false}}));
    // With no roaming mind to switch its clips off out of sight, it writes its pose only when seen.
    o.comp("Animation", rec({{"clip", "animal_graze"}, {"clips", clips()}, {"cullingType", 1}, {"poseLodDistance", round3(60 * hip)}}));
    o.child(model(s, true, name));
    return o;
}

/// A wanderer: it roams the whole map on its own legs (a character controller), off the
/// navigation mesh, running to a far point or standing about by turns.
Obj wanderer(const Species& s, const std::string& name, const std::string& path) {
    const float hip = s.hip;
    Obj o(name);
    o.tag("Wanderer").layer(kWalkThroughLayer);
    o.comp("CharacterController", rec({{"radius", std::max(0.3f, s.bodyW * hip * 0.5f)}, {"height", hip * 1.8f},
                                       {"center", ws::Vec3{0, hip * 0.9f, 0}}}));
    o.comp("Animation", rec({{"clip", "animal_idle"}, {"clips", clips()}, {"cullingType", 1},
                             {"poseLodDistance", round3(60 * std::max(0.5f, hip))}}));
    o.comp("Enemy", rec({{"RunPose", "animal_run"}, {"IdlePose", "animal_idle"}, {"Speed", 3}}));
    o.comp("DamageCharacter", wildHealth(s, 40));
    o.child(model(s, true, path));
    return o;
}

const char* targetSpecies(const LevelRow& row) {
    const std::string a = row.animal;
    if (a == "Brachiosaurus") return "brachiosaurus";
    if (a == "Amargasaurus") return "amargasaurus";
    if (a == "Diplodocus") return "diplodocus";
    if (a == "Fox") return "fox";
    if (a == "Velociraptor") return "velociraptor";
    if (a == "Spinosaurus") return "spinosaurus";
    if (a == "Theropods") return "theropod";
    if (a == "Bears" || a == "Bear") return "bear";
    return "deer";
}

// The wildlife: what roams, how many each spawner keeps, and where (metres from the player).
struct Herd {
    const char* key;
    const char* tag;
    Role role;
    int count;
    ws::Vec2 offset;
    float area;
};

}  // namespace

Obj levelTarget(const LevelRow& row, size_t k, const std::string& parentPath) {
    const Species& s = species(targetSpecies(row));
    const std::string name = "Target_" + std::to_string(k) + "_" + row.animal;
    Role r;
    r.walk = s.family == animalrig::Family::Sauropod ? 1.8f : 2.0f;
    r.run = s.family == animalrig::Family::Sauropod ? 5.0f : 8.0f;
    r.isAlphaOrNot = 2;
    // The AI's hit points mirror the damage manager's, so its bar shows what the shots took.
    constexpr int kHp = 100;
    r.health = kHp;
    const std::string path = parentPath + "/" + name;
    Obj o = animal(s, name, "Enemy", r, path, false);
    // The level's targets carry their zones as the shots expect them, HitBody and HitHead right
    // below the animal, and keep them on the torso and skull bones as the clips move those.
    const float bodyZ = s.family == animalrig::Family::Biped ? s.bodyLen * 0.2f : 0.0f;
    const ws::Vec3 neck{0, 1 + s.bodyH * 0.2f, bodyZ + s.bodyLen * 0.42f};
    const ws::Vec3 head = (neck + animalrig::limbEnd(s.neckLen, s.neckTilt) + ws::Vec3{0, 0, s.headLen * 0.3f}) * s.hip;
    auto zone = [&](const char* zoneName, const char* receiver, const char* bone, ws::Vec3 centre, float radius, float height, bool isHead) {
        Obj z(zoneName);
        z.layer(kHitZoneLayer);
        if (isHead) z.tag("Head");
        z.comp("CapsuleCollider", rec({{"center", round3(centre)}, {"radius", radius}, {"height", height}, {"direction", 2}}));
        z.comp(receiver, rec({{"RootObject", path}, {"ParticleHit", "ShotTemplates/BloodFX"},
                              {"Sounds", V({isHead ? "hit_head" : "hit_body", "hit_body"}).d}}));
        z.comp("FollowBone", rec({{"Bone", path + "/" + bone}}));
        // The wound's effect and how long it stays, beside the receiver that spawns it.
        z.comp("HitEffect", rec({{"Effect", "ShotTemplates/BloodFX"}, {"DestroyAfter", 5}}));
        return z;
    };
    o.child(zone("HitBody", "Hit_Body", "Model/Body", ws::Vec3{0, 1, bodyZ} * s.hip, std::max(s.bodyW, s.bodyH) * 0.5f * s.hip,
                 s.bodyLen * s.hip, false));
    o.child(zone("HitHead", "Hit_Head", "Model/Body/Neck/Skull", head, s.headR * 1.3f * s.hip, s.headLen * 1.6f * s.hip, true));
    // A body shot or a head shot each leave the body of the species, posed like the animal.
    o.comp("DamageManager", rec({{"hp", kHp}, {"Score", 10}, {"deadbody", V({bodyPath(s), bodyPath(s), bodyPath(s)}).d},
                                 {"hitsound", list({V(sound(s, "hurt")).d})}}));

    // Its health bar, over the animal on screen once it is hit; the bullets' damage reaches the
    // AI (which also flinches and cries) and then the bar.
    const std::string canvas = path + "/HealthCanvas";
    Obj bar("HealthCanvas");
    // Under the scope picture, so the scope's mask hides what lies outside its circle.
    bar.layer(kUiLayer).comp("RectTransform").comp("Canvas", rec({{"sortingOrder", -2}}));
    Obj panel("HealthPanel");
    panel.active(false).layer(kUiLayer);
    panel.comp("RectTransform", rec({{"anchorMin", ws::Vec2{0, 0}}, {"anchorMax", ws::Vec2{0, 0}}, {"pivot", ws::Vec2{0.5f, 0}},
                                     {"sizeDelta", ws::Vec2{120, 14}}}));
    panel.comp("Image", rec({{"color", ws::Color{0, 0, 0, 0.6f}}, {"raycastTarget", false}}));
    Obj fillBar("HealthFill");
    fillBar.layer(kUiLayer).comp("RectTransform", rec({{"anchorMin", ws::Vec2{0, 0}}, {"anchorMax", ws::Vec2{1, 1}}, {"sizeDelta", ws::Vec2{-4, -4}}}));
    fillBar.comp("Image", rec({{"color", ws::Color{0.85f, 0.12f, 0.1f, 1}}, {"type", 3}, {"fillMethod", 0}, {"fillOrigin", 0},
                               {"raycastTarget", false}}));
    panel.child(fillBar);
    bar.child(panel);
    o.child(bar);
    o.comp("Change_Health_Bar", rec({{"Healthbar", canvas + "/HealthPanel/HealthFill"}}));
    o.comp("HealthBarAnchor", rec({{"Panel", canvas + "/HealthPanel"}, {"Anchor", path + "/Model/Body/Neck/Skull"},
                                   {"Height", round3(s.headR * s.hip * 2 + 1)}}));
    o.comp("DamageEvent", rec({{"onDamage", {rec({{"target", path}, {"component", "Tarvel_Animal_AI"}, {"method", "Damage"}}),
                                              rec({{"target", path}, {"component", "Change_Health_Bar"}, {"method", "ChangeHealthBar"}})}}}));
    return o;
}

Obj campGuard(ws::Vec3 at) {
    const Species& s = species("wolf");
    const float hip = s.hip;
    const std::string name = "CampGuard";
    Obj o(name);
    o.layer(kIgnoreRaycast).pos(round3(at));
    o.comp("NavMeshAgent", rec({{"speed", 6}, {"radius", std::max(0.3f, s.bodyW * hip * 0.5f)}, {"height", hip * 1.8f}, {"acceleration", 20}}));
    o.comp("BoxCollider", rec({{"center", ws::Vec3{0, hip, 0}}, {"size", round3(ws::Vec3{s.bodyW, s.bodyH + 1, s.bodyLen} * hip)}}));
    o.comp("Rigidbody", rec({{"isKinematic", true}, {"useGravity", false}}));
    o.comp("AudioSource", rec({{"clip", sound(s, "call")}, {"loop", true}, {"spatialBlend", 1}, {"minDistance", 4}, {"maxDistance", 60}}));
    o.comp("Animation", rec({{"clip", "animal_idle"}, {"clips", clips()}}));
    // It keeps the cabin: only a player who walks up to the camp is run down, and each lunge
    // opens the jaws' volume for a second, so a bite hurts once.
    o.comp("PrisonDogcontroller", rec({{"navstopdistance", 1.6f}, {"punchRate", 1.2f}, {"max_followdistance", 12},
                                       {"enemycol", name + "/Jaws"}, {"barksound", sound(s, "call")},
                                       {"runningsound", sound(s, "step")}, {"attacksound", sound(s, "attack")}}));
    Obj jaws("Jaws");
    jaws.layer(kIgnoreRaycast).pos(round3(ws::Vec3{0, hip, s.bodyLen * hip * 0.5f + 0.4f}));
    jaws.comp("CapsuleCollider", rec({{"isTrigger", true}, {"radius", 0.6f}, {"height", 1.8f}, {"direction", 2}}), false);
    jaws.comp("damageGiver", rec({{"DamageHealth", 10}}));
    o.child(jaws);
    o.child(model(s, false, ""));
    return o;
}

std::vector<Obj> buildWildlife(const GroundFn& ground, ws::Vec2 playerSpot) {
    std::vector<Obj> roots;
    Obj bodies(kBodies);
    bodies.active(false);
    for (const Species& s : animalrig::kSpecies) bodies.child(deadBody(s));
    roots.push_back(bodies);

    Role prey;
    Role bigPrey = prey;
    bigPrey.preySize = 3;
    bigPrey.walk = 1.8f;
    bigPrey.run = 5;
    bigPrey.health = 80;
    Role wolf{3, 2, 2, 1, 2.5f, 9, 30, 6, 30, 0};
    Role raptor{3, 2, 2, 1, 3, 10, 20, 5, 30, 0};
    Role tyrant{3, 2, 4, 3, 2.5f, 9, 120, 25, 22, 0};
    const Herd herds[] = {
        {"deer", "Huntable", prey, 6, {35, 45}, 40},         {"fox", "Huntable", prey, 2, {-40, 60}, 30},
        {"diplodocus", "Huntable", bigPrey, 4, {-60, 150}, 60}, {"wolf", "Predator", wolf, 3, {70, 110}, 30},
        {"velociraptor", "Predator", raptor, 3, {-90, 90}, 30}, {"tyrant", "Predator", tyrant, 1, {20, 190}, 30},
    };
    Obj templates("WildlifeTemplates");
    templates.active(false);
    Obj spawners("Wildlife");
    for (const Herd& h : herds) {
        const Species& s = species(h.key);
        const std::string name = std::string("Wild_") + h.key;
        Obj t = animal(s, name, h.tag, h.role, std::string("WildlifeTemplates/") + name, true);
        t.comp("DamageCharacter", wildHealth(s, h.role.health * 4));
        templates.child(withRadarMarker(t, false));
        const ws::Vec2 at = playerSpot + h.offset;
        spawners.child(Obj(std::string(h.key) + "Spawner")
                           .pos(round3(ws::Vec3{at.x, ground(at.x, at.y) + 60, at.y}))
                           .scale({h.area, 1, h.area})
                           .comp("EnemySpawner", rec({{"Objectman", list({V(std::string("WildlifeTemplates/") + name).d})},
                                                      {"TimeSpawn", 1.5f}, {"MaxObject", h.count}, {"PlayerEnter", false}})));
    }

    // Two foxes that roam the whole ground, off the herds' paths: the spawner lets one out of the
    // den every half minute until two are about.
    // Their templates stay apart from the herds', which the frame benchmarks clone by the hundred.
    Obj loners("LonerTemplates");
    loners.active(false);
    const Species& fox = species("fox");
    const std::string wanderName = "Wanderer_fox";
    Obj wandering = wanderer(fox, wanderName, "LonerTemplates/" + wanderName);
    loners.child(withRadarMarker(wandering, false));
    const ws::Vec2 den = playerSpot + ws::Vec2{-70, 30};
    spawners.child(Obj("WandererSpawner").pos(round3(ws::Vec3{den.x, ground(den.x, den.y), den.y}))
                       .comp("Spawner", rec({{"Objectman", "LonerTemplates/" + wanderName}, {"timeSpawn", 30}, {"enemyCount", 2},
                                             {"radiun", 20}})));

    // A bear that grazes in peace until the player comes within 25 m; then a wild one stands in
    // its place and hunts the player.
    const Species& bear = species("bear");
    Role angry{3, 2, 3, 2, 2.5f, 8, 90, 12, 25, 0};
    Obj angryBear = animal(bear, "Wild_bear_angry", "Predator", angry, "LonerTemplates/Wild_bear_angry", true);
    angryBear.comp("DamageCharacter", wildHealth(bear, angry.health * 4));
    loners.child(withRadarMarker(angryBear, false));
    const ws::Vec2 meadow = playerSpot + ws::Vec2{75, -75};
    Obj calmBear = grazingBear(bear, round3(ws::Vec3{meadow.x, ground(meadow.x, meadow.y), meadow.y}));
    calmBear.comp("DamageCharacter", wildHealth(bear, angry.health * 4));
    calmBear.comp("ChangeAi", rec({{"AggrasiveModel", "LonerTemplates/Wild_bear_angry"}, {"max_followdistance", 25}}));

    roots.push_back(templates);
    roots.push_back(spawners);
    roots.push_back(loners);
    roots.push_back(withRadarMarker(calmBear, false));

    // A herd grazing in view from the start: a stag leading four does.
    Obj herd("DeerHerd");
    const Species& deer = species("deer");
    for (int i = 0; i < 5; ++i) {
        Role r = prey;
        r.isAlphaOrNot = i == 0 ? 1 : 2;
        const std::string name = i == 0 ? std::string("Stag") : "Doe_" + std::to_string(i);
        const ws::Vec2 p = playerSpot + ws::Vec2{-18.0f + 3.5f * float(i), 38.0f + 2.5f * float(i % 2)};
        Obj a = animal(deer, name, "Huntable", r, "DeerHerd/" + name, true);
        a.comp("DamageCharacter", wildHealth(deer, 60));
        a.pos(round3(ws::Vec3{p.x, ground(p.x, p.y), p.y})).rot({0, float(20 * i - 40), 0});
        herd.child(withRadarMarker(a, false));
    }
    roots.push_back(herd);
    return roots;
}

}  // namespace scenegen
