/*
 * Builds the main menu as plain data and writes it out as two JSON files: the scene, and the
 * prefab for a gun's detail panel. Small functions return the tree of one button, card or panel,
 * and scene() joins the canvas, two cameras, the rifle showroom, the script objects and the
 * backdrop. No click is handled here: a button stores a list of entries to run, such as an object
 * path with a component, a method and perhaps an argument. Those paths are plain strings, so an
 * object's name and place in the tree must agree with the strings that point to it.
 */
#include "tools/scenebuilder/MainMenu.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/scenebuilder/LevelTables.h"
#include "tools/scenebuilder/MenuBackdrop.h"
#include "tools/scenebuilder/Rifles.h"
#include "tools/scenebuilder/Widgets.h"

namespace scenegen {

namespace {

using namespace widgets;

// These paths are joined from one another while the program starts. Constants at file scope in one
// source file are set up in the order they are written, so kLs has to stay above the three built
// on it. Their spelling must equal the node names given further down, odd ones included.
const std::string kLs = "Canvas/LevelSelection";
const std::string kLsp = kLs + "/LevelsSelectionPanel";
const std::string kEnv = kLs + "/EnvirponmentPanel";
const std::string kGun = kLs + "/GunSelectionPanel";
const std::string kMs = "MenuScripts";
// The menu's ad icon; panels over the menu hide it while they are open.
const std::string kAdIcon = "Canvas/MainMenuPanel/Adicon";

std::string num(int i) { return std::to_string(i); }

/// `prefix` + 0 .. n-1 as a list of paths.
ws::Data numbered(const std::string& prefix, int n) {
    // Counting starts at 0, so five entries end in _4, and an n of 0 gives an empty list. The
    // paths are made without looking at the scene tree, so n has to equal the number of objects
    // that the matching loop creates.
    Recs out;
    for (int i = 0; i < n; ++i) out.push_back(V(prefix + num(i)).d);
    return list(out);
}

// ---- level data --------------------------------------------------------------------------------

struct Mission {
    const char* title;
    const char* blurb;
};
// The position in this table is the mission's index, used in the object names and as the argument
// of SelectMission, while the player sees the index plus one. The index also decides which levels
// belong to the mission, so reordering the rows puts the titles over other levels.
const Mission kMissions[] = {
    {"DINO VALLEY", "Giants of the old river"},
    {"WILD RIDGE", "Bears, deer and raptors"},
    {"LOST PLATEAU", "The hardest hunts"},
};
// Stated apart from the table above and from the three levelsContainer() calls in levelsPanel(),
// so another mission needs a change in all three places, and five more levels to fill it.
constexpr int kMissionCount = 3;
constexpr int kPerMission = kLevelsPerMission;

// One level's tile, an instance of the ui/LevelButton prefab with its own place, texts and click
// list. i counts through all the levels from 0 and picks both the table row and the mission: level
// 7 becomes Levels_7 in LevelsContainer_1 and shows the number 8. levels() must already hold a row
// at i.
ws::Data levelButton(int i, V pos) {
    const LevelRow& l = levels()[size_t(i)];
    const int m = i / kPerMission;
    // The tile's own full path, needed because its click list switches on its Marker child.
    // levelsContainer() and levelSelection() work out the same container and tile names, so the
    // scheme has to change in all of them together.
    const std::string path = kLsp + "/LevelsContainer_" + num(m) + "/Levels_" + num(i);
    // SelectLevel gets the index counted from 0, not the number on the tile. START HUNT in the gun
    // shop is built with interactable off, and this list turns it on, which ties starting a hunt
    // to having picked a level.
    Recs clicks = {bind(kLs, "LevelSelection", "SelectLevelAnimal", l.menuName), bind(kLs, "LevelSelection", "SelectLevel", i),
                   setActive(path + "/Marker", true), bind(kGun + "/Selectbtn/Start_button", "Button", "SetInteractable", true),
                   click()};
    // Number, Animal and Goal are addressed by name, so the prefab must keep children with these
    // names. The goal text shows the kills needed, not the number of targets placed.
    return rec({{"prefab", "ui/LevelButton"},
                {"name", "Levels_" + num(i)},
                {"overrides",
                 {override("", "RectTransform", rec({{"anchoredPosition", pos}})), override("", "Button", rec({{"onClick", list(clicks)}})),
                  override("Number", "Text", rec({{"text", num(i + 1)}})), override("Animal", "Text", rec({{"text", l.menuName}})),
                  override("Goal", "Text", rec({{"text", num(l.kills) + " to hunt"}}))}}});
}

// The missions as a carousel: the cards slide under a masked view, the one in the middle grows,
// the arrows step from card to card and a drag on the view slides them along.
constexpr double kCardWidth = 250, kCardHeight = 230, kCardGap = 36, kCarouselView = 900;

/// A mission card, placed along the carousel's strip from its left edge.
ws::Data missionCard(int m, V pos) {
    const Mission& mi = kMissions[m];
    // Level numbers as the player counts them: mission index 1 gives first = 6, and the card reads
    // "Levels 6 - 10".
    const int first = m * kPerMission + 1;
    // The whole card is the button. The icon has raycast off so that it does not catch a press
    // meant for the card beneath it.
    return node("Mission_" + num(m),
                {rt(pos, {kCardWidth, kCardHeight}, {0, 0.5}), image(kWhite, {.sprite = "panel", .kind = 1}),
                 comp("Button", rec({{"onClick", {bind(kLs, "LevelSelection", "SelectMission", m), click()}},
                                     {"pressedColor", {0.8, 0.8, 0.8, 1}}}))},
                {node("Icon", {rt({0, 62}, {84, 84}),
                               image(kWhite, {.sprite = "icon_star", .raycast = false, .extra = rec({{"preserveAspect", true}})})}),
                 label("Name", "MISSION " + num(m + 1), {0, 4}, {240, 44}, {32, kGold, 4, true}),
                 label("Title", mi.title, {0, -34}, {240, 34}, {24, kWhite}),
                 label("Blurb", std::string(mi.blurb) + "\nLevels " + num(first) + " - " + num(first + kPerMission - 1), {0, -78},
                       {240, 56}, {18, kGrey})});
}

// The view keeps its width and masks what lies outside it, while the wider MissionStrip inside it
// is what scrolls. ScrollRect and SliderMenu are given the same scrollbar, and the ScrollRect
// passes each drag on to SliderMenu's ContentDrag, so arrows and drags act on one scroll position.
ws::Data missionCarousel() {
    const std::string view = kLsp + "/MissionCarousel";
    Recs cards;
    // The first card's centre is half a view from the strip's left edge, and each further card is
    // one card and one gap along: 450, 736 and 1022. With the strip unscrolled, the first card is
    // therefore in the middle of the 900 wide view.
    for (int m = 0; m < kMissionCount; ++m)
        cards.push_back(missionCard(m, {(kCarouselView - kCardWidth) / 2 + m * (kCardWidth + kCardGap) + kCardWidth / 2, 0}));
    // One view plus a step for each card after the first: 2 * 286 + 900 = 1472. The strip can then
    // scroll by 1472 - 900 = 572, exactly two steps, which brings the last card to the middle at
    // the end of the scroll.
    const double strip = (kMissionCount - 1) * (kCardWidth + kCardGap) + kCarouselView;
    Recs slides;
    // Listed in mission order, the same order in which the cards stand on the strip.
    for (int m = 0; m < kMissionCount; ++m) slides.push_back(V(view + "/MissionStrip/Mission_" + num(m)).d);
    // The card size comes from the constants that missionCard() and the strip use, so a new size
    // reaches the script and the layout together.
    ws::Data slider = rec({{"HorizontalScrollBar", kLsp + "/MissionScroll"}, {"LevelThumbnails", list(slides)},
                           {"Element_Width", kCardWidth}, {"Element_Height", kCardHeight}, {"Transition_In", 0.2},
                           {"Transition_Out", 0.2}, {"buttonSound", "click"}});
    // SliderMenu sits on the view itself, which is why the arrows and the drag entry are bound to
    // the view's path and not to the strip's.
    return node("MissionCarousel",
                {rt({0, -50}, {kCarouselView, 320}), image({1, 1, 1, 0}), comp("RectMask"),
                 comp("ScrollRect", rec({{"content", view + "/MissionStrip"}, {"horizontalScrollbar", kLsp + "/MissionScroll"},
                                         {"onDrag", {bind(view, "SliderMenu", "ContentDrag")}}})),
                 comp("AudioSource", rec({{"playOnAwake", false}})), comp("SliderMenu", slider)},
                {node("MissionStrip", {rt({0, 0}, {strip, 320}, {0, 0.5}, {}, V({0, 0.5}).d)}, cards)});
}

/// The carousel's scrollbar (hidden: the arrows and the drag move it) and its two arrows.
Recs carouselControls() {
    // Must equal the view path in missionCarousel(), since both arrows call the SliderMenu there.
    // The arrows are siblings of the view and so escape its mask. Centred 505 from the middle and
    // 70 wide, they begin at 470, which leaves 20 between them and the view's edge at 450.
    const std::string view = kLsp + "/MissionCarousel";
    return {node("MissionScroll", {rt({0, -200}, {600, 12}), image({1, 1, 1, 0.3}), comp("Scrollbar", rec({{"size", 0.3}}))}, {}, false),
            button("MissionPrev", "\u25C0", {-505, -50}, {70, 110}, {bind(view, "SliderMenu", "PreviousButton")}, {.font = 36}),
            button("MissionNext", "\u25B6", {505, -50}, {70, 110}, {bind(view, "SliderMenu", "NextButton")}, {.font = 36})};
}

// The level page of one mission: a header, its five tiles in a row and a button back to the
// missions. The pages of all missions have the same place and size, so they are meant to be shown
// one at a time.
ws::Data levelsContainer(int m) {
    Recs kids = {label("Header", "MISSION " + num(m + 1) + "  \u2022  " + kMissions[m].title, {0, 160}, {1000, 44},
                       {28, kGold, 4, true})};
    // The tiles' centres run from -400 to 400 in steps of 200. For mission index 2 and k = 3 this
    // makes level 13, at x = 200.
    for (int k = 0; k < kPerMission; ++k) kids.push_back(levelButton(m * kPerMission + k, {-400 + 200 * k, 30}));
    kids.push_back(button("MissionsBtn_" + num(m), "MISSIONS", {0, -155}, {260, 60},
                          {bind(kLs, "LevelSelection", "OnBackToMissions"), click()}, {.font = 26}));
    return framed("LevelsContainer_" + num(m), {0, -90}, {1100, 400}, kids, false);
}

// The first selection screen, holding both of its steps: the mission carousel and the level pages.
// The two titles lie on the same spot and the second starts hidden; levelSelection() hands both,
// and the pages, to the LevelSelection script.
ws::Data levelsPanel() {
    Recs kids = {framed("LevelFrame", {0, -55}, {1100, 480}),
                 label("titleTxt_0", "SELECT A MISSION", {0, 140}, {1000, 60}, {40, kGold, 4, true}),
                 label("titleTxt_1", "SELECT A LEVEL", {0, 140}, {1000, 60}, {40, kGold, 4, true}, false),
                 missionCarousel()};
    append(kids, carouselControls());
    // BACK tells two scripts, first the menu controller and then the level selection, before it
    // touches the ad slot. For the tip, the wording is in PopUp's text_to_show, while TipText
    // starts blank in a panel that starts off, so a new wording belongs in the field and not in
    // the label.
    append(kids, {button("BackMain", "BACK", {0, -245}, {240, 60},
                         {bind("MenuController", "MainMenuScript", "Back"), bind(kLs, "LevelSelection", "Backtomain"),
                          setActive("Canvas/MainMenuPanel/ReturnAdSlot", true), click()},
                         {.font = 26}),
                  levelsContainer(0), levelsContainer(1), levelsContainer(2),
                  node("TipPopUp", {comp("PopUp", rec({{"pop_up_panel", kLsp + "/TipPanel"}, {"pop_up_text", kLsp + "/TipPanel/TipText"},
                                                       {"text_to_show", "Finish a level to unlock the next one"}}))}),
                  node("TipPanel", {rt({0, -332}, {640, 40}), image({0, 0, 0, 0.55}, {.raycast = false})},
                       {node("TipText", {stretch(), text("", {22, kGrey})})}, false)});
    return node("LevelsSelectionPanel", {stretch()}, kids);
}

// ---- environment ---------------------------------------------------------------------------------

ws::Data envCard(const char* name, const char* title, const char* blurb, const char* picture, V tint, bool snow, V pos,
                 V nameColor) {
    // Both landscape cards run this same list, and the snow flag is all that tells the script
    // which one was pressed. The background, title and subtitle are switched off because the shop
    // shows the 3D showroom behind the canvas. The shop's BACK list has to switch the same three
    // on again.
    Recs clicks = {bind(kLs, "LevelSelection", "Environmen_Sel", snow),
                   bind(kLs, "LevelSelection", "Select_Env"),
                   bind(kGun, "Guns_Selection", "Guns_Selected"),
                   setActive("Canvas/Background", false),
                   setActive("Canvas/Title", false),
                   setActive("Canvas/Subtitle", false),
                   click()};
    // The picture is listed before the name so that the name is drawn over it: the picture spans
    // -70 to 120 in height and the name is centred at 40. This is why the caller picks the name's
    // colour, dark on the pale snow picture and white on the forest one.
    return node(name,
                {rt(pos, {420, 280}), image(kWhite, {.sprite = "panel", .kind = 1}),
                 comp("Button", rec({{"onClick", list(clicks)}, {"pressedColor", {0.8, 0.8, 0.8, 1}}}))},
                {node("Picture", {rt({0, 25}, {380, 190}), image(tint, {.sprite = picture, .raycast = false})}),
                 label("Name", title, {0, 40}, {380, 70}, {54, nameColor, 4, true}),
                 label("Blurb", blurb, {0, -100}, {380, 40}, {22, kGrey})});
}

// The second selection screen, hidden at the start. Its BACK button swaps this panel for the level
// panel directly with two setActive entries and calls no script, so whatever LevelSelection has
// stored about the level is not touched by this list.
ws::Data environmentPanel() {
    return node("EnvirponmentPanel", {stretch()},
                {framed("EnvFrame", {0, -55}, {1100, 480}),
                 label("EnvTitle", "CHOOSE THE LANDSCAPE", {0, 140}, {1000, 60}, {40, kGold, 4, true}),
                 envCard("SnowBtn", "\u2744 SNOW", "Frozen peaks and long shots", "ground_snow", {0.85, 0.92, 1, 1}, true, {-250, -35},
                         {0.12, 0.22, 0.38, 1}),
                 envCard("ForestBtn", "FOREST", "Deep woods and close encounters", "ground_grass", {0.8, 1, 0.75, 1}, false, {250, -35},
                         kWhite),
                 button("EnvBack", "BACK", {0, -252}, {220, 50}, {setActive(kEnv, false), setActive(kLsp, true), click()},
                        {.font = 26})},
                false);
}

// ---- gun shop ----------------------------------------------------------------------------------

ws::Data statRow(const char* name, double value, int y) {
    // The name does two jobs. As given it becomes the node's name, which gunSpec() uses to find
    // the bar, and in capitals it becomes the caption. Renaming a stat here therefore needs the
    // same change there.
    std::string caption = name;
    // toupper is undefined for negative values other than EOF, and a plain char can be negative,
    // hence the step through unsigned char.
    for (char& c : caption) c = char(std::toupper(static_cast<unsigned char>(c)));
    // Fill has the same place and size as Track and comes after it, so the dark track shows just
    // where the bar is not filled. The value goes in as the image's fillAmount.
    return node(name, {rt({0, y}, {300, 30})},
                {label("Label", caption, {-95, 0}, {120, 30}, {18, kGrey, 3}),
                 node("Track", {rt({60, 0}, {180, 14}), image({0.12, 0.12, 0.12, 1}, {.raycast = false})}),
                 node("Fill", {rt({60, 0}, {180, 14}),
                               image({0.96, 0.66, 0.2, 1}, {.kind = 3, .raycast = false,
                                                            .extra = rec({{"fillMethod", 0}, {"fillOrigin", 0}, {"fillAmount", value}})})})});
}

// The shared layout of a gun's detail panel. Its texts and the 0.5 bars are placeholders that
// gunSpec() replaces for each rifle; the PRICE caption is the same for all and stays.
// writeMainMenu() stores it under the name that gunSpec() refers to, so the two names must match.
ws::Data gunSpecPrefab() {
    ws::Data spec = node("GunSpecification", {rt({0, 0}, {380, 400}), image({1, 1, 1, 0.96}, {.sprite = "panel", .kind = 1})},
                         {label("GunName", "RIFLE", {0, 160}, {340, 48}, {36, kGold, 4, true}),
                          label("Calibre", "", {0, 122}, {340, 30}, {20, kGrey}), statRow("Damage", 0.5, 70), statRow("Range", 0.5, 30),
                          statRow("Zoom", 0.5, -10), statRow("Stability", 0.5, -50),
                          label("Magazine", "", {0, -96}, {300, 30}, {20, kLight}),
                          label("PriceCaption", "PRICE", {-95, -148}, {120, 40}, {22, kGrey, 3}),
                          label("Price", "", {55, -148}, {200, 50}, {34, kGold, 5, true})});
    return rec({{"root", spec}});
}

// One rifle's detail panel: an instance of the prefab above, filled in from its card. All the
// instances lie on the same spot and start inactive, and the Guns_Selection script receives them
// as a list.
ws::Data gunSpec(int g, const GunCard& card) {
    // These two helpers reach into the prefab by child path. A stat's bar is the Fill child that
    // statRow() made, so "Damage" becomes "Damage/Fill".
    auto txt = [](const char* path, const std::string& value) { return override(path, "Text", rec({{"text", value}})); };
    auto fill = [](const std::string& stat, double value) { return override(stat + "/Fill", "Image", rec({{"fillAmount", value}})); };
    // The first rifle's price is green and the others' are gold. The colour depends on the index
    // alone, not on the price text.
    return rec({{"prefab", "ui/GunSpecification"},
                {"name", "Gun_Specification_" + num(g)},
                {"active", false},
                {"overrides",
                 {override("", "RectTransform", rec({{"anchoredPosition", {410, 40}}})), txt("GunName", card.name),
                  txt("Calibre", card.calibre), fill("Damage", card.damage), fill("Range", card.range), fill("Zoom", card.zoom),
                  fill("Stability", card.stability), txt("Magazine", "MAGAZINE  " + num(card.magazine) + " rounds"),
                  override("Price", "Text", rec({{"text", card.price}, {"color", g ? kGold : kGreen}}))}}});
}

// The showroom camera's close-ups of the shown rifle, and the way back to the turntable.
struct PartButton {
    const char *name, *caption, *method;
};
// Each row gives the button's name, its caption and the method it calls on cam2's CameraLookSc.
// The methods differ in their use of capitals, as in ButtFun and bodyFun, and have to be written
// just as the component registers them. TURN is the one that leaves the close-ups.
const PartButton kParts[] = {{"ButtBtn", "BUTT", "ButtFun"},     {"BodyBtn", "BODY", "bodyFun"},     {"MagBtn", "MAG", "MagFun"},
                             {"ScopeBtn", "SCOPE", "scopeFun"}, {"MuzzleBtn", "MUZZLE", "MuzzleFun"}, {"TurnBtn", "TURN", "Back"}};

// The gun shop: the detail panels, browsing arrows, thumbnails, close-up buttons and the buy or
// start controls, all around the open window onto the showroom. One index from 0 to 5 stands for
// the same rifle in the models, the detail panels, the thumbnails and the argument of Select_Gun.
ws::Data gunPanel() {
    const std::vector<GunCard> cards = gunCards();
    Recs thumbs;
    for (int g = 0; g < kGuns; ++g) {
        Recs clicks;
        // Switches all the models off, the wanted one included, so the entry that turns it on has
        // to come afterwards. In the other order the chosen rifle would be hidden again.
        // Select_Gun then receives the same index.
        for (int k = 0; k < kGuns; ++k) clicks.push_back(setActive("GunsModels/Turntable/Gun_Model_" + num(k), false));
        append(clicks, {setActive("GunsModels/Turntable/Gun_Model_" + num(g), true), bind(kGun, "Guns_Selection", "Select_Gun", g), click()});
        // The prefab's label is narrowed to a strip 30 wide along the left edge, which leaves the
        // rest of the thumbnail to the rifle icon. The thumbnails start at x = -520 and stand 125
        // apart, so the sixth is at 105.
        thumbs.push_back(button(
            "GunThumb_" + num(g), num(g + 1), {-520 + 125 * g, -300}, {112, 72}, clicks,
            {.font = 20,
             .extra = {override("Label", "RectTransform",
                                rec({{"anchorMin", {0, 0}}, {"anchorMax", {0, 1}}, {"sizeDelta", {30, 0}}, {"anchoredPosition", {18, 0}}}))},
             .children = {node("Icon", {rt({12, 0}, {80, 40}), image({0.25, 0.16, 0.05, 1}, {.sprite = "icon_gun", .raycast = false,
                                                                                             .extra = rec({{"preserveAspect", true}})})})}}));
    }
    // Reverses what opening the shop did: the showroom goes off, the landscape panel returns, the
    // three objects that envCard() hid come back, and the view passes from cam2 to cam1. Anything
    // new that is switched when the shop opens needs its opposite here.
    Recs back = {setActive(kGun, false),           setActive("GunsModels", false),    setActive(kEnv, true),
                 setActive("Canvas/Background", true), setActive("Canvas/Title", true), setActive("Canvas/Subtitle", true),
                 setActive("cam1", true),          setActive("cam2", false),          click()};
    // The script finds its parts through these paths, so each must match a node made below or in
    // showroom(). The models and the detail panels are listed in the same order, which is what
    // lets one index serve for both.
    ws::Data fields = rec({{"GunsPrefebs", "GunsModels"},
                           {"Gun_Model", numbered("GunsModels/Turntable/Gun_Model_", kGuns)},
                           {"Gun_Specification", numbered(kGun + "/Gun_Specification_", kGuns)},
                           {"GunsBuy", kGun + "/GunsBuy"},
                           {"Selectbtn", kGun + "/Selectbtn"},
                           {"LockImage", kGun + "/LockImage"},
                           {"PurchasedText", kGun + "/PurchasedText"},
                           {"LowCashText", kGun + "/LowCashText"},
                           {"cash", kGun + "/CashBox/cash"},
                           {"CashRequired", kGun + "/CashRequired"}});
    Recs kids = {
        node("ShopHeader", {rt({0, 0}, {0, 96}, {0, 1}, V({1, 1}).d, V({0.5, 1}).d), image({0.04, 0.06, 0.05, 0.85})},
             {label("ShopTitle", "GUN SHOP", {0, 0}, {600, 96}, {44, kGold, 4, true})}),
        // Right of the corner the level selection's big banner takes (320 wide at 1280).
        button("ShopBack", "BACK", {420, -48}, {160, 60}, back, {.font = 26, .amin = {0, 1}}),
        node("CashBox", {rt({-160, -48}, {260, 60}, {1, 1}), image({1, 1, 1, 0.95}, {.sprite = "panel", .kind = 1})},
             {node("CoinIcon", {rt({-92, 0}, {44, 44}), image(kWhite, {.sprite = "icon_coin", .raycast = false})}),
              label("cash", "$ 0", {24, 0}, {180, 50}, {30, kGold, 3, true})}),
        node("Showroom", {rt({-210, 40}, {780, 400}), image({1, 1, 1, 0.10}, {.raycast = false})},
             // Along the top, right of the corner the big banner takes; the price and lock use the foot.
             {label("ShowroomHint", "Browse the rifles, buy one with your coins", {120, 175}, {500, 30}, {18, kGrey})}),
        button("PrevBtn", "\u25C0", {-570, 40}, {80, 110}, {bind(kGun, "Guns_Selection", "PreviousModleBtn"), click()}, {.font = 40}),
        button("NextBtn", "\u25B6", {150, 40}, {80, 110}, {bind(kGun, "Guns_Selection", "NextModleBtn"), click()}, {.font = 40}),
    };
    // The second condition keeps the loop inside the card list if it is shorter than the number of
    // guns.
    for (int g = 0; g < kGuns && g < int(cards.size()); ++g) kids.push_back(gunSpec(g, cards[size_t(g)]));
    int i = 0;
    // The counter advances once for each button, placing them from x = -540 to 10 in steps of 110.
    // They go through cam2, which is the showroom's camera, so they have an effect just while the
    // shop is open.
    for (const PartButton& p : kParts)
        kids.push_back(button(p.name, p.caption, {-540 + 110 * i++, -247}, {104, 30}, {bind("cam2", "CameraLookSc", p.method), click()},
                              {.font = 16}));
    // GunsBuy and Selectbtn fill the same rectangle, as do the two messages, so one of each pair
    // should be on at a time. Start_button is nested in Selectbtn to keep two conditions apart:
    // the gun script holds the outer node, while the level tiles set whether the inner button can
    // be pressed.
    append(kids,
           {node("LockImage", {rt({-280, -140}, {68, 68}), image(kWhite, {.sprite = "icon_lock", .raycast = false})}, {}, false),
            label("CashRequired", "", {-140, -140}, {200, 50}, {34, kGold, 3, true}),
            button("GunsBuy", "BUY", {410, -208}, {300, 64}, {bind(kGun, "Guns_Selection", "buy_Guns"), click()}, {.active = false}),
            node("Selectbtn", {rt({410, -208}, {300, 64})},
                 {button("Start_button", "START HUNT", {0, 0}, {300, 64}, {bind(kLs, "LevelSelection", "Start_Game")},
                         {.interactable = 0})}),
            node("PurchasedText", {rt({-210, -200}, {520, 60}), image({0.05, 0.2, 0.05, 0.85}, {.raycast = false})},
                 {node("Message", {stretch(), text("GUN PURCHASED!", {34, kGreen, 4, true})})}, false),
            node("LowCashText", {rt({-210, -200}, {520, 60}), image({0.25, 0.04, 0.03, 0.85}, {.raycast = false})},
                 {node("Message", {stretch(), text("NOT ENOUGH COINS", {34, kRed, 4, true})})}, false)});
    append(kids, thumbs);
    // Starts hidden. Guns_Selection sits on the panel itself, which is the object that the arrows,
    // the thumbnails and the landscape cards name in their click lists.
    return node("GunSelectionPanel", {stretch(), comp("Guns_Selection", fields), comp("ShowSmartBanner")}, kids, false);
}

// Wraps the three selection screens and carries the LevelSelection script, the target of most of
// their click lists. The wrapper starts inactive and so do the landscape and gun panels, so
// switching the wrapper on shows the mission and level panel first.
ws::Data levelSelection() {
    Recs tiles;
    // Repeats the path rule of levelButton() for the whole table: level 12 is in LevelsContainer_2
    // as Levels_12. The list is in play order, so a position in it equals the index passed to
    // SelectLevel.
    for (int i = 0; i < int(levels().size()); ++i)
        tiles.push_back(V(kLsp + "/LevelsContainer_" + num(i / kPerMission) + "/Levels_" + num(i)).d);
    ws::Data fields = rec({{"GunSelectionPanel", kGun},
                           {"GunsModels", "GunsModels"},
                           {"LevelsSelectionPanel", kLsp},
                           {"EnvirponmentPanel", kEnv},
                           {"cam1", "cam1"},
                           {"cam2", "cam2"},
                           {"titleTxt", {kLsp + "/titleTxt_0", kLsp + "/titleTxt_1"}},
                           {"Levels", list(tiles)},
                           {"LevelsContainer", numbered(kLsp + "/LevelsContainer_", kMissionCount)},
                           {"BackMain", kLsp + "/BackMain"},
                           {"Start_button", kGun + "/Selectbtn/Start_button"}});
    // The selection screens' ad slot: an interstitial, then the smart banner, each time they open.
    return node("LevelSelection", {stretch(), comp("LevelSelection", fields), comp("SelectionSceneAds")},
                {levelsPanel(), environmentPanel(), gunPanel()}, false);
}

// ---- the main panel ------------------------------------------------------------------------------

ws::Data iconButton(const char* name, const char* caption, const char* glyph, const char* icon, V pos, Recs clicks, V amin = {1, 0}) {
    // A square button with a caption under it. It shows either a picture or a text glyph: callers
    // with a picture pass a blank glyph, and the settings button passes a null icon, which leaves
    // the picture out. Positions count from the bottom right corner unless the caller gives
    // another anchor.
    Recs children;
    if (icon)
        children.push_back(node("Icon", {rt({0, 4}, {52, 52}), image(kWhite, {.sprite = icon, .raycast = false,
                                                                               .extra = rec({{"preserveAspect", true}})})}));
    children.push_back(label("Caption", caption, {0, -62}, {140, 26}, {18, kLight, 4, true}));
    return button(name, glyph, pos, {84, 84}, clicks, {.font = 40, .amin = amin, .children = children});
}

// The rewards screen's place in the build list. The free-turn component's scene loader takes the
// position as its argument; the copy on these buttons stays disabled so it offers no free turn.
constexpr int kSpinWheelBuildIndex = 2;

ws::Data spinWheelButton(const char* name, V pos) {
    // The click calls a component on this same button, so the path is built from the button's own
    // name. That holds only for a direct child of the main panel. The call passes the scene's
    // position as its argument.
    ws::Data b = iconButton(name, "SPIN", "", "icon_star", pos,
                            {bind(std::string("Canvas/MainMenuPanel/") + name, "GetFreeTurn", "LoadScene", kSpinWheelBuildIndex), click()});
    b.set("components", list({rec({{"type", "GetFreeTurn"}, {"enabled", false}})}));
    return b;
}

/// Shares a line about the game with its store link through the platform's sharing; anchored
/// bottom left, clear of the menu frame.
ws::Data shareButton(V pos) {
    // The path names this very button, where the component is added just below; moving or renaming
    // the button means changing the path too.
    ws::Data b = iconButton("ShareBtn", "SHARE", "", "icon_star", pos,
                            {bind("Canvas/MainMenuPanel/ShareBtn", "NativeShareScrript", "shareImage"), click()}, {0, 0});
    b.set("components", list({comp("NativeShareScrript")}));
    return b;
}

// Shorthand for a call without arguments on the MenuController object, the receiver of the main
// buttons, the privacy panel and the exit question.
ws::Data menuCall(const char* method) { return bind("MenuController", "MainMenuScript", method); }

/// The main buttons carry a highlight that sweeps across them, all in step, from off the left edge
/// to off the right.
ws::Data shining(ws::Data button) {
    // The band is 0.16 wide and travels from -0.2 to 1.2, with 0 and 1 as the button's edges. At
    // either end it is fully outside, even if its position is measured from one side: -0.2 + 0.16
    // is still below 0.
    button.set("components", list({rec({{"type", "ShiningItem"}, {"fields", rec({{"shiningTime", 1.4}, {"width", 0.16}, {"Min", -0.2},
                                                                                        {"Max", 1.2}})}})}));
    return button;
}

ws::Data mainPanel() {
    const V title = {0.5, 1};
    // The five buttons are 64 high and 80 apart, which leaves gaps of 16. The frame reaches from
    // 205 down to -265, the first button's top is at 160 and the last one's foot at -224, so a
    // sixth at the same spacing would not fit. The settings and coins buttons hide the ad icon as
    // they open a panel, and the close buttons of those panels have to show it again.
    Recs kids = {
        node("MenuFrame", {rt({0, -30}, {420, 470}), image({1, 1, 1, 0.92}, {.sprite = "panel", .kind = 1})}),
        // Five buttons inside the frame's border, the last clear of its foot.
        shining(plainButton("Playbtn", "PLAY", {0, 128}, {320, 64}, {menuCall("OnPlayButtonClicked")})),
        shining(plainButton("RateBtn", "RATE US", {0, 48}, {320, 64}, {menuCall("OnRateButtonClicked")})),
        shining(plainButton("Morebtn", "MORE GAMES", {0, -32}, {320, 64}, {menuCall("OnMoreButtonClicked")})),
        shining(plainButton("PrivacyBtn", "PRIVACY", {0, -112}, {320, 64}, {menuCall("OnClickPrivacy")})),
        shining(plainButton("ExitBtn", "EXIT", {0, -192}, {320, 64}, {menuCall("OnExit")})),
        // No banner and no icon ad over the privacy text.
        node("PrivacySubPanel", {rt({0, -30}, {640, 420}), image({1, 1, 1, 0.97}, {.sprite = "panel", .kind = 1}), comp("PrivacyPolicyAd")},
             {node("PrivacyTitle", {rt({0, -50}, {560, 60}, title), text("Privacy", {40, kGold, 4, true})}),
              label("PrivacyBody", "Wildscope keeps your progress on this device.\nRead the full privacy policy from the consent screen.",
                    {0, 10}, {560, 220}, {24, kLight}),
              plainButton("CrossBtn", "CLOSE", {0, -150}, {240, 60}, {menuCall("OnClickCross")})},
             false),
        iconButton("SettingsBtn", "SETTINGS", "\u2699", nullptr, {-370, 90},
                   {setActive("Canvas/SettingsPanel", true), setActive(kAdIcon, false), click()}),
        iconButton("RateStarsBtn", "RATING", "", "icon_star", {-270, 90}, {bind(kMs, "MenuScriptxx", "RateUs"), click()}),
        iconButton("AppsBtn", "APPS", "", "icon_gun", {-170, 90}, {bind(kMs, "MenuScriptxx", "MoreApps"), click()}),
        iconButton("CoinsBtn", "COINS", "", "icon_coin", {-70, 90},
                   {bind(kMs, "MenuScriptxx", "shop"), setActive(kAdIcon, false), click()}),
        spinWheelButton("SpinBtn", {-470, 90}),
        shareButton({200, 90}),  // beside the icon ad, bottom left
        // The facade's icon ad at the menu's own placement, in the free corner bottom left.
        node("IconAdFrame", {rt({80, 80}, {110, 110}, {0, 0}), image({1, 1, 1, 0.35}, {.sprite = "panel", .kind = 1, .raycast = false}),
                             comp("TolvaraIconAd")}),
        node("Adicon",
             {rt({90, -90}, {120, 120}, {0, 1}), image(kWhite, {.sprite = "panel", .kind = 1, .raycast = false}),
              comp("MoreAppsAdIcon", rec({{"sceneIndex", 1}}))},
             {node("Icon", {rt({0, 12}, {96, 48}), image(kWhite, {.sprite = "icon_gun", .raycast = false,
                                                                  .extra = rec({{"preserveAspect", true}})})}),
              label("AdTag", "AD", {38, 40}, {40, 24}, {16, kGold, 4, true}), label("AdName", "Play more", {0, -34}, {110, 26}, {17, kLight})}),
        node("NewsBanner", {rt({-210, -130}, {380, 56}, {1, 1}), image({0.04, 0.06, 0.05, 0.9}, {.sprite = "panel", .kind = 1}),
                            comp("loadingcustom")},
             {label("NewsText", "NEW: snow valley hunts", {-20, 0}, {300, 40}, {20, kGold, 3}),
              button("NewsClose", "\u2715", {160, 0}, {44, 44}, {bind("Canvas/MainMenuPanel/NewsBanner", "loadingcustom", "LoadIT"), click()},
                     {.font = 22})}),
    };
    // The menu's ad slot for coming back from the level selection: the level selection's back
    // button switches it on, and from then on it shows with the menu (the smart banner each time,
    // an interstitial every time but the first).
    kids.push_back(node("ReturnAdSlot", {comp("BackToMainMenuAd")}, {}, false));
    return node("MainMenuPanel", {stretch()}, kids);
}

// ---- secondary panels --------------------------------------------------------------------------

// A slider track of the settings panel with its fill and handle; `path` is where it will sit.
ws::Data sliderTrack(const std::string& panel, const std::string& name, const std::string& path, int x, int y,
                     int maxValue, int value, const char* method, Recs extra = {}) {
    // Fill and Handle are named here and looked up by the Slider through path, so path must be the
    // track's full place in the scene. If it is wrong, the slider is given parts that do not
    // exist. Any extra children come after these two and are drawn over them.
    Recs kids = {node("Fill", {rt({0, 0}, {0, 0}, {0, 0}, V({1, 1}).d), image({0.96, 0.66, 0.2, 1}, {.raycast = false})}),
                 node("Handle", {rt({0, 0}, {34, 44}, {1, 0.5}), image(kWhite, {.sprite = "button_normal", .kind = 1, .raycast = false})})};
    append(kids, extra);
    // The slider moves in whole steps from 0 to maxValue, so a volume with a maximum of 10 has
    // eleven settings. Each change calls the given method of the SettingPanel component on the
    // panel.
    return node(name,
                {rt({x, y}, {300, 24}), image({0.12, 0.12, 0.12, 1}),
                 comp("Slider", rec({{"minValue", 0}, {"maxValue", maxValue}, {"wholeNumbers", true}, {"value", value}, {"fillRect", path + "/Fill"},
                                     {"handleRect", path + "/Handle"}, {"onValueChanged", {bind(panel, "SettingPanel", method)}}}))},
                kids);
}

// A labelled slider of the settings panel: a caption above the track.
ws::Data optionSlider(const std::string& panel, const std::string& name, const std::string& caption, int x, int y,
                      int maxValue, int value, const char* method, Recs extra = {}) {
    // The row adds one level to the path: SensitivitySlider ends up at
    // Canvas/SettingsPanel/SensitivitySliderRow/SensitivitySlider. settingsPanel() spells out the
    // same path for its script.
    ws::Data track = sliderTrack(panel, name, panel + "/" + name + "Row/" + name, x, y, maxValue, value, method, extra);
    // The row has no size and sits at the panel's centre, so x and y mean the same as for a
    // control placed directly on the panel. The caption stands 38 above the track.
    return node(name + "Row", {rt({0, 0}, {0, 0}, {0.5, 0.5})},
                {label(name + "Caption", caption, {x, y + 38}, {320, 32}, {22, kLight}), track});
}

// A switch of the settings panel: a button whose caption shows its state.
ws::Data optionSwitch(const std::string& panel, const std::string& name, const std::string& caption, V pos, const char* method) {
    // The caption passed in is just the text at the start. settingsPanel() gives the script the
    // button's Label path, through which the state can be written later.
    return button(name, caption, pos, {320, 56}, {bind(panel, "SettingPanel", method), click()}, {.font = 22});
}

// The settings window. Controls call methods of the SettingPanel component on the window, and that
// component is given the paths of the sliders and labels in return, so a renamed control must be
// changed in both places.
ws::Data settingsPanel() {
    const std::string p = "Canvas/SettingsPanel";
    // The quality slider is built without a row, because its caption and its LOW and HIGH marks
    // are placed by hand. Its path is therefore one level shorter than those of the other sliders.
    // It has the steps 0 to 5 and starts at 5.
    ws::Data slider = sliderTrack(p, "MySLider", p + "/MySLider", -190, 165, 5, 5, "QualityFun");
    // The consent button is the one whose list puts the click sound before the call, as that call
    // loads another scene. CLOSE hides the window and also brings back the ad icon that the
    // settings button switched off.
    return modal("SettingsPanel", {820, 640},
                 {label("SettingsTitle", "SETTINGS", {0, 272}, {500, 56}, {40, kGold, 4, true}),
                  label("QualityLabel", "GRAPHICS QUALITY", {-190, 203}, {320, 32}, {22, kLight}), slider,
                  label("QualityLow", "LOW", {-320, 134}, {60, 26}, {15, kGrey, 3}),
                  label("QualityHigh", "HIGH", {-60, 134}, {70, 26}, {15, kGrey, 5}),
                  optionSlider(p, "SensitivitySlider", "LOOK SENSITIVITY", 190, 165, 12, 4, "SensitivityFun",
                               {label("SensitivityValue", "100%", {0, -30}, {90, 26}, {16, kGold})}),
                  optionSlider(p, "MasterSlider", "MASTER VOLUME", -190, 80, 10, 10, "MasterVolumeFun"),
                  optionSlider(p, "MusicSlider", "MUSIC VOLUME", 190, 80, 10, 10, "MusicVolumeFun"),
                  optionSlider(p, "EffectsSlider", "EFFECTS VOLUME", -190, -5, 10, 10, "EffectsVolumeFun"),
                  optionSwitch(p, "InvertBtn", "INVERT LOOK: OFF", {190, 0}, "InvertFun"),
                  optionSwitch(p, "BatteryBtn", "BATTERY SAVER: OFF", {-190, -85}, "BatteryFun"),
                  optionSwitch(p, "ColorBlindBtn", "LOCK SHAPES: OFF", {190, -85}, "ColorBlindFun"),
                  button("SoundBtn", "\u266A SOUND", {-190, -160}, {320, 56}, {bind(p, "SettingPanel", "Soundfun"), click()}, {.font = 22}),
                  button("MusicBtn", "MUSIC", {190, -160}, {320, 56}, {bind(p, "SettingPanel", "Musicfun"), click()}, {.font = 22}),
                  label("SoundHint", "Sound pauses and resumes every sound of the game", {0, -205}, {620, 28}, {17, kGrey}),
                  button("ConsentBtn", "PRIVACY CONSENT", {-160, -262}, {300, 56}, {click(), bind(p + "/ConsentBtn", "MiniGameIndex", "LoadScene")},
                         {.font = 22, .comps = {comp("MiniGameIndex")}}),
                  button("SettingsClose", "CLOSE", {160, -262}, {300, 56}, {setActive(p, false), setActive(kAdIcon, true), click()},
                         {.font = 24})},
                 false,
                 {comp("SettingPanel", rec({{"MySLider", p + "/MySLider"},
                                            {"SensitivitySlider", p + "/SensitivitySliderRow/SensitivitySlider"},
                                            {"MasterSlider", p + "/MasterSliderRow/MasterSlider"},
                                            {"MusicSlider", p + "/MusicSliderRow/MusicSlider"},
                                            {"EffectsSlider", p + "/EffectsSliderRow/EffectsSlider"},
                                            {"InvertLabel", p + "/InvertBtn/Label"},
                                            {"BatteryLabel", p + "/BatteryBtn/Label"},
                                            {"ColorBlindLabel", p + "/ColorBlindBtn/Label"},
                                            {"SensitivityValue", p + "/SensitivitySliderRow/SensitivitySlider/SensitivityValue"}}))});
}

// The rating window, made of two rows of five stars on the same places. The grey row takes the
// presses and the gold row is laid over it star by star; MenuScriptxx receives both as lists.
ws::Data ratePanel() {
    Recs kids = {label("RateTitle", "ENJOYING THE HUNT?", {0, 160}, {560, 56}, {38, kGold, 4, true}),
                 label("RateHint", "Tap a star to rate Wildscope", {0, 110}, {560, 34}, {24, kLight})};
    // The stars stand at x = -200 to 200, and ActivateStars gets the index from 0, so the third
    // star passes 2.
    for (int s = 0; s < 5; ++s)
        kids.push_back(node("EmptyStars_" + num(s),
                            {rt({-200 + 100 * s, 40}, {84, 84}), image({0.3, 0.3, 0.3, 1}, {.sprite = "icon_star"}),
                             comp("Button", rec({{"onClick", {bind(kMs, "MenuScriptxx", "ActivateStars", s), click()}},
                                                 {"pressedColor", {0.7, 0.7, 0.7, 1}}}))}));
    // The gold stars start hidden and have raycast off. A press on a gold star therefore reaches
    // the grey button under it, and the player can still change the rating.
    for (int s = 0; s < 5; ++s)
        kids.push_back(node("FilledStars_" + num(s), {rt({-200 + 100 * s, 40}, {84, 84}), image(kWhite, {.sprite = "icon_star", .raycast = false})},
                            {}, false));
    // The store button and the thanks text share one place and both start hidden, so nothing is
    // there until a rating calls for one of them. CLOSE calls OnReset before it hides the window.
    append(kids, {button("submitButton", "RATE ON THE STORE", {0, -70}, {320, 64}, {click()},
                         {.font = 24, .active = false, .comps = {comp("RateUS")}}),
                  node("ThanksText", {rt({0, -70}, {560, 64}), text("Thank you for your feedback!", {28, kGreen, 4, true})}, {}, false),
                  button("RateClose", "CLOSE", {0, -160}, {220, 56},
                         {bind(kMs, "MenuScriptxx", "OnReset"), setActive("Canvas/RateUsPanel", false), click()}, {.font = 24})});
    return modal("RateUsPanel", {640, 420}, kids);
}

// The window of other games: four tiles, an ad band and two buttons. The tiles start hidden and
// are handed to MenuScriptxx as a list, with the count 4 written out in menuScripts(); a change to
// the table below needs that number changed as well.
ws::Data moreAppsPanel() {
    struct App {
        const char *name, *icon;
    };
    const App apps[] = {{"SKY HUNTER", "icon_gun"}, {"DEER TRAIL", "icon_star"}, {"COIN RUSH", "icon_coin"}, {"WILD LOCK", "icon_lock"}};
    Recs kids = {label("MoreTitle", "MORE GAMES", {0, 160}, {560, 56}, {38, kGold, 4, true})};
    int k = 0;
    // k gives each tile both its name and its place, from x = -210 to 210 in steps of 140. All the
    // tiles call the same method without an argument, so the script is not told which one was
    // pressed.
    for (const App& a : apps) {
        kids.push_back(node("adiconsmoreapps_" + num(k),
                            {rt({-210 + 140 * k, 30}, {120, 150}), image(kWhite, {.sprite = "panel", .kind = 1}),
                             comp("Button", rec({{"onClick", {bind(kMs, "MenuScriptxx", "OnMoreAppsPanel"), click()}},
                                                 {"pressedColor", {0.8, 0.8, 0.8, 1}}}))},
                            {node("Icon", {rt({0, 20}, {80, 80}), image(kWhite, {.sprite = a.icon, .raycast = false,
                                                                                 .extra = rec({{"preserveAspect", true}})})}),
                             label("Name", a.name, {0, -50}, {116, 30}, {16, kLight, 4, true})},
                            false));
        ++k;
    }
    // A native ad fills the panel's lower band while the panel is open.
    kids.push_back(node("NativeAdFrame", {rt({0, -88}, {600, 52}), image({1, 1, 1, 0.2}, {.raycast = false}), comp("TolvaraNativeAd")}));
    append(kids, {button("VisitStoreBtn", "VISIT THE STORE", {-130, -150}, {300, 56}, {click()}, {.font = 22, .comps = {comp("MoreGames")}}),
                  button("MoreClose", "CLOSE", {170, -150}, {200, 56}, {bind(kMs, "MenuScriptxx", "OnCancel"), click()}, {.font = 24})});
    return modal("MoreAppsPanel", {680, 420}, kids);
}

// The window that explains how coins are earned. Its wheel button carries its own disabled
// GetFreeTurn, as the one in the main panel does, and names itself by full path. GOT IT also
// restores the ad icon, which the coins button had hidden.
ws::Data watchVideoPanel() {
    return modal("WatchVideo", {600, 340},
                 {label("WatchTitle", "EARN COINS", {0, 110}, {520, 56}, {40, kGold, 4, true}),
                  node("CoinPile", {rt({-200, 20}, {90, 90}), image(kWhite, {.sprite = "icon_coin", .raycast = false})}),
                  label("WatchText", "Coins come from clean shots:\n100 for a head shot, 50 for a body shot.", {70, 20}, {420, 90},
                        {22, kLight, 3}),
                  button("WatchSpin", "SPIN THE WHEEL", {-130, -110}, {240, 56},
                         {bind("Canvas/WatchVideo/WatchSpin", "GetFreeTurn", "LoadScene", kSpinWheelBuildIndex), click()},
                         {.font = 22, .comps = {rec({{"type", "GetFreeTurn"}, {"enabled", false}})}}),
                  button("WatchClose", "GOT IT", {150, -110}, {220, 56},
                         {bind(kMs, "MenuScriptxx", "No"), setActive(kAdIcon, true), click()}, {.font = 24})});
}

ws::Data exitPanel() {
    // The dark image stretches over the whole screen and dims the menu behind the question. The
    // frame is listed first so that the question and both buttons are drawn on top of it.
    return node("ExitPanel", {stretch(), image({0, 0, 0, 0.6}), comp("PanelAds", rec({{"BigBannerPostion", 0}}))},
                {node("ExitFrame", {rt({0, 0}, {560, 300}), image({1, 1, 1, 0.97}, {.sprite = "panel", .kind = 1})}),
                 label("ExitQuestion", "Leave the hunt?", {0, 60}, {500, 80}, {40, kGold, 4, true}),
                 plainButton("YesBtn", "YES", {-120, -60}, {200, 64}, {menuCall("OnClickYes")}),
                 plainButton("NoBtn", "NO", {120, -60}, {200, 64}, {menuCall("OnClickNo")})},
                false);
}

ws::Data loadingScreen() {
    // MainMenuScript holds the paths of this screen, its bar and its text, and MenuScriptxx the
    // path of the screen. The bar starts at a fillAmount of 0 to agree with the 0% text. At 692 by
    // 28 inside a track of 700 by 36, it leaves a rim of 4 on each side.
    return node("loading", {stretch(), image({0.04, 0.06, 0.05, 1}), comp("LoadingAd", rec({{"BigBannerPostion", 0}}))},
                {label("LoadingTitle", "Tracking the herd...", {0, 80}, {800, 80}, {44, kGold, 4, true}),
                 node("LoadingTrack", {rt({0, -20}, {700, 36}), image({0.15, 0.15, 0.15, 1})}),
                 node("loadingBar", {rt({0, -20}, {692, 28}),
                                     comp("Image", rec({{"color", {0.96, 0.66, 0.2, 1}}, {"fillMethod", 0}, {"fillOrigin", 0},
                                                        {"fillAmount", 0.0}, {"type", 3}}))}),
                 label("loadingText", "<size=35>0%</size>", {0, -80}, {400, 60}, {28, kWhite})},
                false);
}

ws::Data canvas() {
    const V top = {0.5, 1};
    // Children are drawn in list order, so a panel's place here decides what it covers, and the
    // loading screen at the end covers everything. Background, Title and Subtitle are separate
    // nodes at this level because the landscape cards and the shop switch them one by one.
    Recs kids = {
        // A light veil over the hunting ground behind, darker at the foot where the buttons sit.
        node("Background", {stretch(), image({0.04, 0.07, 0.05, 0.22})},
             {node("Horizon", {rt({0, 0}, {0, 300}, {0, 0}, V({1, 0}).d, V({0.5, 0}).d),
                               image({0.03, 0.05, 0.04, 0.6}, {.sprite = "fade", .raycast = false})})}),
        node("Title", {rt({0, -70}, {900, 110}, top), text("WILDSCOPE", {78, kGold, 4, true})}),
        node("Subtitle", {rt({0, -140}, {900, 40}, top), text("<color=#B7D39A>Sniper Hunting</color>", {30, kWhite})}),
        mainPanel(),
        levelSelection(),
        // Secondary panels sit over the menu, under the exit confirmation and the loading screen.
        settingsPanel(),
        ratePanel(),
        moreAppsPanel(),
        watchVideoPanel(),
        exitPanel(),
        loadingScreen(),
    };
    return rec({{"name", "Canvas"},
                {"layer", kUiLayer},
                {"components", {rec({{"type", "RectTransform"}}), comp("Canvas", rec({{"sortingOrder", 0}}))}},
                {"children", list(kids)}});
}

// ---- the showroom and the scene objects -----------------------------------------------------------

ws::Data point(const std::string& name, V pos) { return rec({{"name", name}, {"position", pos}}); }

/// The showroom, seen through cam2 from its rest pose (0, 0, -2): a stand with six rifles on a
/// turntable, one shown at a time, placed to sit in the shop's picture window (left of the panel of
/// gun details). The close-up points turn with the rifle, so a close-up finds its part at any angle.
ws::Data showroom() {
    // Each look point sits a little to the right of its part, so the part shows in the picture
    // window rather than under the panel.
    struct Spot {
        // The first name gets "Look" added and becomes the point looked at; the second is the
        // point the camera moves to. They differ just for the butt, which has backbuLook but
        // backBut.
        const char *part, *camName;
        double x;
        V y;
        // Height of the camera point over the part. It is negative for the magazine alone, which
        // is therefore seen from below.
        double rise;
    };
    const Spot spots[] = {{"backbu", "backBut", -0.58, -0.03, 0.1},
                          {"body", "body", -0.1, -0.02, 0.12},
                          {"mag", "mag", -0.02, -0.1, -0.22},
                          {"scope", "scope", -0.03, 0.085, 0.2},
                          {"muzzle", "muzzle", 0.72, 0, 0.1}};
    Recs parts;
    for (const Spot& s : spots) {
        // Shifts both points by the same 0.16, so the camera looks straight ahead and not
        // sideways. For the butt, x is -0.58 + 0.16 = -0.42, the camera point is (-0.42, 0.07,
        // -0.95) and the look point (-0.42, -0.03, 0). Rounding keeps the sums short in the file.
        const double x = roundTo(s.x + 0.16, 3);
        parts.push_back(point(s.camName, {x, roundTo(s.y.d.number + s.rise, 3), -0.95}));
        parts.push_back(point(std::string(s.part) + "Look", {x, s.y.d, 0}));
    }
    // All six rifles stand on the same spot, each starting inactive, so that the shop can show one
    // at a time. Their names are the ones gunPanel() lists for its script and its thumbnails.
    for (int g = 0; g < kGuns; ++g)
        parts.push_back(rec({{"prefab", "guns/Rifle_" + num(g)}, {"name", "Gun_Model_" + num(g)}, {"active", false}}));
    // The root starts inactive, and its light is a child of it, so the light is on just while the
    // showroom is. The rifles and the close-up points share the Turntable node, while the stand is
    // outside it and does not turn.
    return rec(
        {{"name", "GunsModels"},
         {"active", false},
         {"position", {-0.54, 0.06, 0.5}},
         {"rotation", {6, -15, 0}},
         {"children",
          {rec({{"name", "Stand"},
                {"position", {0, -0.26, 0}},
                {"components", {comp("MeshRenderer", rec({{"mesh", "guns/showroom_stand"}, {"materials", {"guns/showroom_stand"}}}))}}}),
           rec({{"name", "ShowroomLight"},
                {"rotation", {40, 30, 0}},
                {"components", {comp("Light", rec({{"type", 1}, {"color", {1, 0.96, 0.88, 1}}, {"intensity", 1.1}}))}}}),
           rec({{"name", "Turntable"}, {"children", list(parts)}})}}});
}

// The object behind the rating, more-games, coins and settings windows. Its fields are paths into
// the canvas, and the star and tile lists must have the same counts as the loops in ratePanel()
// and moreAppsPanel().
ws::Data menuScripts() {
    return rec({{"name", kMs},
                {"components",
                 {comp("MenuScriptxx", rec({{"WatchVideo", "Canvas/WatchVideo"},
                                            {"loadingpanel", "Canvas/loading"},
                                            {"MoreAppsPanel", "Canvas/MoreAppsPanel"},
                                            {"RateUsPanel", "Canvas/RateUsPanel"},
                                            {"Gamesounds", "ButtonClickSound"},
                                            {"EmptyStars", numbered("Canvas/RateUsPanel/EmptyStars_", 5)},
                                            {"FilledStars", numbered("Canvas/RateUsPanel/FilledStars_", 5)},
                                            {"submitButton", "Canvas/RateUsPanel/submitButton"},
                                            {"ThanksText", "Canvas/RateUsPanel/ThanksText"},
                                            {"Adicon", "Canvas/MainMenuPanel/Adicon"},
                                            {"adiconsmoreapps", numbered("Canvas/MoreAppsPanel/adiconsmoreapps_", 4)},
                                            {"settingsPanel", "Canvas/SettingsPanel"},
                                            {"exitPanel", "Canvas/ExitPanel"},
                                            {"moreAppsUrl", "https://store.example.com/apps/developer?id=Wildscope+Studio"},
                                            {"rateUrl", "https://store.example.com/apps/details?id=com.wildscope.game"}}))}}});
}

// The object that menuCall() addresses. It is given the panels it switches between, both cameras
// and the loading display. The two store links also stand in menuScripts() under other names, so a
// change of link has to be made in both.
ws::Data menuController() {
    const std::string mp = "Canvas/MainMenuPanel/";
    return rec({{"name", "MenuController"},
                {"components",
                 {comp("MainMenuScript", rec({{"loadingText", "Canvas/loading/loadingText"},
                                              {"loadingBar", "Canvas/loading/loadingBar"},
                                              {"loading", "Canvas/loading"},
                                              {"ExitPanel", "Canvas/ExitPanel"},
                                              {"MainMenuPanel", "Canvas/MainMenuPanel"},
                                              {"LevelSelection", "Canvas/LevelSelection"},
                                              {"cam1", "cam1"},
                                              {"cam2", "cam2"},
                                              {"PrivacySubPanel", mp + "PrivacySubPanel"},
                                              {"Playbtn", mp + "Playbtn"},
                                              {"RateBtn", mp + "RateBtn"},
                                              {"Morebtn", mp + "Morebtn"},
                                              {"ExitBtn", mp + "ExitBtn"},
                                              {"PrivacyBtn", mp + "PrivacyBtn"},
                                              {"storeUrl", "https://store.example.com/apps/details?id=com.wildscope.game"},
                                              {"moreGamesUrl", "https://store.example.com/apps/developer?id=Wildscope+Studio"}}))}}});
}

ws::Data scene() {
    ws::Data look = ws::Data::makeObject();
    // Ten marks under the turntable, five to move to and five to look at. The field has the same
    // name as the object, so these strings must match the names that showroom() builds from its
    // table.
    for (const char* k : {"backBut", "mag", "scope", "body", "muzzle", "backbuLook", "magLook", "scopeLook", "bodyLook", "muzzleLook"})
        look.set(k, V(std::string("GunsModels/Turntable/") + k).d);
    // Two empty objects at the root of the scene, outside the turntable, so turning the rifle does
    // not carry them along. The gun field gets the turntable and not a single rifle, which makes
    // it valid whichever rifle is shown.
    look.set("targetPos", V("CloseUpPos").d);
    look.set("targetLook", V("CloseUpLook").d);
    look.set("gun", V("GunsModels/Turntable").d);
    // Two menu cameras: cam1 behind the menu panels, cam2 on the gun showroom.
    Recs objects = {
        rec({{"name", "cam1"},
             {"components",
              {comp("Camera", rec({{"clearFlags", 1}, {"backgroundColor", {0.1, 0.16, 0.12, 1}}, {"depth", 0}, {"farClipPlane", 700}})),
               comp("MenuFlyover", menuFlyover())}}}),
        rec({{"name", "cam2"},
             {"active", false},
             {"components",
              {comp("Camera", rec({{"clearFlags", 2}, {"backgroundColor", {0.4, 0.45, 0.5, 1}}, {"fieldOfView", 40}, {"nearClipPlane", 0.05},
                                   {"farClipPlane", 50}, {"depth", 1}})),
               comp("CameraLookSc", look)}},
             {"position", {0, 0, -2}}}),
        rec({{"name", "ButtonClickSound"}, {"components", {comp("AudioSource", rec({{"clip", "click"}, {"playOnAwake", false}}))}}}),
        // The scene's advertising facade: the rate and more-games buttons and the ad slots reach it.
        rec({{"name", "TolvaraAds"}, {"components", {comp("TolvaraAds", rec({{"userConsent", false}}))}}}),
        canvas(),
        menuController(),
        showroom(),
        rec({{"name", "CloseUpPos"}}),
        rec({{"name", "CloseUpLook"}}),
        menuScripts(),
    };
    // The backdrop's objects join the list at the root level, beside the canvas and not under it.
    for (ws::Data& o : buildMenuBackdrop()) objects.push_back(o);
    return rec({{"objects", list(objects)}});
}

}  // namespace

// Writes both files below contentDir and returns true only if both were written. The level button
// and the rifles are used by prefab name alone and are not written here.
bool writeMainMenu(const std::string& contentDir) {
    bool ok = writeFile(contentDir + "/prefabs/ui/GunSpecification.json", writeJson(gunSpecPrefab(), Layout::Compact));
    // The &= does not skip its right side as && would, so the scene is still written when the
    // prefab has failed.
    ok &= writeFile(contentDir + "/scenes/MainMenu.json", writeJson(scene(), Layout::Compact));
    return ok;
}

}  // namespace scenegen
