// ws_scenebuilder: writes every generated scene and prefab into the content folder: the gameplay
// scene (content/scenes/Game_Play.json) with the models and materials it uses, the consent screen,
// the main menu with the gun specification prefab, the rewards screen, the two small screens
// between them, and the rifles' models and prefabs.
//
//   build/tools/scenebuilder/ws_scenebuilder --content content
//
// The gameplay scene holds the level-play controllers (countdown, slow-motion switch, placement,
// HUD, objective tracker, wallet), their per-level tables, the HUD canvas and the landscape. Run
// it after changing the builder and commit what it writes.
#include <cstring>
#include <iostream>
#include <string>

#include "tools/scenebuilder/Assets.h"
#include "tools/scenebuilder/ConsentScene.h"
#include "tools/scenebuilder/Hud.h"
#include "tools/scenebuilder/HubScenes.h"
#include "tools/scenebuilder/Radar.h"
#include "tools/scenebuilder/Landscape.h"
#include "tools/scenebuilder/LevelTables.h"
#include "tools/scenebuilder/MainMenu.h"
#include "tools/scenebuilder/PlayerRig.h"
#include "tools/scenebuilder/Rifles.h"
#include "tools/scenebuilder/SceneDoc.h"
#include "tools/scenebuilder/Shots.h"
#include "tools/scenebuilder/SpinWheel.h"

namespace scenegen {
namespace {

constexpr const char* kHud = "GameManager";

ws::Data names(const char* base, int n) {
    std::vector<ws::Data> out;
    for (int i = 0; i < n; ++i) out.push_back(V(std::string(base) + "_" + std::to_string(i)).d);
    return list(out);
}

std::vector<Obj> controllers() {
    std::vector<ws::Data> kills, targets, seconds, objectives;
    for (const LevelRow& row : levels()) {
        kills.push_back(V(row.kills).d);
        targets.push_back(V(row.targets).d);
        seconds.push_back(V(row.seconds).d);
        // The hunt levels are decided by the kill counter; the tracker's records only name them.
        objectives.push_back(rec({{"Name", row.animal}, {"All", {rec({{"type", 1}})}}}));
    }
    std::vector<Obj> out;
    out.push_back(Obj(kHud).tag("GameController").comp("GamePlay_UI_Handler",
        rec({{"successPanel", "successPanel"}, {"failedPanel", "failedPanel"}, {"pausedPanel", "pausedPanel"},
             {"loadingPanel", "loadingPanel"}, {"ObjectivePanel", "ObjectivePanel"}, {"GunsModel", names("GunsModel", kGuns)},
             {"DummyGuns", names("DummyGuns", kGuns)}, {"hitText", "hitText"}, {"ScoreText", "ScoreText"},
             {"HuntedAnimal", "HuntedAnimal"}, {"Animalname", "Animalname"}, {"ObjectiveText", "ObjectiveText"},
             {"kills", list(kills)}, {"loadingimage", "loadingimage"}, {"BloodImage", "BloodImage"}})));
    out.push_back(Obj("LevelTimer").comp("Timer", rec({{"timerText", "timerText"}, {"Timeup", "Timeup"}})));
    // Off: while it runs it holds the time scale at 0.5 or below; the gun enables it for slow motion.
    out.push_back(Obj("TimeManager").comp("TimeManager", {}, false));
    out.push_back(Obj("LevelsController").comp("LevelsContoller",
        rec({{"TargetCount", list(targets)}, {"TimeCount", list(seconds)}, {"Targets_Root", "Targets_Root"},
             {"Player_Root", "Player_Root"}, {"TargetsObject", "TargetsObject"}})));
    out.push_back(Obj("ObjectiveHandler").comp("ObjectiveHandler",
        rec({{"AllObjectives", list(objectives)}, {"toFade", "toFade"}, {"lastcheckpointtext", "lastcheckpointtext"},
             {"players", "Player"}, {"players1", "Player1"}, {"killedEnemies", "killedEnemies"}, {"Player", "Player"}})));
    out.push_back(Obj("PlayerPrefManager").comp("PlayerPrefManager"));
    // The scene's advertising facade: the panels' ad slots reach it.
    out.push_back(Obj("TolvaraAds").comp("TolvaraAds", rec({{"userConsent", false}})));
    return out;
}

}  // namespace
}  // namespace scenegen

int main(int argc, char** argv) {
    std::string content;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) content = argv[++i];
    if (content.empty()) {
        std::cerr << "usage: ws_scenebuilder --content CONTENT_DIR\n";
        return 2;
    }
    using namespace scenegen;
    std::vector<ws::Data> objects;
    for (const Obj& o : controllers()) objects.push_back(o.data());
    for (const Obj& o : buildLandscape()) objects.push_back(o.data());
    objects.push_back(buildWeaponCanvas().data());
    objects.push_back(buildHud(kHud).data());
    objects.push_back(buildRadar("Player").data());
    objects.push_back(buildEffects().data());
    for (const Obj& o : buildShots()) objects.push_back(o.data());
    dressForShots(objects);
    linkShots(objects);
    ws::Data scene = rec({{"objects", list(objects)}});
    bool ok = writeFile(content + "/scenes/Game_Play.json", writeJson(scene));
    ok &= writeAssets(content);
    ok &= writeShotAssets(content);
    ok &= writeRigAssets(content);
    ok &= writeRifles(content);
    ok &= writeMainMenu(content);
    ok &= writeSpinWheel(content);
    ok &= writeHubScenes(content);
    ok &= writeConsentScene(content);
    std::cout << (ok ? "wrote " : "failed to write ") << "the scenes and prefabs under " << content << "\n";
    return ok ? 0 : 1;
}
