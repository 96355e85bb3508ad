/*
 * Writes the mini-game scene as one JSON file put together from nested records. A mini-game wheel
 * exists twice under one game index: as a physics rig under WheelRigs, where pointer triggers meet
 * tagged segments, and as a panel on the Canvas whose face is tied to that rig's wheel. scene
 * builds the rigs, then the panels and pop-ups, then the manager objects. Buttons, lists and
 * managers name objects by path, so the path helpers, the node names and the order of kGames have
 * to stay in step. The treasure hunt has a panel but no rig.
 */
#include "tools/scenebuilder/SpinWheel.h"

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "tools/scenebuilder/Widgets.h"

namespace scenegen {

namespace {

using namespace widgets;

constexpr int kMenuBuildIndex = 1;
const V kDark = {0.05, 0.07, 0.1, 1};
constexpr int kSegments = 8;        // the wheel face texture has eight sectors, clockwise from the top
constexpr double kRigRadius = 2.0;  // where the pointers sit on a rig, world units
constexpr int kFace = 400;          // wheel face size, canvas units

// These paths repeat the names passed to modal() below and the Canvas root in scene; buttons and
// managers reach the three pop-ups through them.
const std::string kNoTries = "Canvas/NoTriesPanel";
const std::string kNoCoins = "Canvas/No_Enough_Coins";
const std::string kExchange = "Canvas/ExchangePanel";

/// Prize labels for the segment tags.
std::string prizeLabel(const std::string& tag) {
    // at() throws std::out_of_range for a tag without an entry, so a new tag in the wheel tables
    // needs a label here. The tag Diamonds is labelled as one diamond, the tag 10 as ten.
    static const std::map<std::string, std::string> labels = {{"Coins", "COINS"},   {"Empty", "EMPTY"},     {"Diamonds", "1 \u25c6"},
                                                              {"10", "10 \u25c6"}, {"Jewels", "10 GEMS"}, {"Gift", "GIFT"}};
    return labels.at(tag);
}

using Tags = std::vector<const char*>;
// Entry k is sector k, clockwise from the top. Each table must have kSegments entries, since
// segmentAngle divides the circle by that number: a ninth tag would land on top of the first.
const Tags kCoinWheel = {"Coins", "Empty", "Coins", "Empty", "Coins", "Empty", "Coins", "Empty"};
const Tags kDiamondWheel = {"Coins", "Diamonds", "10", "Jewels", "Empty", "Coins", "Jewels", "Diamonds"};
const Tags kStarWheel = {"Empty", "Coins", "Diamonds", "Empty", "Coins", "Jewels", "Empty", "10"};
const Tags kPairWheel = {"Coins", "Jewels", "Gift", "Diamonds", "Coins", "Gift", "Jewels", "Diamonds"};

// Wheel is spun through WheelSpinButton, Pair and Played through MiniGameController, and Hunt has
// no wheel at all. Pair adds a second pointer.
enum class Kind { Wheel, Hunt, Pair, Played };

// tags is null for the hunt, and flag is null for the hunt and the pair game. Code that uses
// either has to sort those kinds out first, as gamePanel, prizeText and scene do.
struct Game {
    Kind kind;
    const char* title;
    const Tags* tags;
    const char* flag;  ///< the pointer's flag
};
/// The mini-games by index.
const Game kGames[] = {
    {Kind::Wheel, "COIN WHEEL", &kCoinWheel, "random_spinwheel"},
    {Kind::Wheel, "DIAMOND WHEEL", &kDiamondWheel, "diamonds_Spin_wheel"},
    {Kind::Wheel, "STAR WHEEL", &kStarWheel, "WheelStar"},
    {Kind::Hunt, "TREASURE HUNT", nullptr, nullptr},
    {Kind::Pair, "TWIN POINTERS", &kPairWheel, nullptr},
    {Kind::Played, "DIAMOND RUSH", &kDiamondWheel, "diamonds_Spin_wheel"},
    {Kind::Played, "LUCKY COINS", &kCoinWheel, "random_spinwheel"},
    {Kind::Played, "STAR RUSH", &kStarWheel, "WheelStar"},
};
// Has to equal the number of rows in kGames, because the loops index the table up to it.
constexpr int kGameCount = 8;
// Index 7 is STAR RUSH, so moving that row means changing this test. STAR WHEEL, index 2, has the
// same flag but is a plain Wheel and does not count here.
bool starGame(int i) { return i == 7; }

// The bonus wheel of the balance display: the pay of each stop angle. Sector k sits 30k degrees
// counter-clockwise from the top, so it comes under the pointer when the wheel stops at -30k.
constexpr int kBonus[12] = {1000, 100, 300, 700, 100, 200, 900, 100, 300, 500, 100, 200};
const V kBonusColours[6] = {{0.9, 0.22, 0.21, 1}, {0.99, 0.85, 0.21, 1}, {0.12, 0.53, 0.9, 1},
                            {0.26, 0.63, 0.28, 1}, {0.56, 0.14, 0.67, 1}, {0.98, 0.55, 0.0, 1}};

std::string num(int i) { return std::to_string(i); }
std::string gamePath(int i) { return "Canvas/Games_" + num(i); }
std::string rigPath(int i) { return "WheelRigs/Rig_" + num(i); }
double radians(double deg) { return deg * (std::numbers::pi / 180.0); }

/// Middle of face sector k (clockwise from the top) as a counter-clockwise angle from +x.
double segmentAngle(int k) { return 90.0 - (k + 0.5) * 360.0 / kSegments; }

struct Pointer {
    // Degrees, counter-clockwise from +x: 90 is the top of the wheel, 270 the bottom.
    double angle;
    ws::Data comp;
};
// The order is that of the rows of the spin table in rig, which is indexed with the enum's value.
enum class Speeds { Wheel, Star, Played };

/// The physics side of wheel i: body, hub, segments and pointer triggers, far from the others.
ws::Data rig(int i, const Tags& tags, const std::vector<Pointer>& pointers, Speeds speeds) {
    // Rigs stand 20 units apart, rig 0 at x = 20 and rig 7 at x = 160. Pointers sit 2 units out
    // and a segment box reaches less than 2.5, so no pointer can touch another rig's segments.
    const double x = 20.0 * (i + 1);
    // Half the chord of one sector on the pointers' circle: 2 * sin(22.5 degrees) = 0.7654, which
    // makes a box 1.5307 wide. Neighbouring boxes then meet on that circle, and a pointer leaving
    // one segment enters the next without a gap.
    const double half = kRigRadius * std::sin(std::numbers::pi / kSegments);
    Recs segs;
    // A segment stays at the wheel's centre and is only rotated; the collider's offset of
    // kRigRadius along its own x axis carries the box out to the rim. Segment 0 is turned to 90 -
    // 22.5 = 67.5 degrees and segment 1 to 22.5, so the numbers run clockwise.
    for (int k = 0; k < int(tags.size()); ++k)
        segs.push_back(rec({{"name", "Segment_" + num(k)},
                            {"tag", tags[size_t(k)]},
                            {"rotation", {0, 0, roundTo(segmentAngle(k), 3)}},
                            {"components", {comp("BoxCollider2D", rec({{"isTrigger", true}, {"density", 0}, {"offset", {kRigRadius, 0}},
                                                                       {"size", {0.6, roundTo(2 * half, 4)}}}))}}}));
    const int spin[3][3] = {{600, 900, 450}, {600, 900, 400}, {700, 1000, 300}};
    const int* s = spin[int(speeds)];
    Recs segPaths, ptrPaths;
    for (int k = 0; k < int(tags.size()); ++k) segPaths.push_back(V(rigPath(i) + "/Wheel/Segment_" + num(k)).d);
    for (int p = 0; p < int(pointers.size()); ++p) ptrPaths.push_back(V(rigPath(i) + "/Pointer_" + num(p)).d);
    ws::Data wheel = rec({{"segments", list(segPaths)}, {"pointers", list(ptrPaths)}, {"minSpinSpeed", s[0]}, {"maxSpinSpeed", s[1]},
                          {"brakeDeceleration", s[2]}});
    // Example_3Rewards is put only on the panels of Pair and Played games, so a plain wheel gets
    // no onStopped call. This has to be set before body takes its copy of the wheel record.
    if (speeds != Speeds::Wheel) wheel.set("onStopped", list({bind(gamePath(i), "Example_3Rewards", "CollectReward")}));
    ws::Data body = rec({{"name", "Wheel"},
                         {"components",
                          {comp("Rigidbody2D", rec({{"gravityScale", 0}, {"angularDrag", 0}})), comp("HingeJoint2D"),
                           comp("CircleCollider2D", rec({{"isTrigger", true}, {"radius", 0.5}})), comp("PrizeWheel", wheel)}},
                         {"children", list(segs)}});
    // Pointers are siblings of the wheel, not children, so they stay in place while its body
    // turns.
    Recs kids = {body};
    for (int p = 0; p < int(pointers.size()); ++p) {
        const double a = radians(pointers[size_t(p)].angle);
        kids.push_back(rec({{"name", "Pointer_" + num(p)},
                            {"position", {roundTo(kRigRadius * std::cos(a), 4), roundTo(kRigRadius * std::sin(a), 4), 0}},
                            {"components", {comp("CircleCollider2D", rec({{"isTrigger", true}, {"radius", 0.02}})), pointers[size_t(p)].comp}}}));
    }
    return rec({{"name", "Rig_" + num(i)}, {"position", {x, 0, 0}}, {"children", list(kids)}});
}

/// What a segment pays on wheel i: the star wheel and the twin pointers pay all three at once for
/// anything but coins, gifts or nothing.
std::string prizeText(int i, const std::string& tag) {
    const Game& g = kGames[i];
    const bool star = g.flag && std::string(g.flag) == "WheelStar";
    // On a star wheel Diamonds, Jewels and 10 all read JACKPOT; with twin pointers only Diamonds
    // does, and Jewels keeps its 10 GEMS label.
    const bool jackpot = (star && tag != "Empty" && tag != "Coins") || (g.kind == Kind::Pair && tag == "Diamonds");
    return jackpot ? "JACKPOT" : prizeLabel(tag);
}

/// The drawn wheel: the sector texture turned with the rig, a prize label on each sector.
Recs wheelFace(int i, const Tags& tags, bool twoPointers) {
    Recs labels;
    for (int k = 0; k < int(tags.size()); ++k) {
        const double a = radians(segmentAngle(k));
        // Labels sit 400 * 0.33 = 132 units from the centre, inside the rim at 200. Label 0, at
        // 67.5 degrees, goes to (50.5, 122), just right of the top, over the sector that Segment_0
        // stands for.
        const V at = {roundTo(kFace * 0.33 * std::cos(a), 1), roundTo(kFace * 0.33 * std::sin(a), 1)};
        const std::string s = prizeText(i, tags[size_t(k)]);
        // The shadow comes before the text so that it is drawn underneath. gamePanel points its
        // rewards at these nodes by the name Prize_k.
        labels.push_back(node("Prize_" + num(k), {rt(at, {120, 34})},
                              {label("Shadow", s, {2, -2}, {120, 34}, {22, {0, 0, 0, 0.85}, 4, true}),
                               label("Text", s, {0, 0}, {120, 34}, {22, kWhite, 4, true})}));
    }
    ws::Data face = node("WheelFace",
                         {rt({0, -10}, {kFace, kFace}), image(kWhite, {.sprite = "radial_wheel", .raycast = false}),
                          comp("WheelView", rec({{"wheel", rigPath(i) + "/Wheel"}}))},
                         labels);
    // The pointers are placed beside the face rather than in it, so they do not turn with the
    // labels.
    Recs out = {face, node("PointerTop", {rt({0, kFace / 2.0 - 28}, {48, 72}), image(kWhite, {.sprite = "wheel_pointer", .raycast = false})})};
    if (twoPointers) {
        ws::Data bottom =
            node("PointerBottom", {rt({0, -kFace / 2.0 + 14}, {48, 72}), image(kWhite, {.sprite = "wheel_pointer", .raycast = false})});
        bottom.set("rotation", V({0, 0, 180}).d);
        out.push_back(bottom);
    }
    return out;
}

ws::Data huntPanel(int i, const char* title) {
    const std::string here = gamePath(i);
    Recs kids = {label("Title", title, {0, 250}, {500, 50}, {36, kGold, 4, true}),
                 label("Hint", "Open a chest: three of the nine hold coins", {0, 205}, {520, 30}, {20, kLight})};
    Recs chests, prizes, empties;
    for (int k = 0; k < 9; ++k) {
        // Columns come from k % 3 and rows from the whole-number k / 3: slot 0 is at (-150, 40),
        // slot 5 at (150, -100) and slot 8 at (150, -240).
        const int x = (k % 3 - 1) * 150, y = 40 - (k / 3) * 140;
        // The prize pays its coins as it is shown.
        ws::Data prize = label("Prize", "\u2605 COINS", {0, 0}, {120, 40}, {22, kGold, 4, true}, false);
        // The label is already a finished record, so the extra component goes into its list in
        // place, and this has to happen before the slot copies the prize.
        for (auto& [key, value] : prize.fields)
            if (key == "components") value.items.push_back(comp("GiveReward"));
        kids.push_back(node("Slot_" + num(k), {rt({x, y}, {124, 118}), image({0.16, 0.12, 0.08, 1}, {.sprite = "panel", .kind = 1, .raycast = false})},
                            {prize,
                             label("Empty", "EMPTY", {0, 0}, {120, 40}, {20, kGrey}, false)}));
        // Added after its slot and at the same place, so the closed chest covers the prize or
        // EMPTY text. The k handed to OpenSlot is also the index into the three lists below.
        kids.push_back(button("Chest_" + num(k), "?", {x, y}, {116, 110}, {bind(here, "TreasureHunt", "OpenSlot", k), click()}, {.font = 48}));
        chests.push_back(V(here + "/Chest_" + num(k)).d);
        prizes.push_back(V(here + "/Slot_" + num(k) + "/Prize").d);
        empties.push_back(V(here + "/Slot_" + num(k) + "/Empty").d);
    }
    // rewardCount agrees with the three of nine promised in the hint above; change both together.
    Recs comps = {rt({-170, -20}, {560, 560}),
                  comp("TreasureHunt", rec({{"chests", list(chests)}, {"prizes", list(prizes)}, {"empties", list(empties)}, {"rewardCount", 3}}))};
    return node("Games_" + num(i), comps, kids, false);
}

ws::Data gamePanel(int i) {
    const Game& g = kGames[i];
    if (g.kind == Kind::Hunt) return huntPanel(i, g.title);
    Recs kids = {label("Title", g.title, {0, 250}, {500, 50}, {36, kGold, 4, true})};
    Recs comps = {rt({-170, -20}, {560, 560})};
    append(kids, wheelFace(i, *g.tags, g.kind == Kind::Pair));
    const std::string here = gamePath(i);
    if (g.kind == Kind::Wheel) {
        comps.push_back(comp("WheelSpinButton", rec({{"wheel", rigPath(i) + "/Wheel"}, {"NoTriesPanel", kNoTries}})));
        kids.push_back(button("SpinBtn", "SPIN \u2022 300", {0, -255}, {240, 60}, {bind(here, "WheelSpinButton", "TurnWheelClick"), click()},
                              {.font = 26}));
    } else {
        // Entry k pairs the text of sector k with its label on the face, in the same order as the
        // rig's segments.
        Recs rewards;
        for (int k = 0; k < int(g.tags->size()); ++k)
            rewards.push_back(rec({{"name", prizeText(i, (*g.tags)[size_t(k)])}, {"rewardObject", here + "/WheelFace/Prize_" + num(k)}}));
        comps.push_back(comp("MiniGameController", rec({{"wheels", {rigPath(i) + "/Wheel"}},
                                                         {"StarWheel", starGame(i)},
                                                         {"initialPlays", 3},
                                                         {"freePlays", 3},
                                                         {"NoTriesPanel", kNoTries},
                                                         {"rewards", list(rewards)}})));
        comps.push_back(comp("Example_3Rewards", rec({{"_Game", here}, {"_OnResult", {bind(here + "/ResultText", "Text", "SetText")}}})));
        const std::string cost = g.kind == Kind::Pair ? "50" : "300";
        kids.push_back(button("SpinBtn", "PLAY \u2022 " + cost, {0, -255}, {240, 60}, {bind(here, "MiniGameController", "Play"), click()},
                              {.font = 26}));
        kids.push_back(label("ResultText", "", {0, 215}, {520, 28}, {18, kLight}));
    }
    return node("Games_" + num(i), comps, kids, false);
}

/// The display's own wheel: twelve pie sectors turned into place under a circle mask.
ws::Data bonusWheel() {
    Recs sectors, amounts;
    for (int k = 0; k < 12; ++k) {
        ws::Data s = node("Sector_" + num(k),
                          {stretch(), image(kBonusColours[k % 6], {.kind = 3, .raycast = false,
                                                                   .extra = rec({{"fillMethod", 4}, {"fillOrigin", 2},
                                                                                 {"fillClockwise", true}, {"fillAmount", 1.0 / 12}})})});
        // The slice is drawn clockwise from the top, so unturned it covers 0 to -30 degrees.
        // Turning it by 30k + 15 centres it on 30k: sector 1 covers 15 to 45 degrees
        // counter-clockwise from the top.
        s.set("rotation", V({0, 0, 30 * k + 15}).d);
        sectors.push_back(s);
        // Unlike segmentAngle, the numbers run counter-clockwise here and need no half-sector
        // step: amount 3 is at 180 degrees, (-78, 0), and reads 700.
        const double a = radians(90 + 30 * k);
        amounts.push_back(label("Amount_" + num(k), num(kBonus[k]), {roundTo(78 * std::cos(a), 1), roundTo(78 * std::sin(a), 1)}, {64, 24},
                                {17, kWhite, 4, true}));
    }
    Recs circleKids = sectors;
    append(circleKids, amounts);
    circleKids.push_back(node("Hub", {rt({0, 0}, {40, 40}), image({0.35, 0.24, 0.05, 1}, {.raycast = false})}));
    ws::Data circle = node("Circle", {rt({0, 0}, {240, 240}), image({0.95, 0.8, 0.3, 1}, {.raycast = false}), comp("CircleMask")}, circleKids);
    // The pointer stays outside Circle, the object handed to FortuneWheelManager, so it does not
    // turn with the sectors. The 300 in the button's text repeats TurnCost in scene.
    return node("BonusWheel", {rt({440, 40}, {300, 420})},
                {label("Title", "BONUS WHEEL", {0, 190}, {300, 40}, {26, kGold, 4, true}), circle,
                 node("Pointer", {rt({0, 118}, {36, 54}), image(kWhite, {.sprite = "wheel_pointer", .raycast = false})}),
                 button("TurnButton", "TURN \u2022 300", {0, -170}, {220, 56}, {bind("FortuneWheelManager", "FortuneWheelManager", "TurnWheel"), click()},
                        {.font = 24})});
}

ws::Data topBar() {
    return node("TopBar", {rt({0, -40}, {0, 80}, {0, 1}, V({1, 1}).d), image({0, 0, 0, 0.45})},
                {// The big banner takes the top-left corner: the balances start right of it.
                 node("CoinIcon", {rt({-230, 0}, {44, 44}), image(kWhite, {.sprite = "icon_coin", .raycast = false})}),
                 label("CurrentCoinsText", "0", {-140, 0}, {140, 40}, {30, kGold, 3, true}),
                 label("CoinsDeltaText", "", {-140, -52}, {140, 30}, {26, kRed, 3, true}, false),
                 label("DiamondIcon", "\u25c6", {20, 0}, {40, 40}, {30, {0.5, 0.85, 1, 1}, 4, true}),
                 label("Diamonds", "0", {90, 0}, {100, 40}, {30, kLight, 3, true}),
                 label("GemIcon", "\u2b22", {200, 0}, {40, 40}, {30, {0.9, 0.4, 0.95, 1}, 4, true}),
                 label("Gems", "0", {270, 0}, {100, 40}, {30, kLight, 3, true}),
                 button("ExchangeBtn", "EXCHANGE", {-110, 0}, {190, 56}, {setActive(kExchange, true), click()}, {.font = 24, .amin = {1, 0.5}})});
}

ws::Data watchButton(const char* name, V pos) {
    return button(name, "\u25b6 WATCH VIDEO", pos, {260, 56}, {bind("RewardedVideo", "RewardedVideo", "OnShowRewardedVideo"), click()},
                  {.font = 22});
}

ws::Data noTriesPanel() {
    // What FREE TURN calls, in order: the tries are reset, then each game with a
    // MiniGameController (indices 4 to 7), then the panel closes. Plain wheels and the hunt have
    // no such component and are passed over.
    Recs free = {bind("Tries", "TryManager", "ResetTries")};
    for (int i = 0; i < kGameCount; ++i)
        if (kGames[i].kind == Kind::Pair || kGames[i].kind == Kind::Played)
            free.push_back(bind(gamePath(i), "MiniGameController", "ResetGame"));
    append(free, {setActive(kNoTries, false), click()});
    return modal("NoTriesPanel", {620, 340},
                 {label("Title", "NO TRIES LEFT", {0, 110}, {560, 56}, {40, kGold, 4, true}),
                  label("Text", "Watch a video to unlock a free turn.", {0, 50}, {560, 40}, {22, kLight}), watchButton("WatchBtn", {-150, -30}),
                  button("FreeTurnButton", "FREE TURN", {150, -30}, {240, 56}, free, {.font = 24, .interactable = 0}),
                  button("CloseBtn", "CLOSE", {0, -115}, {200, 52}, {setActive(kNoTries, false), click()}, {.font = 22})},
                 false, {comp("GetFreeTurn")});
}

ws::Data noCoinsPanel() {
    return modal("No_Enough_Coins", {600, 300},
                 {label("Title", "NOT ENOUGH COINS", {0, 90}, {560, 56}, {38, kRed, 4, true}),
                  label("Text", "A spin needs at least 100 coins.", {0, 30}, {560, 40}, {22, kLight}),
                  button("ToExchange", "EXCHANGE", {-120, -80}, {200, 56}, {setActive(kNoCoins, false), setActive(kExchange, true), click()},
                         {.font = 22}),
                  button("CloseBtn", "CLOSE", {120, -80}, {200, 56}, {setActive(kNoCoins, false), click()}, {.font = 22})});
}

// The spelling ExchnageCoinsButton is repeated in the path given to RewardedVideo in scene and
// must match it. The gem count is called Crystals here but Gems in the top bar. The rates line is
// fixed text, not filled from a field set here.
ws::Data exchangePanel() {
    return modal("ExchangePanel", {660, 420},
                 {label("Title", "EXCHANGE FOR COINS", {0, 160}, {600, 56}, {38, kGold, 4, true}),
                  label("DiamondIcon", "\u25c6", {-180, 90}, {50, 50}, {40, {0.5, 0.85, 1, 1}, 4, true}),
                  label("Diamonds", "0", {-110, 90}, {100, 50}, {36, kLight, 3, true}),
                  label("GemIcon", "\u2b22", {60, 90}, {50, 50}, {40, {0.9, 0.4, 0.95, 1}, 4, true}),
                  label("Crystals", "0", {130, 90}, {100, 50}, {36, kLight, 3, true}),
                  label("Rates", "1 \u25c6 = 50 coins    1 gem = 20 coins", {0, 30}, {600, 36}, {22, kGrey}),
                  label("showed_text", "Watch a video, then exchange.", {0, -20}, {600, 36}, {24, kGold, 4, true}),
                  watchButton("WatchBtn", {-150, -95}),
                  button("ExchnageCoinsButton", "EXCHANGE", {150, -95}, {240, 56}, {bind(kExchange, "ExchangeCoins", "onExchange"), click()},
                         {.font = 24, .interactable = 0}),
                  button("CloseBtn", "CLOSE", {0, -170}, {200, 52}, {setActive(kExchange, false), click()}, {.font = 22})},
                 false,
                 {comp("ExchangeCoins", rec({{"Diamonds", kExchange + "/Diamonds"}, {"Crystals", kExchange + "/Crystals"},
                                             {"showed_text", kExchange + "/showed_text"}}))});
}

// The three tries in the text match IntialTries on TryManager in scene; keep the two equal.
ws::Data introPanel() {
    return modal("IntroPanel", {640, 320},
                 {label("Title", "SPIN & WIN", {0, 100}, {560, 60}, {44, kGold, 4, true}),
                  label("Text", "Each spin costs coins and one of your three tries.\nWin coins, diamonds and gems.", {0, 20}, {580, 80}, {22, kLight}),
                  button("GoBtn", "GO", {0, -100}, {200, 60}, {bind("Handling", "Handling", "on_go"), click()}, {.font = 30})},
                 true);
}

ws::Data scene() {
    Recs rigs;
    for (int i = 0; i < kGameCount; ++i) {
        const Game& g = kGames[i];
        if (g.kind == Kind::Hunt) continue;
        std::vector<Pointer> ptrs;
        // The list order sets the pointer numbers: Pointer_0 is the top one with string1 true,
        // Pointer_1 the bottom one. The games that reach the else branch all have a flag, which
        // serves as a field name there.
        if (g.kind == Kind::Pair)
            ptrs = {{90, comp("PrioritiesWheel", rec({{"string1", true}}))}, {270, comp("PrioritiesWheel", rec({{"string1", false}}))}};
        else
            ptrs = {{90, comp("Spin_wheel_1", rec({{g.flag, true}}))}};
        // The pair game has no row of its own and spins with the Played speeds, 700 to 1000.
        const Speeds speeds = g.kind == Kind::Wheel ? Speeds::Wheel : starGame(i) ? Speeds::Star : Speeds::Played;
        rigs.push_back(rig(i, *g.tags, ptrs, speeds));
    }
    // Order in this list is drawing order: the background lies under the game panels, and the
    // pop-ups come last so that they cover both.
    Recs canvasKids = {node("Background", {stretch(), image({0.08, 0.12, 0.16, 1}, {.raycast = false})},
                            {node("Glow", {rt({-170, -20}, {620, 620}), image({0.14, 0.2, 0.26, 1}, {.raycast = false}), comp("CircleMask")})})};
    for (int i = 0; i < kGameCount; ++i) canvasKids.push_back(gamePanel(i));
    append(canvasKids,
           {bonusWheel(), topBar(),
            button("BackBtn", "\u25c0 MENU", {110, 50}, {180, 56}, {bind("Handling", "Handling", "swtichCancel", kMenuBuildIndex), click()},
                   {.font = 24, .amin = {0, 0}}),
            noTriesPanel(), noCoinsPanel(), exchangePanel(), introPanel()});
    const V uiCanvas = {rec({{"type", "RectTransform"}}), comp("Canvas", rec({{"sortingOrder", 0}}))};
    // The names of these roots are the first part of the paths used throughout, such as Canvas in
    // Canvas/TopBar/Gems or Tries in the binding to ResetTries, so a rename has to reach those
    // strings.
    Recs objects = {
        rec({{"name", "MainCamera"}, {"components", {comp("Camera", rec({{"clearFlags", 2}, {"backgroundColor", kDark}}))}}}),
        rec({{"name", "ButtonClickSound"}, {"components", {comp("AudioSource", rec({{"clip", "click"}, {"playOnAwake", false}}))}}}),
        rec({{"name", "TolvaraAds"}, {"components", {comp("TolvaraAds", rec({{"userConsent", false}}))}}}),
        rec({{"name", "Canvas"}, {"layer", kUiLayer}, {"components", uiCanvas}, {"children", list(canvasKids)}}),
        // The interstitial's waiting panel on a canvas of its own, which MiniGamesAds lifts on top.
        rec({{"name", "AdCanvas"},
             {"layer", kUiLayer},
             {"components", {rec({{"type", "RectTransform"}}), comp("Canvas", rec({{"sortingOrder", -1}}))}},
             {"children",
              {node("MiniGamesAds", {stretch(), comp("MiniGamesAds", rec({{"loadingPanal", "AdCanvas/MiniGamesAds/loadingPanal"}}))},
                    {node("loadingPanal", {stretch(), image({0, 0, 0, 0.8})},
                          {label("Text", "LOADING\u2026", {0, 0}, {400, 60}, {36, kGold, 4, true})}, false)})}}}),
        rec({{"name", "FortuneWheelManager"},
             {"components",
              {comp("FortuneWheelManager",
                    rec({{"NotEnoughTries", kNoTries}, {"TurnButton", "Canvas/BonusWheel/TurnButton"}, {"Circle", "Canvas/BonusWheel/Circle"},
                         {"CoinsDeltaText", "Canvas/TopBar/CoinsDeltaText"}, {"CurrentCoinsText", "Canvas/TopBar/CurrentCoinsText"},
                         {"Diamonds", "Canvas/TopBar/Diamonds"}, {"Gems", "Canvas/TopBar/Gems"}, {"TurnCost", 300}}))}}}),
        rec({{"name", "Coins_manager"},
             {"components", {comp("Coins_manager", rec({{"FortuneWheelManager", "FortuneWheelManager"}, {"Games", [] {
                                                            Recs g;
                                                            for (int i = 0; i < kGameCount; ++i) g.push_back(V(gamePath(i)).d);
                                                            return list(g);
                                                        }()},
                                                        {"No_Enough_Coins", kNoCoins}}))}}}),
        rec({{"name", "Tries"}, {"components", {comp("TryManager", rec({{"IntialTries", 3}}))}}}),
        rec({{"name", "RewardedVideo"},
             {"components", {comp("RewardedVideo", rec({{"ExchnageCoinsButton", kExchange + "/ExchnageCoinsButton"},
                                                        {"FreeTurnButton", kNoTries + "/FreeTurnButton"}}))}}}),
        rec({{"name", "Handling"},
             {"components", {comp("Handling", rec({{"panel", "Canvas/IntroPanel"}, {"anim", "Handling"}})),
                             rec({{"type", "Animator"}, {"enabled", false}})}}}),
        rec({{"name", "WheelRigs"}, {"children", list(rigs)}}),
    };
    return rec({{"objects", list(objects)}});
}

}  // namespace

bool writeSpinWheel(const std::string& contentDir) {
    // In this layout a double keeps its decimal point and an int does not: the first rig's x is
    // written as 20.0, the zeros beside it as 0. The type of a literal above therefore shows in
    // the file.
    return writeFile(contentDir + "/scenes/SpinWheel.json", writeJson(scene(), Layout::Compact));
}

}  // namespace scenegen
