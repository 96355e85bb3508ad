/*
 * Builds the consent scene as one JSON tree and writes it to a file. The canvas holds a backdrop,
 * a splash page, two consent pages that differ in their tick box, and the privacy panel; of these,
 * the consent pages and the panel start inactive. Clicks are stored as object, component and
 * method names, and the components are given canvas nodes by path. These strings are the only link
 * between the parts, so a renamed node or holder must be changed wherever its name or path is
 * spelled.
 */
#include "tools/scenebuilder/ConsentScene.h"

#include "tools/scenebuilder/Widgets.h"

namespace scenegen {

namespace {

using namespace widgets;

const V kTitleGold = {1.0, 0.86, 0.6, 1};
// Must equal the name of the holder that writeConsentScene() gives the controller component, where
// it is spelled out again.
const std::string kController = "ConsentController";
const std::string kPrivacyPanel = "Canvas/PrivacyPanel";

// A full-screen page whose picture the consent controller fills in at run time.
ws::Data picturePage(const std::string& name, Recs children, bool active) {
    // Disabled at first, so the page does not show as a plain white sheet before it has its
    // picture.
    ws::Data picture = image(kWhite);
    picture.set("enabled", V(false).d);
    return node(name, {stretch(), picture}, children, active);
}

// An invisible hot spot over the part of the packaged picture that is drawn as a button.
ws::Data hotSpot(const std::string& name, V pos, V size, Recs clicks) {
    // Positions count from the lower left corner and mark the middle: OkButton at x = 640, 300
    // wide, covers 490 to 790. The clear image is kept because it gives the button an area to hit.
    return node(name, {rt(std::move(pos), std::move(size), {0, 0}), image({1, 1, 1, 0}), comp("Button", rec({{"onClick", list(clicks)}}))});
}

// Both pages share this layout, so the packaged pictures must have their box, button and link in
// the same places.
ws::Data consentPage(const std::string& name, const std::string& box, const char* boxMethod) {
    return picturePage(name,
                       {hotSpot(box, {532, 278}, {660, 66}, {bind(kController, "AdsConsentFirstController", boxMethod)}),
                        hotSpot("OkButton", {640, 148}, {300, 76}, {bind(kController, "AdsConsentFirstController", "On_consentokbutton")}),
                        hotSpot("PrivacyLink", {1020, 85}, {200, 46},
                                {setActive(kPrivacyPanel, true), bind("PrivacyPolicy", "Privacy_PolicyUIText", "OnPrivacyClick"),
                                 bind("PrivacyText", "PrivacyTextGetter", "onloadprivacycontent")})},
                       false);
}

ws::Data privacyPanel() {
    // The policy comes from outside: plain text, no markup read.
    ws::Data body = rec({{"type", "Text"},
                         {"fields", rec({{"text", ""}, {"fontSize", 14}, {"color", {0.94, 0.93, 0.88, 1}}, {"alignment", 0},
                                         {"raycastTarget", false}, {"richText", false}})}});
    // The title and body stretch with the frame, so a negative size is a margin: in the 1240 by
    // 700 frame the body becomes 1160 by 576.
    Recs frame = {
        node("PrivacyTitle", {rt({0, -34}, {-80, 40}, {0, 1}, V({1, 1}).d), text("PRIVACY POLICY", {28, kTitleGold, 4, true})}),
        node("PrivacyBody", {rt({0, -4}, {-80, -124}, {0, 0}, V({1, 1}).d), body}),
        button("PrivacyClose", "CLOSE", {-130, 40}, {190, 50},
               {bind("PrivacyPolicy", "Privacy_PolicyUIText", "PrivacyEnd"), setActive(kPrivacyPanel, false)}, {.amin = {1, 0}}),
    };
    // The border is 8 larger than the frame each way and listed before it, leaving a 4 wide gold
    // edge around it.
    return node("PrivacyPanel", {stretch(), image({0.03, 0.04, 0.04, 0.96})},
                {node("PrivacyBorder", {rt({0, 0}, {1248, 708}), image({0.8, 0.62, 0.3, 1}, {.raycast = false})}),
                 node("PrivacyFrame", {rt({0, 0}, {1240, 700}), image({0.09, 0.11, 0.1, 1})}, frame)},
                false);
}

ws::Data canvas() {
    Recs kids = {
        node("Background", {stretch(), image({0.06, 0.09, 0.07, 1})},
             {label("BackgroundTitle", "WILDSCOPE", {0, 0}, {900, 110}, {64, V({1.0, 0.86, 0.6, 0.5}), 4, true})}),
        picturePage("UserSplash", {}, true),
        consentPage("consentad_untickpanel", "TickBox", "On_tickbutton"),
        consentPage("consenttad_tickpanel", "UntickBox", "On_Untickbutton"),
        privacyPanel(),
    };
    return rec({{"name", "Canvas"},
                {"layer", kUiLayer},
                {"components", {rec({{"type", "RectTransform"}}), comp("Canvas", rec({{"sortingOrder", 0}}))}},
                {"children", list(kids)}});
}

// Braced one-element lists read differently across compilers, so single items go through list().
ws::Data holder(const char* name, ws::Data component) { return rec({{"name", name}, {"components", list({component})}}); }

}  // namespace

// The paths must match the names given in canvas(), including the double t of
// consenttad_tickpanel, which is both a field and a node name. userConsent is written as false, so
// the scene does not start with consent already given.
bool writeConsentScene(const std::string& contentDir) {
    Recs objects = {
        holder("GameId", comp("GameId", rec({{"gameid", "wildscope"}}))),
        holder("OvantaApp", comp("OvantaInitial")),
        holder("TolvaraAds", comp("TolvaraAds", rec({{"userConsent", false}}))),
        canvas(),
        holder("ConsentController",
               comp("AdsConsentFirstController", rec({{"consentad_untickpanel", "Canvas/consentad_untickpanel"},
                                                      {"consenttad_tickpanel", "Canvas/consenttad_tickpanel"},
                                                      {"UserSplash", "Canvas/UserSplash"}}))),
        holder("PrivacyPolicy", comp("Privacy_PolicyUIText", rec({{"privacyUI", list({V("Canvas/PrivacyPanel/PrivacyFrame/PrivacyBody").d})}}))),
        holder("PrivacyText", comp("PrivacyTextGetter", rec({{"G_loadingsplash", "Canvas/UserSplash"}}))),
    };
    return writeFile(contentDir + "/scenes/Consent.json", writeJson(rec({{"objects", list(objects)}}), Layout::Compact));
}

}  // namespace scenegen
