#!/usr/bin/env python3
"""Builds the menu screens of content/scenes/MainMenu.json and the gun
specification prefab (content/prefabs/ui/GunSpecification.json).

Run it from anywhere: python3 tools/menuscene/main_menu.py. It keeps the main panel, exit, privacy
and loading objects of the scene file as they are and rebuilds everything else it owns: the level
selection (missions, levels, landscape, gun shop), the secondary panels, the showroom and the menu
cameras. Running it twice gives the same file. Edit the screens here rather than in the JSON."""
import json
import math
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "../.."))
SCENE = ROOT + "/content/scenes/MainMenu.json"

GOLD = [1, 0.93, 0.75, 1]
WHITE = [1, 1, 1, 1]
LIGHT = [0.92, 0.92, 0.92, 1]
GREY = [0.7, 0.72, 0.7, 1]
GREEN = [0.55, 0.9, 0.45, 1]
RED = [1, 0.42, 0.35, 1]

LS = "Canvas/LevelSelection"
LSP = LS + "/LevelsSelectionPanel"
ENV = LS + "/EnvirponmentPanel"
GUN = LS + "/GunSelectionPanel"
CLICK = {"target": "ButtonClickSound", "component": "AudioSource", "method": "Play"}
# The menu's ad icon; panels over the menu hide it while they are open.
ADICON = "Canvas/MainMenuPanel/Adicon"


def rt(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=None):
    f = {"anchorMin": list(amin), "anchorMax": list(amax or amin), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        f["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": f}


def stretch(inset=0):
    return rt((0, 0), (-2 * inset, -2 * inset), (0, 0), (1, 1))


def image(color=WHITE, sprite=None, kind=None, raycast=True, **extra):
    f = {"color": list(color)}
    if sprite:
        f["sprite"] = sprite
    if kind is not None:
        f["type"] = kind
    if not raycast:
        f["raycastTarget"] = False
    f.update(extra)
    return {"type": "Image", "fields": f}


def text(s, size=28, color=LIGHT, align=4, bold=False):
    return {"type": "Text", "fields": {"text": s, "fontSize": size, "color": list(color), "alignment": align,
                                       "bold": bold, "raycastTarget": False}}


def node(name, comps, children=None, active=True):
    o = {"name": name, "layer": 5, "components": comps}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def label(name, s, pos, size, font=28, color=LIGHT, align=4, bold=False, active=True, amin=(0.5, 0.5), pivot=None):
    return node(name, [rt(pos, size, amin, pivot=pivot), text(s, font, color, align, bold)], active=active)


def bind(target, comp, method, arg=None):
    b = {"target": target, "component": comp, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def set_active(target, on):
    return bind(target, "SceneObject", "SetActive", on)


def button(name, s, pos, size, clicks, font=None, amin=(0.5, 0.5), active=True, extra=None, children=None,
           interactable=None, comps=None):
    ov = [
        {"path": "", "component": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amin),
                                                                 "anchoredPosition": list(pos), "sizeDelta": list(size)}},
        {"path": "", "component": "Button", "fields": {"onClick": clicks}},
        {"path": "Label", "component": "Text", "fields": {"text": s}},
    ]
    if font:
        ov[2]["fields"]["fontSize"] = font
    if interactable is not None:
        ov[1]["fields"]["interactable"] = interactable
    if extra:
        ov.extend(extra)
    o = {"prefab": "ui/MenuButton", "name": name, "overrides": ov}
    if children:
        o["children"] = children
    if comps:
        o["components"] = comps
    if not active:
        o["active"] = False
    return o


EDGE = [0.72, 0.58, 0.33, 1]
FILL = [0.1, 0.115, 0.12, 0.97]


def framed(name, pos, size, children=None, active=True, comps=None):
    """An opaque box with a thin gold edge (large boxes; the panel sprite has no slice border)."""
    return node(name, [rt(pos, size), image(EDGE)] + (comps or []),
                [node("Fill", [stretch(3), image(FILL, raycast=False)])] + (children or []), active)


def modal(name, size, children, active=False, comps=None):
    """A dimmed full-screen cover with a framed box in the middle."""
    box = framed(name + "Frame", (0, 0), size)
    return node(name, [stretch(), image([0, 0, 0, 0.62])] + (comps or []), [box] + children, active)


# ---- level data --------------------------------------------------------------------------------

MISSIONS = [
    ("DINO VALLEY", "Giants of the old river"),
    ("WILD RIDGE", "Bears, deer and raptors"),
    ("LOST PLATEAU", "The hardest hunts"),
]
# Animal passed to the HUD, and the kill goal shown on the tile (the gameplay scene holds the goal).
LEVELS = [
    ("Brachiosaurus", 2), ("Deer", 3), ("Amargasaurus", 5), ("Fox", 7), ("Velociraptor", 7),
    ("Bear", 10), ("Theropod", 12), ("Deer", 10), ("Spinosaurus", 5), ("Diplodocus", 12),
    ("Bear", 10), ("Theropod", 10), ("Deer", 10), ("Velociraptor", 8), ("Deer", 13),
]
PER_MISSION = 5


def level_button(i, pos):
    animal, goal = LEVELS[i]
    m = i // PER_MISSION
    path = f"{LSP}/LevelsContainer_{m}/Levels_{i}"
    clicks = [
        bind(LS, "LevelSelection", "SelectLevelAnimal", animal),
        bind(LS, "LevelSelection", "SelectLevel", i),
        set_active(path + "/Marker", True),
        bind(GUN + "/Selectbtn/Start_button", "Button", "SetInteractable", True),
        CLICK,
    ]
    return {"prefab": "ui/LevelButton", "name": f"Levels_{i}", "overrides": [
        {"path": "", "component": "RectTransform", "fields": {"anchoredPosition": list(pos)}},
        {"path": "", "component": "Button", "fields": {"onClick": clicks}},
        {"path": "Number", "component": "Text", "fields": {"text": str(i + 1)}},
        {"path": "Animal", "component": "Text", "fields": {"text": animal}},
        {"path": "Goal", "component": "Text", "fields": {"text": f"{goal} to hunt"}},
    ]}


def mission_card(m, pos):
    title, blurb = MISSIONS[m]
    first = m * PER_MISSION + 1
    return node(f"Mission_{m}", [
        rt(pos, (300, 250)),
        image(WHITE, "panel", 1),
        {"type": "Button", "fields": {"onClick": [bind(LS, "LevelSelection", "SelectMission", m), CLICK],
                                       "pressedColor": [0.8, 0.8, 0.8, 1]}},
    ], [
        node("Icon", [rt((0, 62), (84, 84)), image(WHITE, "icon_star", raycast=False, preserveAspect=True)]),
        label("Name", f"MISSION {m + 1}", (0, 0), (300, 44), 32, GOLD, bold=True),
        label("Title", title, (0, -40), (300, 34), 24, WHITE),
        label("Blurb", f"{blurb}\nLevels {first} - {first + PER_MISSION - 1}", (0, -88), (300, 60), 18, GREY),
    ])


def levels_container(m):
    title, _ = MISSIONS[m]
    tiles = [level_button(m * PER_MISSION + k, (-400 + 200 * k, 30)) for k in range(PER_MISSION)]
    return framed(f"LevelsContainer_{m}", (0, -90), (1100, 400), [
        label("Header", f"MISSION {m + 1}  \u2022  {title}", (0, 160), (1000, 44), 28, GOLD, bold=True),
    ] + tiles + [
        button(f"MissionsBtn_{m}", "MISSIONS", (0, -155), (260, 60),
               [bind(LS, "LevelSelection", "OnBackToMissions"), CLICK], font=26),
    ], active=False)


def levels_panel():
    return node("LevelsSelectionPanel", [stretch()], [
        framed("LevelFrame", (0, -55), (1100, 480)),
        label("titleTxt_0", "SELECT A MISSION", (0, 140), (1000, 60), 40, GOLD, bold=True),
        label("titleTxt_1", "SELECT A LEVEL", (0, 140), (1000, 60), 40, GOLD, bold=True, active=False),
        mission_card(0, (-340, -50)),
        mission_card(1, (0, -50)),
        mission_card(2, (340, -50)),
        button("BackMain", "BACK", (0, -245), (240, 60),
               [bind("MenuController", "MainMenuScript", "Back"), bind(LS, "LevelSelection", "Backtomain"), CLICK],
               font=26),
        levels_container(0), levels_container(1), levels_container(2),
        node("TipPopUp", [{"type": "PopUp", "fields": {
            "pop_up_panel": LSP + "/TipPanel", "pop_up_text": LSP + "/TipPanel/TipText",
            "text_to_show": "Finish a level to unlock the next one"}}]),
        node("TipPanel", [rt((0, -332), (640, 40)), image([0, 0, 0, 0.55], raycast=False)], [
            node("TipText", [stretch(), text("", 22, GREY)]),
        ], active=False),
    ])


# ---- environment ---------------------------------------------------------------------------------

def env_card(name, title, blurb, picture, tint, snow, pos, name_color):
    clicks = [
        bind(LS, "LevelSelection", "Environmen_Sel", snow),
        bind(LS, "LevelSelection", "Select_Env"),
        bind(GUN, "Guns_Selection", "Guns_Selected"),
        set_active("Canvas/Background", False),
        set_active("Canvas/Title", False),
        set_active("Canvas/Subtitle", False),
        CLICK,
    ]
    return node(name, [
        rt(pos, (420, 280)),
        image(WHITE, "panel", 1),
        {"type": "Button", "fields": {"onClick": clicks, "pressedColor": [0.8, 0.8, 0.8, 1]}},
    ], [
        node("Picture", [rt((0, 25), (380, 190)), image(tint, picture, raycast=False)]),
        label("Name", title, (0, 40), (380, 70), 54, name_color, bold=True),
        label("Blurb", blurb, (0, -100), (380, 40), 22, GREY),
    ])


def environment_panel():
    return node("EnvirponmentPanel", [stretch()], [
        framed("EnvFrame", (0, -55), (1100, 480)),
        label("EnvTitle", "CHOOSE THE LANDSCAPE", (0, 140), (1000, 60), 40, GOLD, bold=True),
        env_card("SnowBtn", "\u2744 SNOW", "Frozen peaks and long shots", "ground_snow", [0.85, 0.92, 1, 1], True,
                 (-250, -35), [0.12, 0.22, 0.38, 1]),
        env_card("ForestBtn", "FOREST", "Deep woods and close encounters", "ground_grass", [0.8, 1, 0.75, 1], False,
                 (250, -35), WHITE),
        button("EnvBack", "BACK", (0, -252), (220, 50),
               [set_active(ENV, False), set_active(LSP, True), CLICK], font=26),
    ], active=False)


# ---- gun shop ----------------------------------------------------------------------------------

def gun_cards():
    """Shop cards from the shared rifle table: name, action and calibre, the four bars, magazine."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "../rifles.json")) as f:
        rows = json.load(f)["rifles"]
    cards = []
    for r in rows:
        zoom = math.log(60 / min(r["zoom"])) / math.log(20)  # 1x..20x on a log scale
        stability = min(1.0, max(0.0, 1.05 - r["kick"] / 40 - r["sway"] * 2.5))
        cards.append((r["name"], f"{r['action']}  \u2022  {r['calibre']}", round(r["damage"] / 100, 2),
                      round(r["speed"] / 915, 2), round(zoom, 2), round(stability, 2), r["magazine"]))
    return cards, [r["priceLabel"] for r in rows]


GUNS, PRICES = gun_cards()


def stat_row(name, value, y):
    return node(name, [rt((0, y), (300, 30))], [
        label("Label", name.upper(), (-95, 0), (120, 30), 18, GREY, align=3),
        node("Track", [rt((60, 0), (180, 14)), image([0.12, 0.12, 0.12, 1], raycast=False)]),
        node("Fill", [rt((60, 0), (180, 14)),
                      image([0.96, 0.66, 0.2, 1], kind=3, raycast=False, fillMethod=0, fillOrigin=0,
                            fillAmount=value)]),
    ])


def gun_spec_prefab():
    spec = node("GunSpecification", [rt((0, 0), (380, 400)), image([1, 1, 1, 0.96], "panel", 1)], [
        label("GunName", "RIFLE", (0, 160), (340, 48), 36, GOLD, bold=True),
        label("Calibre", "", (0, 122), (340, 30), 20, GREY),
        stat_row("Damage", 0.5, 70),
        stat_row("Range", 0.5, 30),
        stat_row("Zoom", 0.5, -10),
        stat_row("Stability", 0.5, -50),
        label("Magazine", "", (0, -96), (300, 30), 20, LIGHT),
        label("PriceCaption", "PRICE", (-95, -148), (120, 40), 22, GREY, align=3),
        label("Price", "", (55, -148), (200, 50), 34, GOLD, align=5, bold=True),
    ])
    with open(ROOT + "/content/prefabs/ui/GunSpecification.json", "w") as f:
        f.write(dumps({"root": spec}) + "\n")


def gun_spec(g):
    name, calibre, dmg, rng, zoom, stab, mag = GUNS[g]

    def txt(path, value, **more):
        return {"path": path, "component": "Text", "fields": dict({"text": value}, **more)}

    def fill(stat, value):
        return {"path": stat + "/Fill", "component": "Image", "fields": {"fillAmount": value}}

    return {"prefab": "ui/GunSpecification", "name": f"Gun_Specification_{g}", "active": False, "overrides": [
        {"path": "", "component": "RectTransform", "fields": {"anchoredPosition": [410, 40]}},
        txt("GunName", name), txt("Calibre", calibre),
        fill("Damage", dmg), fill("Range", rng), fill("Zoom", zoom), fill("Stability", stab),
        txt("Magazine", f"MAGAZINE  {mag} rounds"),
        txt("Price", PRICES[g], color=GOLD if g else GREEN),
    ]}


# The showroom camera's close-ups of the shown rifle, and the way back to the turntable.
PARTS = [("ButtBtn", "BUTT", "ButtFun"), ("BodyBtn", "BODY", "bodyFun"), ("MagBtn", "MAG", "MagFun"),
         ("ScopeBtn", "SCOPE", "scopeFun"), ("MuzzleBtn", "MUZZLE", "MuzzleFun"), ("TurnBtn", "TURN", "Back")]


def part_buttons():
    return [button(name, caption, (-540 + 110 * i, -247), (104, 30), [bind("cam2", "CameraLookSc", method), CLICK], font=16)
            for i, (name, caption, method) in enumerate(PARTS)]


def gun_panel():
    thumbs = []
    for g in range(6):
        clicks = [set_active(f"GunsModels/Turntable/Gun_Model_{k}", False) for k in range(6)]
        clicks += [set_active(f"GunsModels/Turntable/Gun_Model_{g}", True), bind(GUN, "Guns_Selection", "Select_Gun", g), CLICK]
        thumbs.append(button(f"GunThumb_{g}", str(g + 1), (-520 + 125 * g, -300), (112, 72), clicks, font=20,
                             extra=[{"path": "Label", "component": "RectTransform",
                                     "fields": {"anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [30, 0],
                                                "anchoredPosition": [18, 0]}}],
                             children=[node("Icon", [rt((12, 0), (80, 40)),
                                                     image([0.25, 0.16, 0.05, 1], "icon_gun", raycast=False,
                                                           preserveAspect=True)])]))
    back = [set_active(GUN, False), set_active("GunsModels", False), set_active(ENV, True),
            set_active("Canvas/Background", True), set_active("Canvas/Title", True),
            set_active("Canvas/Subtitle", True), set_active("cam1", True), set_active("cam2", False), CLICK]
    return node("GunSelectionPanel", [stretch(), {"type": "Guns_Selection", "fields": {
        "GunsPrefebs": "GunsModels",
        "Gun_Model": [f"GunsModels/Turntable/Gun_Model_{g}" for g in range(6)],
        "Gun_Specification": [f"{GUN}/Gun_Specification_{g}" for g in range(6)],
        "GunsBuy": GUN + "/GunsBuy",
        "Selectbtn": GUN + "/Selectbtn",
        "LockImage": GUN + "/LockImage",
        "PurchasedText": GUN + "/PurchasedText",
        "LowCashText": GUN + "/LowCashText",
        "cash": GUN + "/CashBox/cash",
        "CashRequired": GUN + "/CashRequired",
    }}], [
        node("ShopHeader", [rt((0, 0), (0, 96), (0, 1), (1, 1), pivot=(0.5, 1)), image([0.04, 0.06, 0.05, 0.85])], [
            label("ShopTitle", "GUN SHOP", (0, 0), (600, 96), 44, GOLD, bold=True),
        ]),
        button("ShopBack", "BACK", (110, -48), (180, 60), back, font=26, amin=(0, 1)),
        node("CashBox", [rt((-160, -48), (260, 60), (1, 1)), image([1, 1, 1, 0.95], "panel", 1)], [
            node("CoinIcon", [rt((-92, 0), (44, 44)), image(WHITE, "icon_coin", raycast=False)]),
            label("cash", "$ 0", (24, 0), (180, 50), 30, GOLD, align=3, bold=True),
        ]),
        node("Showroom", [rt((-210, 40), (780, 400)), image([1, 1, 1, 0.10], raycast=False)], [
            label("ShowroomHint", "Browse the rifles, buy one with your coins", (0, 175), (700, 30), 18, GREY),
        ]),
        button("PrevBtn", "\u25C0", (-570, 40), (80, 110), [bind(GUN, "Guns_Selection", "PreviousModleBtn"), CLICK],
               font=40),
        button("NextBtn", "\u25B6", (150, 40), (80, 110), [bind(GUN, "Guns_Selection", "NextModleBtn"), CLICK],
               font=40),
    ] + [gun_spec(g) for g in range(6)] + part_buttons() + [
        node("LockImage", [rt((-280, -140), (68, 68)), image(WHITE, "icon_lock", raycast=False)], active=False),
        label("CashRequired", "", (-140, -140), (200, 50), 34, GOLD, align=3, bold=True),
        button("GunsBuy", "BUY", (410, -208), (300, 64), [bind(GUN, "Guns_Selection", "buy_Guns"), CLICK],
               active=False),
        node("Selectbtn", [rt((410, -208), (300, 64))], [
            button("Start_button", "START HUNT", (0, 0), (300, 64),
                   [bind(LS, "LevelSelection", "Start_Game")], interactable=False),
        ]),
        node("PurchasedText", [rt((-210, -200), (520, 60)), image([0.05, 0.2, 0.05, 0.85], raycast=False)], [
            node("Message", [stretch(), text("GUN PURCHASED!", 34, GREEN, bold=True)]),
        ], active=False),
        node("LowCashText", [rt((-210, -200), (520, 60)), image([0.25, 0.04, 0.03, 0.85], raycast=False)], [
            node("Message", [stretch(), text("NOT ENOUGH COINS", 34, RED, bold=True)]),
        ], active=False),
    ] + thumbs, active=False)


def level_selection():
    return node("LevelSelection", [stretch(), {"type": "LevelSelection", "fields": {
        "GunSelectionPanel": GUN,
        "GunsModels": "GunsModels",
        "LevelsSelectionPanel": LSP,
        "EnvirponmentPanel": ENV,
        "cam1": "cam1",
        "cam2": "cam2",
        "titleTxt": [LSP + "/titleTxt_0", LSP + "/titleTxt_1"],
        "Levels": [f"{LSP}/LevelsContainer_{i // PER_MISSION}/Levels_{i}" for i in range(len(LEVELS))],
        "LevelsContainer": [f"{LSP}/LevelsContainer_{m}" for m in range(len(MISSIONS))],
        "BackMain": LSP + "/BackMain",
        "Start_button": GUN + "/Selectbtn/Start_button",
    }}], [levels_panel(), environment_panel(), gun_panel()], active=False)


# ---- secondary panels --------------------------------------------------------------------------

def icon_button(name, caption, glyph, icon, pos, clicks):
    children = []
    if icon:
        children.append(node("Icon", [rt((0, 4), (52, 52)), image(WHITE, icon, raycast=False, preserveAspect=True)]))
    children.append(label("Caption", caption, (0, -62), (140, 26), 18, LIGHT, bold=True))
    return button(name, glyph, pos, (84, 84), clicks, font=40, amin=(1, 0), children=children)


def settings_panel():
    slider = node("MySLider", [rt((0, 40), (380, 24)), image([0.12, 0.12, 0.12, 1]),
                               {"type": "Slider", "fields": {
                                   "minValue": 0, "maxValue": 5, "wholeNumbers": True, "value": 5,
                                   "fillRect": "Canvas/SettingsPanel/MySLider/Fill",
                                   "handleRect": "Canvas/SettingsPanel/MySLider/Handle",
                                   "onValueChanged": [bind("Canvas/SettingsPanel", "SettingPanel", "QualityFun")]}}], [
        node("Fill", [rt((0, 0), (0, 0), (0, 0), (1, 1)), image([0.96, 0.66, 0.2, 1], raycast=False)]),
        node("Handle", [rt((0, 0), (34, 44), (1, 0.5)), image(WHITE, "button_normal", 1, raycast=False)]),
    ])
    return modal("SettingsPanel", (600, 470), [
        label("SettingsTitle", "SETTINGS", (0, 180), (500, 56), 40, GOLD, bold=True),
        label("QualityLabel", "GRAPHICS QUALITY", (0, 90), (500, 34), 24, LIGHT),
        slider,
        label("QualityLow", "LOW", (-252, 40), (60, 30), 18, GREY, align=5),
        label("QualityHigh", "HIGH", (257, 40), (70, 30), 18, GREY, align=3),
        button("SoundBtn", "\u266A SOUND", (-130, -40), (230, 64), [bind("Canvas/SettingsPanel", "SettingPanel",
                                                                       "Soundfun"), CLICK], font=26),
        button("MusicBtn", "MUSIC", (130, -40), (230, 64), [bind("Canvas/SettingsPanel", "SettingPanel", "Musicfun"),
                                                            CLICK], font=26),
        label("SoundHint", "Sound pauses and resumes every sound of the game", (0, -92), (520, 28), 17, GREY),
        button("ConsentBtn", "PRIVACY CONSENT", (0, -140), (300, 56),
               [CLICK, bind("Canvas/SettingsPanel/ConsentBtn", "MiniGameIndex", "LoadScene")], font=22,
               comps=[{"type": "MiniGameIndex"}]),
        button("SettingsClose", "CLOSE", (0, -205), (220, 56),
               [set_active("Canvas/SettingsPanel", False), set_active(ADICON, True), CLICK],
               font=24),
    ], comps=[{"type": "SettingPanel", "fields": {"MySLider": "Canvas/SettingsPanel/MySLider"}}])


def rate_panel():
    ms = "MenuScripts"
    stars = []
    for s in range(5):
        x = -200 + 100 * s
        stars.append(node(f"EmptyStars_{s}", [rt((x, 40), (84, 84)), image([0.3, 0.3, 0.3, 1], "icon_star"),
                                             {"type": "Button", "fields": {
                                                 "onClick": [bind(ms, "MenuScriptxx", "ActivateStars", s), CLICK],
                                                 "pressedColor": [0.7, 0.7, 0.7, 1]}}]))
    for s in range(5):
        x = -200 + 100 * s
        stars.append(node(f"FilledStars_{s}", [rt((x, 40), (84, 84)), image(WHITE, "icon_star", raycast=False)],
                          active=False))
    return modal("RateUsPanel", (640, 420), [
        label("RateTitle", "ENJOYING THE HUNT?", (0, 160), (560, 56), 38, GOLD, bold=True),
        label("RateHint", "Tap a star to rate Wildscope", (0, 110), (560, 34), 24, LIGHT),
    ] + stars + [
        button("submitButton", "RATE ON THE STORE", (0, -70), (320, 64), [CLICK], font=24, active=False,
               comps=[{"type": "RateUS"}]),
        node("ThanksText", [rt((0, -70), (560, 64)), text("Thank you for your feedback!", 28, GREEN, bold=True)],
             active=False),
        button("RateClose", "CLOSE", (0, -160), (220, 56),
               [bind(ms, "MenuScriptxx", "OnReset"), set_active("Canvas/RateUsPanel", False), CLICK], font=24),
    ])


def more_apps_panel():
    ms = "MenuScripts"
    icons = []
    names = [("SKY HUNTER", "icon_gun"), ("DEER TRAIL", "icon_star"), ("COIN RUSH", "icon_coin"),
             ("WILD LOCK", "icon_lock")]
    for k, (n, ic) in enumerate(names):
        icons.append(node(f"adiconsmoreapps_{k}", [rt((-210 + 140 * k, 30), (120, 150)), image(WHITE, "panel", 1),
                                                  {"type": "Button", "fields": {
                                                      "onClick": [bind(ms, "MenuScriptxx", "OnMoreAppsPanel"), CLICK],
                                                      "pressedColor": [0.8, 0.8, 0.8, 1]}}], [
            node("Icon", [rt((0, 20), (80, 80)), image(WHITE, ic, raycast=False, preserveAspect=True)]),
            label("Name", n, (0, -50), (116, 30), 16, LIGHT, bold=True),
        ], active=False))
    return modal("MoreAppsPanel", (680, 420), [
        label("MoreTitle", "MORE GAMES", (0, 160), (560, 56), 38, GOLD, bold=True),
    ] + icons + [
        button("VisitStoreBtn", "VISIT THE STORE", (-130, -150), (300, 56), [CLICK], font=22,
               comps=[{"type": "MoreGames"}]),
        button("MoreClose", "CLOSE", (170, -150), (200, 56), [bind(ms, "MenuScriptxx", "OnCancel"), CLICK], font=24),
    ])


# The rewards screen's place in the build list. The free-turn component's scene loader takes the
# position as its argument; the copy on these buttons stays disabled so it offers no free turn.
SPIN_WHEEL_BUILD_INDEX = 2


def spin_wheel_button(name, pos, caption="SPIN"):
    b = icon_button(name, caption, "", "icon_star", pos,
                    [bind("Canvas/MainMenuPanel/" + name, "GetFreeTurn", "LoadScene", SPIN_WHEEL_BUILD_INDEX), CLICK])
    b["components"] = [{"type": "GetFreeTurn", "enabled": False}]
    return b


def watch_video_panel():
    return modal("WatchVideo", (600, 340), [
        label("WatchTitle", "EARN COINS", (0, 110), (520, 56), 40, GOLD, bold=True),
        node("CoinPile", [rt((-200, 20), (90, 90)), image(WHITE, "icon_coin", raycast=False)]),
        label("WatchText", "Coins come from clean shots:\n100 for a head shot, 50 for a body shot.", (70, 20),
              (420, 90), 22, LIGHT, align=3),
        button("WatchSpin", "SPIN THE WHEEL", (-130, -110), (240, 56),
               [bind("Canvas/WatchVideo/WatchSpin", "GetFreeTurn", "LoadScene", SPIN_WHEEL_BUILD_INDEX), CLICK], font=22,
               comps=[{"type": "GetFreeTurn", "enabled": False}]),
        button("WatchClose", "GOT IT", (150, -110), (220, 56),
               [bind("MenuScripts", "MenuScriptxx", "No"), set_active(ADICON, True), CLICK],
               font=24),
    ])


def dumps(v, ind=0):
    """JSON that keeps whatever fits in a line on one line."""
    pad = " " * ind
    flat = json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + ind <= 110:
        return flat
    if isinstance(v, dict):
        if not v:
            return "{}"
        inner = ",\n".join(pad + " " + json.dumps(k, ensure_ascii=False) + ": " + dumps(x, ind + 1) for k, x in v.items())
        return "{\n" + inner + "\n" + pad + "}"
    if isinstance(v, list):
        if not v:
            return "[]"
        if all(isinstance(x, (int, float, bool)) for x in v):
            return "[" + ", ".join(json.dumps(x) for x in v) + "]"
        inner = ",\n".join(pad + " " + dumps(x, ind + 1) for x in v)
        return "[\n" + inner + "\n" + pad + "]"
    return json.dumps(v, ensure_ascii=False)


def main():
    gun_spec_prefab()
    doc = json.load(open(SCENE))
    objs = doc["objects"]
    canvas = next(o for o in objs if o["name"] == "Canvas")
    kids = canvas["children"]
    names = [k["name"] for k in kids]
    kids[names.index("LevelSelection")] = level_selection()

    main_panel = kids[names.index("MainMenuPanel")]
    mp = [c for c in main_panel["children"] if c["name"] not in
          ("CornerButtons", "SettingsBtn", "RateStarsBtn", "AppsBtn", "CoinsBtn", "SpinBtn", "Adicon", "NewsBanner")]
    ms = "MenuScripts"
    mp += [
        icon_button("SettingsBtn", "SETTINGS", "\u2699", None, (-370, 90),
                    [set_active("Canvas/SettingsPanel", True), set_active(ADICON, False), CLICK]),
        icon_button("RateStarsBtn", "RATING", "", "icon_star", (-270, 90),
                    [bind(ms, "MenuScriptxx", "RateUs"), CLICK]),
        icon_button("AppsBtn", "APPS", "", "icon_gun", (-170, 90), [bind(ms, "MenuScriptxx", "MoreApps"), CLICK]),
        icon_button("CoinsBtn", "COINS", "", "icon_coin", (-70, 90),
                    [bind(ms, "MenuScriptxx", "shop"), set_active(ADICON, False), CLICK]),
        spin_wheel_button("SpinBtn", (-470, 90)),
        node("Adicon", [rt((90, -90), (120, 120), (0, 1)), image(WHITE, "panel", 1, raycast=False),
                        {"type": "MoreAppsAdIcon", "fields": {"sceneIndex": 1}}], [
            node("Icon", [rt((0, 12), (96, 48)), image(WHITE, "icon_gun", raycast=False, preserveAspect=True)]),
            label("AdTag", "AD", (38, 40), (40, 24), 16, GOLD, bold=True),
            label("AdName", "Play more", (0, -34), (110, 26), 17, LIGHT),
        ]),
        node("NewsBanner", [rt((-210, -130), (380, 56), (1, 1)), image([0.04, 0.06, 0.05, 0.9], "panel", 1),
                            {"type": "loadingcustom"}], [
            label("NewsText", "NEW: snow valley hunts", (-20, 0), (300, 40), 20, GOLD, align=3),
            button("NewsClose", "\u2715", (160, 0), (44, 44),
                   [bind("Canvas/MainMenuPanel/NewsBanner", "loadingcustom", "LoadIT"), CLICK], font=22),
        ]),
    ]
    main_panel["children"] = mp

    # Secondary panels sit over the menu, under the exit confirmation and the loading screen.
    kids = [k for k in kids if k["name"] not in ("SettingsPanel", "RateUsPanel", "MoreAppsPanel", "WatchVideo")]
    at = [k["name"] for k in kids].index("ExitPanel")
    kids[at:at] = [settings_panel(), rate_panel(), more_apps_panel(), watch_video_panel()]
    canvas["children"] = kids

    loading = next(k for k in kids if k["name"] == "loading")
    loading["components"] = [c for c in loading["components"] if c["type"] != "LoadingAd"]
    loading["components"].append({"type": "LoadingAd", "fields": {"BigBannerPostion": 0}})

    objs = [o for o in objs if o["name"] not in ("MenuScripts", "GunsModels", "TolvaraAds", "CloseUpPos", "CloseUpLook")]
    # Two menu cameras: cam1 behind the menu panels, cam2 on the gun showroom.
    for o in objs:
        if o["name"] == "cam1":
            o["components"] = [{"type": "Camera", "fields": {"clearFlags": 2, "backgroundColor": [0.1, 0.16, 0.12, 1],
                                                             "depth": 0}}]
        if o["name"] == "cam2":
            o["position"] = [0, 0, -2]
            look = {k: f"GunsModels/Turntable/{k}" for k in
                    ("backBut", "mag", "scope", "body", "muzzle", "backbuLook", "magLook", "scopeLook", "bodyLook",
                     "muzzleLook")}
            o["components"] = [{"type": "Camera", "fields": {"clearFlags": 2, "backgroundColor": [0.4, 0.45, 0.5, 1],
                                                             "fieldOfView": 40, "nearClipPlane": 0.05,
                                                             "farClipPlane": 50, "depth": 1}},
                               {"type": "CameraLookSc", "fields": dict(look, targetPos="CloseUpPos",
                                                                       targetLook="CloseUpLook",
                                                                       gun="GunsModels/Turntable")}]
    # The scene's advertising facade: the rate and more-games buttons and the ad slots reach it.
    objs.insert(3, {"name": "TolvaraAds", "components": [{"type": "TolvaraAds", "fields": {"userConsent": False}}]})
    # The showroom, seen through cam2 from its rest pose (0, 0, -2): a stand with six rifles on a
    # turntable, one shown at a time, placed to sit in the shop's picture window (left of the panel of
    # gun details). The close-up points turn with the rifle, so a close-up finds its part at any angle.
    def point(name, pos):
        return {"name": name, "position": list(pos)}
    # Each look point sits a little to the right of its part, so the part shows in the picture
    # window rather than under the panel.
    spots = {"backbu": (-0.58, -0.03, 0), "body": (-0.1, -0.02, 0), "mag": (-0.02, -0.1, 0), "scope": (-0.03, 0.085, 0),
             "muzzle": (0.72, 0, 0)}
    rise = {"backbu": 0.1, "body": 0.12, "mag": -0.22, "scope": 0.2, "muzzle": 0.1}
    cam_names = {"backbu": "backBut", "body": "body", "mag": "mag", "scope": "scope", "muzzle": "muzzle"}
    parts = []
    for k, (x, y, z) in spots.items():
        parts.append(point(cam_names[k], (round(x + 0.16, 3), round(y + rise[k], 3), -0.95)))
        parts.append(point(k + "Look", (round(x + 0.16, 3), y, z)))
    objs.append({"name": "GunsModels", "active": False, "position": [-0.54, 0.06, 0.5], "rotation": [6, -15, 0],
                 "children": [
                     {"name": "Stand", "position": [0, -0.26, 0], "components": [
                         {"type": "MeshRenderer", "fields": {"mesh": "guns/showroom_stand",
                                                             "materials": ["guns/showroom_stand"]}}]},
                     {"name": "ShowroomLight", "rotation": [40, 30, 0], "components": [
                         {"type": "Light", "fields": {"type": 1, "color": [1, 0.96, 0.88, 1], "intensity": 1.1}}]},
                     {"name": "Turntable", "children": parts + [
                         {"prefab": f"guns/Rifle_{g}", "name": f"Gun_Model_{g}", "active": False} for g in range(6)]},
                 ]})
    objs.append({"name": "CloseUpPos"})
    objs.append({"name": "CloseUpLook"})
    objs.append({"name": "MenuScripts", "components": [{"type": "MenuScriptxx", "fields": {
        "WatchVideo": "Canvas/WatchVideo",
        "loadingpanel": "Canvas/loading",
        "MoreAppsPanel": "Canvas/MoreAppsPanel",
        "RateUsPanel": "Canvas/RateUsPanel",
        "Gamesounds": "ButtonClickSound",
        "EmptyStars": [f"Canvas/RateUsPanel/EmptyStars_{s}" for s in range(5)],
        "FilledStars": [f"Canvas/RateUsPanel/FilledStars_{s}" for s in range(5)],
        "submitButton": "Canvas/RateUsPanel/submitButton",
        "ThanksText": "Canvas/RateUsPanel/ThanksText",
        "Adicon": "Canvas/MainMenuPanel/Adicon",
        "adiconsmoreapps": [f"Canvas/MoreAppsPanel/adiconsmoreapps_{k}" for k in range(4)],
        "settingsPanel": "Canvas/SettingsPanel",
        "exitPanel": "Canvas/ExitPanel",
        "moreAppsUrl": "https://store.example.com/apps/developer?id=Wildscope+Studio",
        "rateUrl": "https://store.example.com/apps/details?id=com.wildscope.game",
    }}]})
    doc["objects"] = objs
    with open(SCENE, "w") as f:
        f.write(dumps(doc) + "\n")


if __name__ == "__main__":
    main()
