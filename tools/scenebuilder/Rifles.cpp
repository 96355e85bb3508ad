/*
 * Turns each row of the rifle table into a model made of simple shapes, a prefab that shows it,
 * and the figures of a shop card. rifleModel() places fixed stock and receiver parts, then derives
 * the barrel, scope, magazine and bipod positions from the row's measurements. writeRifles()
 * numbers its files by row position, so reordering the table changes which rifle a file holds.
 */
#include "tools/scenebuilder/Rifles.h"

#include <algorithm>
#include <cmath>

#include "tools/scenebuilder/RifleTable.h"
#include "tools/scenebuilder/SceneDoc.h"

namespace scenegen {

namespace {

const char* kSteel = "#3A3D42";
const char* kBlack = "#202226";
const char* kGlass = "#6FA8DC";

ws::Data box(V size, V pos, const std::string& color, V rot = {0, 0, 0}) {
    return rec({{"shape", "box"}, {"size", size}, {"position", pos}, {"rotation", rot}, {"color", color}});
}

/// A cylinder lying along x (the mesh builder's cylinders stand along y).
ws::Data tube(double radius, double length, V pos, const std::string& color, int segments = 12) {
    return rec({{"shape", "cylinder"}, {"radius", radius}, {"height", length}, {"segments", segments}, {"position", pos},
                {"rotation", {0, 0, 90}}, {"color", color}});
}

/// Barrel toward +x, the stock's butt at about x = -0.62, the bore at y = 0.
ws::Data rifleModel(const ws::Data& m) {
    const std::string stock = m.getString("stock"), metal = m.getString("metal");
    const double barrelLen = m.getNumber("barrel"), barrelR = m.getNumber("barrelRadius");
    const double scopeLen = m.getNumber("scope"), scopeR = m.getNumber("scopeRadius");
    std::vector<ws::Data> p;
    // Stock: butt (comb and toe), wrist and a tapering fore-end.
    p.push_back(box({0.27, 0.085, 0.05}, {-0.48, -0.02, 0}, stock, {0, 0, 3}));
    p.push_back(box({0.22, 0.07, 0.048}, {-0.50, -0.085, 0}, stock, {0, 0, 11}));
    p.push_back(box({0.04, 0.15, 0.056}, {-0.625, -0.055, 0}, kBlack, {0, 0, 4}));  // recoil pad
    p.push_back(box({0.16, 0.065, 0.046}, {-0.29, -0.04, 0}, stock, {0, 0, -10}));
    p.push_back(box({0.30, 0.06, 0.052}, {-0.03, -0.042, 0}, stock));
    p.push_back(box({0.16, 0.045, 0.046}, {0.19, -0.035, 0}, stock));
    if (m.getBool("thumbhole")) p.push_back(box({0.10, 0.035, 0.06}, {-0.33, -0.055, 0}, "#15171A"));
    if (const ws::Data* cheek = m.find("cheek")) p.push_back(box({0.20, 0.04, 0.05}, {-0.45, 0.04, 0}, cheek->text));
    // Pistol grip and trigger guard.
    p.push_back(box({0.05, 0.12, 0.045}, {-0.19, -0.11, 0}, stock, {0, 0, -18}));
    p.push_back(box({0.09, 0.012, 0.02}, {-0.11, -0.1, 0}, metal));
    p.push_back(box({0.012, 0.035, 0.006}, {-0.11, -0.08, 0}, metal));
    // Receiver, bolt and handle.
    p.push_back(tube(0.028, 0.30, {-0.03, 0.0, 0}, metal));
    // Spans x = -0.225 to -0.175, so the bolt sticks out behind the receiver, whose rear end is at
    // -0.18.
    p.push_back(tube(0.012, 0.05, {-0.20, 0.0, 0}, metal, 8));
    p.push_back(rec({{"shape", "sphere"}, {"radius", 0.018}, {"segments", 8}, {"position", {-0.14, -0.01, 0.06}}, {"color", metal}}));
    p.push_back(box({0.01, 0.01, 0.05}, {-0.14, -0.005, 0.035}, metal));
    // Barrel and muzzle.
    p.push_back(tube(barrelR, barrelLen, {0.12 + barrelLen / 2, 0.0, 0}, metal));
    // The barrel starts at the receiver's front end, x = 0.12, so a length of 0.6 puts the muzzle
    // at 0.72. The brake's centre lies 0.03 beyond that and its half length is 0.035, which makes
    // it overlap the barrel by 0.005 and leaves no gap.
    if (m.getBool("brake")) {
        p.push_back(tube(barrelR * 1.9, 0.07, {0.12 + barrelLen + 0.03, 0.0, 0}, kBlack));
        p.push_back(box({0.05, barrelR * 1.2, barrelR * 4.2}, {0.12 + barrelLen + 0.03, 0.0, 0}, kBlack));
    }
    // Scope: tube, bells, lens, rings and turret.
    const double sx = -0.03;
    p.push_back(tube(scopeR, scopeLen, {sx, 0.085, 0}, kBlack));
    p.push_back(tube(scopeR * 1.45, 0.07, {sx + scopeLen / 2 - 0.02, 0.085, 0}, kBlack));
    p.push_back(tube(scopeR * 1.2, 0.05, {sx - scopeLen / 2 + 0.02, 0.085, 0}, kBlack));
    // The front bell ends 0.015 past the tube, and the lens is centred on that face, so half of
    // its thickness shows in front.
    p.push_back(tube(scopeR * 1.25, 0.005, {sx + scopeLen / 2 + 0.015, 0.085, 0}, kGlass));
    // The rings sit at fractions of the scope's length, so they stay under the tube for any size:
    // a scope of 0.3 has them at x = -0.096 and 0.024.
    for (double rx : {sx - scopeLen * 0.22, sx + scopeLen * 0.18}) p.push_back(box({0.025, 0.06, 0.045}, {rx, 0.045, 0}, kSteel));
    // This cylinder keeps its upright direction. Its lower end sinks 0.003 into the scope tube,
    // whatever the tube's radius.
    p.push_back(rec({{"shape", "cylinder"}, {"radius", 0.014}, {"height", 0.03}, {"segments", 8},
                     {"position", {sx, 0.085 + scopeR + 0.012, 0}}, {"color", kSteel}}));
    if (const ws::Data* magField = m.find("mag")) {
        const double mag = magField->number;
        // The centre moves down by half the height, so before the slight tilt the top stays at y =
        // -0.07: a height of 0.1 gives a centre of -0.12 and a bottom at -0.17.
        p.push_back(box({0.07, mag, 0.04}, {-0.02, -0.1 - mag / 2 + 0.03, 0}, kBlack, {0, 0, 6}));
    }
    if (m.getBool("bipod")) {
        const double bx = 0.12 + barrelLen * 0.45;
        p.push_back(box({0.04, 0.03, 0.05}, {bx, -0.035, 0}, kBlack));
        // `side` mirrors both the sideways offset and the tilt about x, which spreads the two legs
        // apart by the same amount.
        for (int side : {-1, 1})
            p.push_back(rec({{"shape", "cylinder"}, {"radius", 0.008}, {"height", 0.22}, {"segments", 6},
                             {"position", {bx + 0.03, -0.14, side * 0.05}}, {"rotation", {side * -18, 0, -25}},
                             {"color", kBlack}}));
    }
    return rec({{"parts", list(p)}});
}

}  // namespace

std::vector<GunCard> gunCards() {
    std::vector<GunCard> cards;
    for (const ws::Data& r : rifleRows()) {
        // A smaller zoom entry means a stronger magnification, so the minimum gives the rifle's
        // best zoom.
        double nearest = 1e9;
        if (const ws::Data* z = r.find("zoom"))
            for (const ws::Data& f : z->items) nearest = std::min(nearest, f.number);
        // An entry of 60 gives 0, 12 gives 5x and about 0.54, and 3 gives 20x and 1. The result is
        // not clamped, so the smallest entry has to lie between 3 and 60 for the bar to stay in
        // range.
        const double zoom = std::log(60 / nearest) / std::log(20);  // 1x..20x on a log scale
        // A kick of 8 and a sway of 0.1 give 1.05 - 0.2 - 0.25 = 0.6. The start value above 1 lets
        // a rifle with very little of both still reach the full bar.
        const double stability = std::min(1.0, std::max(0.0, 1.05 - r.getNumber("kick") / 40 - r.getNumber("sway") * 2.5));
        // The range bar comes from the speed: 732 / 915 gives 0.8. Damage and speed are scaled
        // without a clamp, so 100 and 915 are the largest values that fit a bar.
        cards.push_back({r.getString("name"), r.getString("action") + "  \u2022  " + r.getString("calibre"), r.getString("priceLabel"),
                         roundTo(r.getNumber("damage") / 100, 2), roundTo(r.getNumber("speed") / 915, 2), roundTo(zoom, 2),
                         roundTo(stability, 2), int(r.getNumber("magazine"))});
    }
    return cards;
}

bool writeRifles(const std::string& contentDir) {
    bool ok = true;
    int g = 0;
    for (const ws::Data& r : rifleRows()) {
        const std::string n = std::to_string(g++);
        // A row without a model still gets a file, built from an empty description, so the
        // numbering has no holes.
        const ws::Data* model = r.find("model");
        ok &= writeFile(contentDir + "/models/guns/rifle_" + n + ".json",
                        writeJson(rifleModel(model ? *model : ws::Data::makeObject()), Layout::Compact));
        // The mesh name must match the model file written just above, without its "models/" folder
        // and extension.
        ws::Data prefab = rec({{"root", rec({{"name", "Rifle_" + n},
                                             {"components", {rec({{"type", "MeshRenderer"},
                                                                  {"fields", rec({{"mesh", "guns/rifle_" + n},
                                                                                  {"materials", {"guns/showroom_rifle"}}})}})}}})}});
        ok &= writeFile(contentDir + "/prefabs/guns/Rifle_" + n + ".json", writeJson(prefab, Layout::Compact));
    }
    // An empty table counts as a failure too, although no write went wrong.
    return ok && g > 0;
}

}  // namespace scenegen
