#!/usr/bin/env python3
"""Writes the six rifles of the shared table tools/rifles.json: low-poly model descriptions in
content/models/guns/ (composed by the engine's mesh builder when the scene loads), used by the
showroom and by the first-person rig, and one prefab per rifle in content/prefabs/guns/.

Run it from anywhere: python3 tools/menuscene/rifles.py."""
import json
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "../.."))

STEEL = "#3A3D42"
BLACK = "#202226"
GLASS = "#6FA8DC"


def box(size, pos, color, rot=(0, 0, 0)):
    return {"shape": "box", "size": list(size), "position": list(pos), "rotation": list(rot), "color": color}


def tube(radius, length, pos, color, segments=12):
    """A cylinder lying along x (the mesh builder's cylinders stand along y)."""
    return {"shape": "cylinder", "radius": radius, "height": length, "segments": segments,
            "position": list(pos), "rotation": [0, 0, 90], "color": color}


def rifle(stock, metal, barrel_len, barrel_r, scope_len, scope_r, mag=None, brake=False, bipod=False,
          thumbhole=False, cheek=None):
    """Barrel toward +x, the stock's butt at about x = -0.62, the bore at y = 0."""
    parts = []
    # Stock: butt (comb and toe), wrist and a tapering fore-end.
    parts.append(box((0.27, 0.085, 0.05), (-0.48, -0.02, 0), stock, (0, 0, 3)))
    parts.append(box((0.22, 0.07, 0.048), (-0.50, -0.085, 0), stock, (0, 0, 11)))
    parts.append(box((0.04, 0.15, 0.056), (-0.625, -0.055, 0), BLACK, (0, 0, 4)))  # recoil pad
    parts.append(box((0.16, 0.065, 0.046), (-0.29, -0.04, 0), stock, (0, 0, -10)))
    parts.append(box((0.30, 0.06, 0.052), (-0.03, -0.042, 0), stock))
    parts.append(box((0.16, 0.045, 0.046), (0.19, -0.035, 0), stock))
    if thumbhole:
        parts.append(box((0.10, 0.035, 0.06), (-0.33, -0.055, 0), "#15171A"))
    if cheek:
        parts.append(box((0.20, 0.04, 0.05), (-0.45, 0.04, 0), cheek))
    # Pistol grip and trigger guard.
    parts.append(box((0.05, 0.12, 0.045), (-0.19, -0.11, 0), stock, (0, 0, -18)))
    parts.append(box((0.09, 0.012, 0.02), (-0.11, -0.1, 0), metal))
    parts.append(box((0.012, 0.035, 0.006), (-0.11, -0.08, 0), metal))
    # Receiver, bolt and handle.
    parts.append(tube(0.028, 0.30, (-0.03, 0.0, 0), metal))
    parts.append(tube(0.012, 0.05, (-0.20, 0.0, 0), metal, 8))
    parts.append({"shape": "sphere", "radius": 0.018, "segments": 8, "position": [-0.14, -0.01, 0.06],
                  "color": metal})
    parts.append(box((0.01, 0.01, 0.05), (-0.14, -0.005, 0.035), metal))
    # Barrel and muzzle.
    parts.append(tube(barrel_r, barrel_len, (0.12 + barrel_len / 2, 0.0, 0), metal))
    if brake:
        parts.append(tube(barrel_r * 1.9, 0.07, (0.12 + barrel_len + 0.03, 0.0, 0), BLACK))
        parts.append(box((0.05, barrel_r * 1.2, barrel_r * 4.2), (0.12 + barrel_len + 0.03, 0.0, 0), BLACK))
    # Scope: tube, bells, lens, rings and turret.
    sx = -0.03
    parts.append(tube(scope_r, scope_len, (sx, 0.085, 0), BLACK))
    parts.append(tube(scope_r * 1.45, 0.07, (sx + scope_len / 2 - 0.02, 0.085, 0), BLACK))
    parts.append(tube(scope_r * 1.2, 0.05, (sx - scope_len / 2 + 0.02, 0.085, 0), BLACK))
    parts.append(tube(scope_r * 1.25, 0.005, (sx + scope_len / 2 + 0.015, 0.085, 0), GLASS))
    for rx in (sx - scope_len * 0.22, sx + scope_len * 0.18):
        parts.append(box((0.025, 0.06, 0.045), (rx, 0.045, 0), STEEL))
    parts.append({"shape": "cylinder", "radius": 0.014, "height": 0.03, "segments": 8,
                  "position": [sx, 0.085 + scope_r + 0.012, 0], "color": STEEL})
    if mag:
        parts.append(box((0.07, mag, 0.04), (-0.02, -0.1 - mag / 2 + 0.03, 0), BLACK, (0, 0, 6)))
    if bipod:
        bx = 0.12 + barrel_len * 0.45
        parts.append(box((0.04, 0.03, 0.05), (bx, -0.035, 0), BLACK))
        for side in (-1, 1):
            parts.append({"shape": "cylinder", "radius": 0.008, "height": 0.22, "segments": 6,
                          "position": [bx + 0.03, -0.14, side * 0.05], "rotation": [side * -18, 0, -25],
                          "color": BLACK})
    return {"parts": parts}


def load_table():
    """The rifle table shared with the gameplay scene (tools/rifles.json)."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "../rifles.json")) as f:
        return json.load(f)["rifles"]


def model_of(row):
    m = row["model"]
    return rifle(m["stock"], m["metal"], m["barrel"], m["barrelRadius"], m["scope"], m["scopeRadius"], mag=m.get("mag"),
                 brake=m.get("brake", False), bipod=m.get("bipod", False), thumbhole=m.get("thumbhole", False),
                 cheek=m.get("cheek"))


def dumps(v, ind=0):
    pad = " " * ind
    flat = json.dumps(v, separators=(", ", ": "))
    if len(flat) + ind <= 110:
        return flat
    if isinstance(v, dict):
        inner = ",\n".join(pad + " " + json.dumps(k) + ": " + dumps(x, ind + 1) for k, x in v.items())
        return "{\n" + inner + "\n" + pad + "}"
    if isinstance(v, list):
        inner = ",\n".join(pad + " " + dumps(x, ind + 1) for x in v)
        return "[\n" + inner + "\n" + pad + "]"
    return flat


def main():
    os.makedirs(ROOT + "/content/models/guns", exist_ok=True)
    os.makedirs(ROOT + "/content/prefabs/guns", exist_ok=True)
    for g, model in enumerate(model_of(r) for r in load_table()):
        with open(f"{ROOT}/content/models/guns/rifle_{g}.json", "w") as f:
            f.write(dumps(model) + "\n")
        prefab = {"root": {"name": f"Rifle_{g}", "components": [
            {"type": "MeshRenderer", "fields": {"mesh": f"guns/rifle_{g}", "materials": ["guns/showroom_rifle"]}}]}}
        with open(f"{ROOT}/content/prefabs/guns/Rifle_{g}.json", "w") as f:
            f.write(dumps(prefab) + "\n")


if __name__ == "__main__":
    main()
