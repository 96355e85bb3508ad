#include "tools/scenebuilder/Hud.h"

#include <string>

#include "tools/scenebuilder/LevelTables.h"

namespace scenegen {

namespace {

constexpr int kUiLayer = 5;
const ws::Color kGold{1, 0.86f, 0.45f, 1};
const ws::Color kCream{1, 0.95f, 0.82f, 1};
const ws::Color kDim{0, 0, 0, 0.6f};
const ws::Color kPanelTint{1, 1, 1, 0.94f};

const char* g_hud = "GameManager";

ws::Data rect(ws::Vec2 anchorMin, ws::Vec2 anchorMax, ws::Vec2 pos, ws::Vec2 size, ws::Vec2 pivot = {0.5f, 0.5f}) {
    return rec({{"anchorMin", anchorMin}, {"anchorMax", anchorMax}, {"pivot", pivot}, {"anchoredPosition", pos}, {"sizeDelta", size}});
}

/// A UI element centred on its parent's centre.
Obj ui(const std::string& name, ws::Vec2 pos, ws::Vec2 size) {
    Obj o(name);
    o.layer(kUiLayer).comp("RectTransform", rect({0.5f, 0.5f}, {0.5f, 0.5f}, pos, size));
    return o;
}
/// A UI element anchored to a corner or edge of its parent (anchor and pivot alike).
Obj uiAt(const std::string& name, ws::Vec2 anchor, ws::Vec2 pos, ws::Vec2 size) {
    Obj o(name);
    o.layer(kUiLayer).comp("RectTransform", rect(anchor, anchor, pos, size, anchor));
    return o;
}
/// A UI element covering its parent.
Obj fill(const std::string& name) {
    Obj o(name);
    o.layer(kUiLayer).comp("RectTransform", rect({0, 0}, {1, 1}, {0, 0}, {0, 0}));
    return o;
}

ws::Data image(ws::Color c, const char* sprite = nullptr, bool sliced = false, bool raycast = true) {
    ws::Data d = rec({{"color", c}});
    if (sprite) d.set("sprite", V(sprite).d);
    if (sliced) d.set("type", V(1).d);
    if (!raycast) d.set("raycastTarget", V(false).d);
    return d;
}

ws::Data text(const std::string& t, int size, ws::Color c, bool bold = false, int align = 4) {
    return rec({{"text", t}, {"fontSize", size}, {"color", c}, {"alignment", align}, {"bold", bold}, {"raycastTarget", false}});
}

Obj label(const std::string& name, const std::string& t, ws::Vec2 pos, ws::Vec2 size, int fontSize, ws::Color c, bool bold = false) {
    Obj o = ui(name, pos, size);
    o.comp("Text", text(t, fontSize, c, bold));
    return o;
}

/// A menu button bound to a HUD operation.
Obj button(const std::string& name, const std::string& caption, const char* method, ws::Vec2 pos, ws::Vec2 size, int fontSize = 30,
           ws::Vec2 anchor = {0.5f, 0.5f}, const char* target = nullptr, const char* component = "GamePlay_UI_Handler") {
    Obj b = Obj::prefab("ui/MenuButton", name);
    b.override("", "RectTransform", rect(anchor, anchor, pos, size, anchor));
    b.override("", "Button",
               rec({{"onClick", {rec({{"target", target ? target : g_hud}, {"component", component}, {"method", method}})}}}));
    b.override("Label", "Text", rec({{"text", caption}, {"fontSize", fontSize}}));
    return b;
}

/// A dimmed full-screen overlay with a framed box in the middle.
Obj overlay(const std::string& name, ws::Vec2 frameSize, bool active) {
    Obj o = fill(name);
    o.active(active).comp("Image", image(kDim));
    o.child(ui(name + "Frame", {0, 0}, frameSize).comp("Image", image(kPanelTint, "panel", true)));
    return o;
}

// The score counter draws its own labels in the top-left corner (screen pixels, up to 320 wide
// and 100 down); the top bar starts to its right so the two never meet, whatever the screen's scale.
constexpr float kScoreClearance = 340;
// The result panels' ad slot: the big banner goes top right, over the pause button the panel has
// made idle, not top left where the score draws over it.
constexpr int kPanelBanner = 1;

Obj topBar() {
    Obj bar = fill("TopBar");
    Obj kills = uiAt("KillPanel", {0, 1}, {kScoreClearance, -20}, {180, 72});
    kills.comp("Image", image(kPanelTint, "panel", true, false));
    kills.child(uiAt("KillIcon", {0, 0.5f}, {14, 0}, {42, 42}).comp("Image", image(kGold, "crosshair", false, false)));
    kills.child(uiAt("KillCaption", {0, 0.5f}, {64, 14}, {118, 24}).comp("Text", text("TARGETS", 18, ws::Color{0.8f, 0.78f, 0.7f, 1}, true, 3)));
    kills.child(uiAt("HuntedAnimal", {0, 0.5f}, {64, -10}, {118, 40}).comp("Text", text("0/0", 34, kCream, true, 3)));
    bar.child(kills);

    Obj clock = uiAt("TimerPanel", {0.5f, 1}, {0, -20}, {210, 72});
    clock.comp("Image", image(kPanelTint, "panel", true, false));
    clock.child(ui("timerText", {0, 0}, {190, 60}).comp("Text", text("--:--", 40, kCream, true)));
    bar.child(clock);

    bar.child(button("PauseBtn", "PAUSE", "OnTapPause", {-20, -20}, {150, 72}, 26, {1, 1}));
    return bar;
}

/// What a landed shot shows: ticks round the crosshair on a hit, a confirmation with the points
/// below it on a kill, and, when the setting asks for it, the lock as pulsing brackets and a word.
Obj shotFeedback() {
    Obj o = fill("ShotFeedback");
    o.comp("HitFeedback", rec({{"hitMarker", "HitMarker"}, {"killConfirm", "KillConfirm"}, {"killPoints", "KillPoints"}}));
    o.comp("LockIndicator", rec({{"crosshair", "AimCanvas/simpleAim"}, {"brackets", "LockBrackets"}, {"lockLabel", "LockLabel"}}));
    o.child(ui("HitMarker", {0, 0}, {88, 88}).active(false).comp("Image", image(ws::Color::white(), "hit_marker", false, false)));
    Obj kill = ui("KillConfirm", {0, -160}, {260, 92});
    kill.active(false).comp("Image", image(kPanelTint, "panel", true, false));
    kill.child(ui("KillTitle", {0, 18}, {240, 34}).comp("Text", text("KILL CONFIRMED", 24, kGold, true)));
    kill.child(ui("KillPoints", {0, -16}, {240, 40}).comp("Text", text("", 34, kCream, true)));
    o.child(kill);
    o.child(ui("LockBrackets", {0, 0}, {72, 72}).active(false).comp("Image", image(ws::Color::white(), "lock_brackets", false, false)));
    o.child(ui("LockLabel", {104, 0}, {110, 30}).active(false).comp("Text", text("LOCKED", 22, ws::Color::white(), true, 3)));
    return o;
}

Obj gunBadge() {
    static const char* names[kGuns] = {"RIFLE I", "RIFLE II", "RIFLE III", "RIFLE IV", "RIFLE V", "RIFLE VI"};
    Obj badge = uiAt("GunBadge", {0, 0}, {20, 20}, {230, 64});
    badge.comp("Image", image(kPanelTint, "panel", true, false));
    for (int i = 0; i < kGuns; ++i) {
        Obj g = fill("DummyGuns_" + std::to_string(i));
        g.child(uiAt("GunIcon", {0, 0.5f}, {16, 0}, {56, 40}).comp("Image", image(kGold, "icon_gun", false, false)));
        g.child(uiAt("GunName", {0, 0.5f}, {82, 0}, {140, 36}).comp("Text", text(names[i], 24, kCream, true, 3)));
        badge.child(g);
    }
    return badge;
}

Obj briefing() {
    Obj p = overlay("ObjectivePanel", {780, 440}, true);
    p.child(label("BriefTitle", "MISSION", {0, 160}, {600, 60}, 44, kGold, true));
    p.child(label("Animalname", "Shoot the target", {0, 85}, {720, 56}, 40, kCream, true));
    p.child(label("ObjectiveText", "", {0, 20}, {720, 50}, 28, ws::Color{0.9f, 0.88f, 0.8f, 1}));
    // The hint types itself out while the briefing holds the game still.
    Obj hint = label("BriefHint", "", {0, -45}, {720, 40}, 22, ws::Color{0.7f, 0.72f, 0.66f, 1});
    hint.comp("AutoType", rec({{"guiText", "BriefHint"}, {"message1", "Hold your breath to steady the scope. Head shots pay double."},
                               {"letterPause", 0.03f}, {"StartTime", 0.4f}, {"realTime", true}}));
    p.child(hint);
    p.child(button("ObjectiveOkBtn", "OK", "OnObjectiveOk", {0, -140}, {260, 70}, 32));
    return p;
}

Obj pausePanel() {
    Obj p = overlay("pausedPanel", {520, 460}, false);
    p.comp("PanelAds", rec({{"BigBannerPostion", 0}}));  // the panel's ad slot
    p.child(label("PausedTitle", "PAUSED", {0, 160}, {460, 60}, 46, kGold, true));
    p.child(button("ResumeBtn", "RESUME", "OnTapResume", {0, 65}, {320, 70}));
    p.child(button("PauseRestartBtn", "RESTART", "OnTapRestart", {0, -25}, {320, 70}));
    p.child(button("PauseHomeBtn", "HOME", "OnTapHome", {0, -115}, {320, 70}));
    return p;
}

Obj successPanel() {
    Obj p = overlay("successPanel", {640, 470}, false);
    p.comp("PanelAds", rec({{"BigBannerPostion", kPanelBanner}}));
    p.child(label("SuccessTitle", "MISSION COMPLETE", {0, 165}, {600, 60}, 46, kGold, true));
    for (int i = 0; i < 3; ++i)
        p.child(ui("SuccessStar_" + std::to_string(i), {float(i - 1) * 110.0f, i == 1 ? 70.0f : 55.0f}, {i == 1 ? 110.0f : 90.0f, i == 1 ? 110.0f : 90.0f})
                    .comp("Image", image(ws::Color::white(), "icon_star", false, false)));
    p.child(label("SuccessInfo", "Clean hunt. The next level is open.", {0, -30}, {600, 40}, 26, kCream));
    // Four buttons inside the frame's border (the frame is 640 wide).
    p.child(button("NextBtn", "NEXT", "OnTapNext", {-219, -140}, {136, 66}, 26));
    p.child(button("ReplayBtn", "REPLAY", "Play", {-73, -140}, {136, 66}, 26, {0.5f, 0.5f}, "ActionCamera", "ShotReplay"));
    p.child(button("SuccessRestartBtn", "RESTART", "OnTapRestart_Success", {73, -140}, {136, 66}, 26));
    p.child(button("SuccessHomeBtn", "HOME", "OnTapHome", {219, -140}, {136, 66}, 26));
    return p;
}

Obj failedPanel() {
    Obj p = overlay("failedPanel", {620, 400}, false);
    p.comp("PanelAds", rec({{"BigBannerPostion", kPanelBanner}}));
    p.child(label("FailedTitle", "MISSION FAILED", {0, 140}, {560, 60}, 46, ws::Color{1, 0.45f, 0.35f, 1}, true));
    p.child(label("FailedInfo", "The herd got away this time.", {0, 55}, {560, 40}, 26, kCream));
    p.child(button("FailRestartBtn", "RESTART", "OnTapRestart", {0, -30}, {300, 70}));
    p.child(button("FailHomeBtn", "HOME", "OnTapHome", {0, -120}, {300, 70}));
    return p;
}

Obj loadingPanel() {
    Obj p = fill("loadingPanel");
    p.active(false).comp("Image", image(ws::Color{0.04f, 0.06f, 0.05f, 1}));
    p.child(label("LoadingTitle", "LOADING", {0, 50}, {600, 70}, 52, kCream, true));
    p.child(ui("LoadingTrack", {0, -30}, {700, 36}).comp("Image", image(ws::Color{0.15f, 0.15f, 0.15f, 1}, nullptr, false, false)));
    p.child(ui("loadingimage", {0, -30}, {692, 28})
                .comp("Image", rec({{"color", ws::Color{0.96f, 0.66f, 0.2f, 1}}, {"type", 3}, {"fillMethod", 0}, {"fillOrigin", 0},
                                    {"fillAmount", 0}, {"raycastTarget", false}})));
    return p;
}

}  // namespace

Obj buildHud(const char* hud) {
    g_hud = hud;
    Obj canvas("Canvas");
    // Over the aim display and the radar, so its panels cover the crosshair and the aim's labels.
    canvas.layer(kUiLayer).comp("RectTransform").comp("Canvas", rec({{"sortingOrder", 2}}));
    canvas.child(fill("BloodImage").active(false).comp("Image", image(ws::Color{0.55f, 0, 0, 0.38f}, nullptr, false, false)));
    canvas.child(topBar());
    canvas.child(gunBadge());
    // The middle column, top to bottom: hit label, reward, the aim's HEAD/BODY, the score's own
    // distance line (screen centre, 100 px tall), the aim's distance, the kill confirmation.
    canvas.child(label("hitText", "HEAD SHOT", {0, 190}, {720, 80}, 58, ws::Color{1, 0.85f, 0.2f, 1}, true).active(false));
    canvas.child(label("ScoreText", "$100", {0, 125}, {400, 60}, 44, ws::Color{0.55f, 1, 0.45f, 1}, true).active(false));
    Obj box = uiAt("CheckpointBox", {0.5f, 1}, {0, -110}, {820, 60});
    box.active(false).comp("Image", image(kPanelTint, "panel", true, false));
    box.child(ui("lastcheckpointtext", {0, 0}, {780, 50}).comp("Text", text("", 28, kCream, true)));
    canvas.child(box);
    // The objective tracker's own kill display; the hunt levels count on the top bar instead.
    canvas.child(uiAt("ObjectiveTracker", {1, 1}, {-20, -300}, {200, 40})
                     .active(false)
                     .child(fill("killedEnemies").comp("Text", text("0/0", 26, kCream, true, 5))));
    canvas.child(shotFeedback());
    canvas.child(briefing());
    canvas.child(pausePanel());
    canvas.child(successPanel());
    canvas.child(failedPanel());
    canvas.child(label("Timeup", "TIME UP", {0, 238}, {640, 60}, 52, ws::Color{1, 0.25f, 0.2f, 1}, true).active(false));
    canvas.child(fill("toFade").active(false).comp("Image", image(ws::Color{0, 0, 0, 0}, nullptr, false, false)));
    canvas.child(loadingPanel());
    return canvas;
}

}  // namespace scenegen
