#!/usr/bin/env python3
"""Builds content/scenes/SpinWheel.json: the rewards screen with its mini-games (three single-pointer
prize wheels, three controller-run wheels, the two-pointer wheel and the treasure hunt), the
balance display and its twelve-sector bonus wheel, the tries, the free turn, the rewarded video
and the coin exchange.

Run it from anywhere: python3 tools/spinwheelscene/spin_wheel.py. The whole scene is written here;
running it twice gives the same file. Each prize wheel is two things: a rig in the 2D physics
world (a hinged wheel body with tagged segment triggers round its rim and pointer triggers at the
rim), and its face in the interface, which turns with the rig's body."""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../menuscene"))
from main_menu import (CLICK, GOLD, GREY, LIGHT, RED, WHITE, bind, button, dumps, image, label, modal,  # noqa: E402
                       node, rt, set_active, stretch, text)

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(HERE, "../.."))
SCENE = ROOT + "/content/scenes/SpinWheel.json"

MENU_BUILD_INDEX = 1
DARK = [0.05, 0.07, 0.1, 1]
SEGMENTS = 8  # the wheel face texture has eight sectors, clockwise from the top
RIG_RADIUS = 2.0  # where the pointers sit on a rig, world units
FACE = 400  # wheel face size, canvas units

# Prize labels for the segment tags.
PRIZE_TEXT = {"Coins": "COINS", "Empty": "EMPTY", "Diamonds": "1 \u25c6", "10": "10 \u25c6", "Jewels": "10 GEMS",
              "Gift": "GIFT"}

COIN_WHEEL = ["Coins", "Empty", "Coins", "Empty", "Coins", "Empty", "Coins", "Empty"]
DIAMOND_WHEEL = ["Coins", "Diamonds", "10", "Jewels", "Empty", "Coins", "Jewels", "Diamonds"]
STAR_WHEEL = ["Empty", "Coins", "Diamonds", "Empty", "Coins", "Jewels", "Empty", "10"]
PAIR_WHEEL = ["Coins", "Jewels", "Gift", "Diamonds", "Coins", "Gift", "Jewels", "Diamonds"]

# The mini-games by index: (kind, title, tags, pointer flag, collider delay or controller data).
GAMES = [
    ("wheel", "COIN WHEEL", COIN_WHEEL, "random_spinwheel"),
    ("wheel", "DIAMOND WHEEL", DIAMOND_WHEEL, "diamonds_Spin_wheel"),
    ("wheel", "STAR WHEEL", STAR_WHEEL, "WheelStar"),
    ("hunt", "TREASURE HUNT", None, None),
    ("pair", "TWIN POINTERS", PAIR_WHEEL, None),
    ("played", "DIAMOND RUSH", DIAMOND_WHEEL, "diamonds_Spin_wheel"),
    ("played", "LUCKY COINS", COIN_WHEEL, "random_spinwheel"),
    ("played", "STAR RUSH", STAR_WHEEL, "WheelStar"),
]
STAR_GAMES = {7}

# The bonus wheel of the balance display: the pay of each stop angle. Sector k sits 30k degrees
# counter-clockwise from the top, so it comes under the pointer when the wheel stops at -30k.
BONUS = [1000, 100, 300, 700, 100, 200, 900, 100, 300, 500, 100, 200]
BONUS_COLOURS = [[0.9, 0.22, 0.21, 1], [0.99, 0.85, 0.21, 1], [0.12, 0.53, 0.9, 1], [0.26, 0.63, 0.28, 1],
                 [0.56, 0.14, 0.67, 1], [0.98, 0.55, 0.0, 1]]

NO_TRIES = "Canvas/NoTriesPanel"
NO_COINS = "Canvas/No_Enough_Coins"
EXCHANGE = "Canvas/ExchangePanel"


def game_path(i):
    return f"Canvas/Games_{i}"


def segment_angle(k):
    """Middle of face sector k (clockwise from the top) as a counter-clockwise angle from +x."""
    return 90.0 - (k + 0.5) * 360.0 / SEGMENTS


def rig(i, tags, pointers, flag, delay_kind):
    """The physics side of wheel i: body, hub, segments and pointer triggers, far from the others."""
    x = 20.0 * (i + 1)
    half = RIG_RADIUS * math.sin(math.pi / SEGMENTS)
    segs = []
    for k, tag in enumerate(tags):
        segs.append({"name": f"Segment_{k}", "tag": tag, "rotation": [0, 0, round(segment_angle(k), 3)],
                     "components": [{"type": "BoxCollider2D", "fields": {
                         "isTrigger": True, "density": 0, "offset": [RIG_RADIUS, 0], "size": [0.6, round(2 * half, 4)]}}]})
    speeds = {"wheel": (600, 900, 450), "star": (600, 900, 400), "played": (700, 1000, 300)}[delay_kind]
    wheel_fields = {"segments": [f"WheelRigs/Rig_{i}/Wheel/Segment_{k}" for k in range(len(tags))],
                    "pointers": [f"WheelRigs/Rig_{i}/Pointer_{p}" for p in range(len(pointers))],
                    "minSpinSpeed": speeds[0], "maxSpinSpeed": speeds[1], "brakeDeceleration": speeds[2]}
    if delay_kind != "wheel":
        wheel_fields["onStopped"] = [bind(game_path(i), "Example_3Rewards", "CollectReward")]
    body = {"name": "Wheel", "components": [
        {"type": "Rigidbody2D", "fields": {"gravityScale": 0, "angularDrag": 0}},
        {"type": "HingeJoint2D"},
        {"type": "CircleCollider2D", "fields": {"isTrigger": True, "radius": 0.5}},
        {"type": "PrizeWheel", "fields": wheel_fields}], "children": segs}
    ptrs = []
    for p, (angle, comp) in enumerate(pointers):
        a = math.radians(angle)
        ptrs.append({"name": f"Pointer_{p}", "position": [round(RIG_RADIUS * math.cos(a), 4), round(RIG_RADIUS * math.sin(a), 4), 0],
                     "components": [{"type": "CircleCollider2D", "fields": {"isTrigger": True, "radius": 0.02}}, comp]})
    return {"name": f"Rig_{i}", "position": [x, 0, 0], "children": [body] + ptrs}


def prize_text(i, tag):
    """What a segment pays on wheel i: the star wheel and the twin pointers pay all three at once
    for anything but coins, gifts or nothing."""
    kind, _, _, flag = GAMES[i]
    jackpot = flag == "WheelStar" and tag not in ("Empty", "Coins") or kind == "pair" and tag == "Diamonds"
    return "JACKPOT" if jackpot else PRIZE_TEXT[tag]


def wheel_face(i, tags, two_pointers):
    """The drawn wheel: the sector texture turned with the rig, a prize label on each sector."""
    labels = []
    for k, tag in enumerate(tags):
        a = math.radians(segment_angle(k))
        at = (round(FACE * 0.33 * math.cos(a), 1), round(FACE * 0.33 * math.sin(a), 1))
        s = prize_text(i, tag)
        labels.append(node(f"Prize_{k}", [rt(at, (120, 34))], [
            label("Shadow", s, (2, -2), (120, 34), 22, [0, 0, 0, 0.85], bold=True),
            label("Text", s, (0, 0), (120, 34), 22, WHITE, bold=True),
        ]))
    face = node("WheelFace", [rt((0, -10), (FACE, FACE)), image(WHITE, "radial_wheel", raycast=False),
                              {"type": "WheelView", "fields": {"wheel": f"WheelRigs/Rig_{i}/Wheel"}}], labels)
    pointers = [node("PointerTop", [rt((0, FACE / 2 - 28), (48, 72)), image(WHITE, "wheel_pointer", raycast=False)])]
    if two_pointers:
        bottom = node("PointerBottom", [rt((0, -FACE / 2 + 14), (48, 72)), image(WHITE, "wheel_pointer", raycast=False)])
        bottom["rotation"] = [0, 0, 180]
        pointers.append(bottom)
    return [face] + pointers


def game_panel(i):
    kind, title, tags, flag = GAMES[i]
    kids = [label("Title", title, (0, 250), (500, 50), 36, GOLD, bold=True)]
    comps = [rt((-170, -20), (560, 560))]
    if kind == "hunt":
        return hunt_panel(i, title)
    kids += wheel_face(i, tags, kind == "pair")
    here = game_path(i)
    if kind == "wheel":
        comps.append({"type": "WheelSpinButton", "fields": {"wheel": f"WheelRigs/Rig_{i}/Wheel", "NoTriesPanel": NO_TRIES}})
        kids.append(button("SpinBtn", "SPIN \u2022 300", (0, -255), (240, 60),
                           [bind(here, "WheelSpinButton", "TurnWheelClick"), CLICK], font=26))
    else:
        rewards = [{"name": prize_text(i, t), "rewardObject": f"{here}/WheelFace/Prize_{k}"} for k, t in enumerate(tags)]
        comps.append({"type": "MiniGameController", "fields": {
            "wheels": [f"WheelRigs/Rig_{i}/Wheel"], "StarWheel": i in STAR_GAMES, "initialPlays": 3, "freePlays": 3,
            "NoTriesPanel": NO_TRIES, "rewards": rewards}})
        comps.append({"type": "Example_3Rewards", "fields": {"_Game": here, "_OnResult": [
            bind(f"{here}/ResultText", "Text", "SetText")]}})
        cost = "50" if kind == "pair" else "300"
        kids.append(button("SpinBtn", "PLAY \u2022 " + cost, (0, -255), (240, 60),
                           [bind(here, "MiniGameController", "Play"), CLICK], font=26))
        kids.append(label("ResultText", "", (0, 215), (520, 28), 18, LIGHT))
    return node(f"Games_{i}", comps, kids, active=False)


def hunt_panel(i, title):
    here = game_path(i)
    kids = [label("Title", title, (0, 250), (500, 50), 36, GOLD, bold=True),
            label("Hint", "Open a chest: three of the nine hold coins", (0, 205), (520, 30), 20, LIGHT)]
    for k in range(9):
        x, y = (k % 3 - 1) * 150, 40 - (k // 3) * 140
        kids.append(node(f"Slot_{k}", [rt((x, y), (124, 118)), image([0.16, 0.12, 0.08, 1], "panel", 1, raycast=False)], [
            label("Prize", "\u2605 COINS", (0, 0), (120, 40), 22, GOLD, bold=True, active=False),
            label("Empty", "EMPTY", (0, 0), (120, 40), 20, GREY, active=False),
        ]))
        kids.append(button(f"Chest_{k}", "?", (x, y), (116, 110), [bind(here, "TreasureHunt", "OpenSlot", k), CLICK], font=48))
    comps = [rt((-170, -20), (560, 560)), {"type": "TreasureHunt", "fields": {
        "chests": [f"{here}/Chest_{k}" for k in range(9)],
        "prizes": [f"{here}/Slot_{k}/Prize" for k in range(9)],
        "empties": [f"{here}/Slot_{k}/Empty" for k in range(9)], "rewardCount": 3}}]
    return node(f"Games_{i}", comps, kids, active=False)


def bonus_wheel():
    """The display's own wheel: twelve pie sectors turned into place under a circle mask."""
    sectors, amounts = [], []
    for k in range(12):
        s = node(f"Sector_{k}", [stretch(), image(BONUS_COLOURS[k % 6], None, 3, raycast=False, fillMethod=4, fillOrigin=2,
                                                  fillClockwise=True, fillAmount=1 / 12)])
        s["rotation"] = [0, 0, 30 * k + 15]
        sectors.append(s)
        a = math.radians(90 + 30 * k)
        amounts.append(label(f"Amount_{k}", str(BONUS[k]), (round(78 * math.cos(a), 1), round(78 * math.sin(a), 1)),
                             (64, 24), 17, WHITE, bold=True))
    circle = node("Circle", [rt((0, 0), (240, 240)), image([0.95, 0.8, 0.3, 1], None, raycast=False),
                             {"type": "CircleMask"}], sectors + amounts +
                  [node("Hub", [rt((0, 0), (40, 40)), image([0.35, 0.24, 0.05, 1], None, raycast=False)])])
    return node("BonusWheel", [rt((440, 40), (300, 420))], [
        label("Title", "BONUS WHEEL", (0, 190), (300, 40), 26, GOLD, bold=True),
        circle,
        node("Pointer", [rt((0, 118), (36, 54)), image(WHITE, "wheel_pointer", raycast=False)]),
        button("TurnButton", "TURN \u2022 300", (0, -170), (220, 56),
               [bind("FortuneWheelManager", "FortuneWheelManager", "TurnWheel"), CLICK], font=24),
    ])


def top_bar():
    return node("TopBar", [rt((0, -40), (0, 80), (0, 1), (1, 1)), image([0, 0, 0, 0.45], None)], [
        # The big banner takes the top-left corner: the balances start right of it.
        node("CoinIcon", [rt((-230, 0), (44, 44)), image(WHITE, "icon_coin", raycast=False)]),
        label("CurrentCoinsText", "0", (-140, 0), (140, 40), 30, GOLD, bold=True, align=3),
        label("CoinsDeltaText", "", (-140, -52), (140, 30), 26, RED, bold=True, align=3, active=False),
        label("DiamondIcon", "\u25c6", (20, 0), (40, 40), 30, [0.5, 0.85, 1, 1], bold=True),
        label("Diamonds", "0", (90, 0), (100, 40), 30, LIGHT, bold=True, align=3),
        label("GemIcon", "\u2b22", (200, 0), (40, 40), 30, [0.9, 0.4, 0.95, 1], bold=True),
        label("Gems", "0", (270, 0), (100, 40), 30, LIGHT, bold=True, align=3),
        button("ExchangeBtn", "EXCHANGE", (-110, 0), (190, 56), [set_active(EXCHANGE, True), CLICK], font=24,
               amin=(1, 0.5)),
    ])


def watch_button(name, pos):
    return button(name, "\u25b6 WATCH VIDEO", pos, (260, 56), [bind("RewardedVideo", "RewardedVideo", "OnShowRewardedVideo"),
                                                               CLICK], font=22)


def no_tries_panel():
    free = [bind("Tries", "TryManager", "ResetTries")]
    free += [bind(game_path(i), "MiniGameController", "ResetGame") for i, g in enumerate(GAMES) if g[0] in ("pair", "played")]
    free += [set_active(NO_TRIES, False), CLICK]
    return modal("NoTriesPanel", (620, 340), [
        label("Title", "NO TRIES LEFT", (0, 110), (560, 56), 40, GOLD, bold=True),
        label("Text", "Watch a video to unlock a free turn.", (0, 50), (560, 40), 22, LIGHT),
        watch_button("WatchBtn", (-150, -30)),
        button("FreeTurnButton", "FREE TURN", (150, -30), (240, 56), free, font=24, interactable=False),
        button("CloseBtn", "CLOSE", (0, -115), (200, 52), [set_active(NO_TRIES, False), CLICK], font=22),
    ], comps=[{"type": "GetFreeTurn"}])


def no_coins_panel():
    return modal("No_Enough_Coins", (600, 300), [
        label("Title", "NOT ENOUGH COINS", (0, 90), (560, 56), 38, RED, bold=True),
        label("Text", "A spin needs at least 100 coins.", (0, 30), (560, 40), 22, LIGHT),
        button("ToExchange", "EXCHANGE", (-120, -80), (200, 56), [set_active(NO_COINS, False), set_active(EXCHANGE, True), CLICK],
               font=22),
        button("CloseBtn", "CLOSE", (120, -80), (200, 56), [set_active(NO_COINS, False), CLICK], font=22),
    ])


def exchange_panel():
    return modal("ExchangePanel", (660, 420), [
        label("Title", "EXCHANGE FOR COINS", (0, 160), (600, 56), 38, GOLD, bold=True),
        label("DiamondIcon", "\u25c6", (-180, 90), (50, 50), 40, [0.5, 0.85, 1, 1], bold=True),
        label("Diamonds", "0", (-110, 90), (100, 50), 36, LIGHT, bold=True, align=3),
        label("GemIcon", "\u2b22", (60, 90), (50, 50), 40, [0.9, 0.4, 0.95, 1], bold=True),
        label("Crystals", "0", (130, 90), (100, 50), 36, LIGHT, bold=True, align=3),
        label("Rates", "1 \u25c6 = 50 coins    1 gem = 20 coins", (0, 30), (600, 36), 22, GREY),
        label("showed_text", "Watch a video, then exchange.", (0, -20), (600, 36), 24, GOLD, bold=True),
        watch_button("WatchBtn", (-150, -95)),
        button("ExchnageCoinsButton", "EXCHANGE", (150, -95), (240, 56), [bind(EXCHANGE, "ExchangeCoins", "onExchange"), CLICK],
               font=24, interactable=False),
        button("CloseBtn", "CLOSE", (0, -170), (200, 52), [set_active(EXCHANGE, False), CLICK], font=22),
    ], comps=[{"type": "ExchangeCoins", "fields": {
        "Diamonds": f"{EXCHANGE}/Diamonds", "Crystals": f"{EXCHANGE}/Crystals", "showed_text": f"{EXCHANGE}/showed_text"}}])


def intro_panel():
    return modal("IntroPanel", (640, 320), [
        label("Title", "SPIN & WIN", (0, 100), (560, 60), 44, GOLD, bold=True),
        label("Text", "Each spin costs coins and one of your three tries.\nWin coins, diamonds and gems.",
              (0, 20), (580, 80), 22, LIGHT),
        button("GoBtn", "GO", (0, -100), (200, 60), [bind("Handling", "Handling", "on_go"), CLICK], font=30),
    ], active=True)


def pointer_comp(game):
    kind, _, _, flag = game
    return {"type": "Spin_wheel_1", "fields": {flag: True}}


def main():
    rigs = []
    for i, g in enumerate(GAMES):
        kind, _, tags, flag = g
        if kind == "hunt":
            continue
        if kind == "pair":
            ptrs = [(90, {"type": "PrioritiesWheel", "fields": {"string1": True}}),
                    (270, {"type": "PrioritiesWheel", "fields": {"string1": False}})]
        else:
            ptrs = [(90, pointer_comp(g))]
        delay = "wheel" if kind == "wheel" else ("star" if i in STAR_GAMES else "played")
        rigs.append(rig(i, tags, ptrs, flag, delay))

    canvas_kids = [node("Background", [stretch(), image([0.08, 0.12, 0.16, 1], None, raycast=False)], [
        node("Glow", [rt((-170, -20), (620, 620)), image([0.14, 0.2, 0.26, 1], None, raycast=False), {"type": "CircleMask"}])])]
    canvas_kids += [game_panel(i) for i in range(len(GAMES))]
    back = button("BackBtn", "\u25c0 MENU", (110, 50), (180, 56),
                  [bind("Handling", "Handling", "swtichCancel", MENU_BUILD_INDEX), CLICK], font=24, amin=(0, 0))
    canvas_kids += [bonus_wheel(), top_bar(), back, no_tries_panel(), no_coins_panel(), exchange_panel(), intro_panel()]

    objs = [
        {"name": "MainCamera", "components": [{"type": "Camera", "fields": {"clearFlags": 2, "backgroundColor": DARK}}]},
        {"name": "ButtonClickSound", "components": [{"type": "AudioSource", "fields": {"clip": "click", "playOnAwake": False}}]},
        {"name": "TolvaraAds", "components": [{"type": "TolvaraAds", "fields": {"userConsent": False}}]},
        {"name": "Canvas", "layer": 5, "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 0}}],
         "children": canvas_kids},
        # The interstitial's waiting panel on a canvas of its own, which MiniGamesAds lifts on top.
        {"name": "AdCanvas", "layer": 5, "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": -1}}],
         "children": [node("MiniGamesAds", [stretch(), {"type": "MiniGamesAds", "fields": {"loadingPanal": "AdCanvas/MiniGamesAds/loadingPanal"}}],
                           [node("loadingPanal", [stretch(), image([0, 0, 0, 0.8], None)],
                                 [label("Text", "LOADING\u2026", (0, 0), (400, 60), 36, GOLD, bold=True)], active=False)])]},
        {"name": "FortuneWheelManager", "components": [{"type": "FortuneWheelManager", "fields": {
            "NotEnoughTries": NO_TRIES, "TurnButton": "Canvas/BonusWheel/TurnButton", "Circle": "Canvas/BonusWheel/Circle",
            "CoinsDeltaText": "Canvas/TopBar/CoinsDeltaText", "CurrentCoinsText": "Canvas/TopBar/CurrentCoinsText",
            "Diamonds": "Canvas/TopBar/Diamonds", "Gems": "Canvas/TopBar/Gems", "TurnCost": 300}}]},
        {"name": "Coins_manager", "components": [{"type": "Coins_manager", "fields": {
            "FortuneWheelManager": "FortuneWheelManager", "Games": [game_path(i) for i in range(len(GAMES))],
            "No_Enough_Coins": NO_COINS}}]},
        {"name": "Tries", "components": [{"type": "TryManager", "fields": {"IntialTries": 3}}]},
        {"name": "RewardedVideo", "components": [{"type": "RewardedVideo", "fields": {
            "ExchnageCoinsButton": f"{EXCHANGE}/ExchnageCoinsButton", "FreeTurnButton": f"{NO_TRIES}/FreeTurnButton"}}]},
        {"name": "Handling", "components": [{"type": "Handling", "fields": {"panel": "Canvas/IntroPanel", "anim": "Handling"}},
                                            {"type": "Animator", "enabled": False}]},
        {"name": "WheelRigs", "children": rigs},
    ]
    with open(SCENE, "w") as f:
        f.write(dumps({"objects": objs}) + "\n")


if __name__ == "__main__":
    main()
