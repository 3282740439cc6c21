#!/usr/bin/env python3
"""Writes the two classic match boards, assets/Scenes/Gameplay.json (two players) and
assets/Scenes/Gameplay 1.json (four players). Measures follow assets/README.md: a 14-unit board
picture whose 13-unit playing surface has its edges at +-6.5, pockets at +-6.08, baselines 4.44
from the centre. Run from the repository root: python3 tools/scenes/classic.py"""
import json
import math
import os

CREAM, INK, GOLD = "#fff4de", "#3b2314", "#ffc23d"
BASE = 4.44          # baseline centre line, from the board's centre
RANGE = 3.85         # the striker's centre runs between the baseline's end circles
POCKET = 6.08
COIN_R = 0.295
STRIKER_SCALE = 0.78  # StrikerSprites are 1 unit across
TABLE_FRICTION = 3.5  # units/s^2, on top of the linear drag
PIECE = {"linearDrag": 0.2, "angularDrag": 2, "tableFriction": TABLE_FRICTION, "freezeRotation": True,
         "collisionDetection": "Continuous"}


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-2 * inset, -2 * inset]}


def text(s, size=48, color=CREAM, bold=True, align="MiddleCenter"):
    return {"type": "Text", "text": s, "font": "Game-Bold" if bold else "Game-Regular", "fontSize": size,
            "color": color, "alignment": align, "wrap": False}


def label(name, s, r, size=48, color=CREAM, align="MiddleCenter", bold=True):
    return {"name": name, "components": [r, text(s, size, color, bold, align)]}


def button(name, r, sprite, calls, caption=None, sliced=False, size=52):
    comps = [r, {"type": "Image", "sprite": sprite, **({"imageType": "sliced"} if sliced else {"preserveAspect": True})},
             {"type": "Button", "onClick": calls}]
    node = {"name": name, "components": comps}
    if caption:
        node["children"] = [label("Label", caption, stretch(), size)]
    return node


def call(target, comp, method, arg=None):
    c = {"target": target, "component": comp, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def slider(name, path, horizontal):
    track = "Sprites/UI/slider_track"
    thick, knob = (44, 84) if horizontal else (30, 62)
    return {"name": name, "components": [
        rect((0.5, 1) if horizontal else (0.5, 0), pos=(0, -64) if horizontal else (0, 0),
             size=(600, thick) if horizontal else (thick, 600), pivot=(0, 0.5) if horizontal else (0.5, 0)),
        {"type": "Image", "sprite": track, "imageType": "sliced", "color": [1, 1, 1, 0.85]},
        {"type": "Slider", "direction": "leftToRight" if horizontal else "bottomToTop", "minValue": -RANGE,
         "maxValue": RANGE, "value": 0, "handleRect": path + "/Handle Area/Handle", "transition": "none"}],
        "children": [{"name": "Handle Area", "components": [stretch()], "children": [
            {"name": "Handle", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0] if horizontal else [0, 0], "anchorMax": [0, 1] if horizontal else [1, 0],
                 "sizeDelta": [knob, 40] if horizontal else [32, knob]},
                {"type": "Image", "sprite": "Sprites/UI/slider_handle"}]}]}]}


def sprite(name, path, pos, order, scale=1, color=None, active=True, extra=None, tag=None, children=None):
    node = {"name": name, "transform": {"position": list(pos), "scale": [scale, scale, 1]},
            "components": [{"type": "SpriteRenderer", "sprite": path, "sortingOrder": order, **({"color": color} if color else {})}]
            + (extra or [])}
    if not active:
        node["active"] = False
    if tag:
        node["tag"] = tag
    if children:
        node["children"] = children
    return node


def formation():
    """The break: the queen in the centre, six around it, twelve outside, colours alternating so
    each side's coins form a Y."""
    d = 2 * COIN_R + 0.004
    pieces = [("Queen", "red", (0, 0))]
    inner, outer = [], []
    for k in range(6):
        a = math.radians(90 + 60 * k)
        inner.append(("White" if k % 2 == 0 else "Black", (d * math.cos(a), d * math.sin(a))))
        outer.append(("Black" if k % 2 == 0 else "White", (2 * d * math.cos(a), 2 * d * math.sin(a))))
        b = a + math.radians(30)
        r = d * math.sqrt(3)
        outer.append(("White" if k % 2 == 0 else "Black", (r * math.cos(b), r * math.sin(b))))
    n = {"White": 0, "Black": 0}
    for colour, p in inner + outer:
        n[colour] += 1
        pieces.append((f"{colour}Coin{n[colour]}", colour.lower(), p))
    assert n == {"White": 9, "Black": 9}
    return pieces


def scene(players):
    four = players == 4
    name = "Gameplay 1" if four else "Gameplay"
    board_pieces, objects = [], []
    objects.append({"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
                    "components": [{"type": "Camera", "orthographicSize": 14.4, "backgroundColor": "#3a2416"}]})
    objects.append(sprite("Background", "Sprites/UI/background_game", (0, 0, 20), -30, 1.9))
    objects.append({"name": "DottedLine", "components": [{"type": "DottedLine", "Dot": "Sprites/Classic/dot", "Size": 1.2, "Delta": 0.14}]})

    bars = []
    for bname, pos, size in [("BarTop", (0, 7.5), (17, 2)), ("BarBottom", (0, -7.5), (17, 2)),
                             ("BarLeft", (-7.5, 0), (2, 17)), ("BarRight", (7.5, 0), (2, 17))]:
        bars.append({"name": bname, "tag": "bar", "transform": {"position": [pos[0], pos[1], 0]}, "components": [
            {"type": "BoxCollider2D", "size": list(size), "material": {"friction": 0.1, "bounciness": 0.72}},
            {"type": "CheckCollide"}]})
    pockets = [{"name": f"Pocket{i}", "tag": "pocket", "transform": {"position": [x * POCKET, y * POCKET, 0]},
                "components": [{"type": "CircleCollider2D", "radius": 0.16, "isTrigger": True}]}
               for i, (x, y) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)])]
    spots = [(0, 0)] + [(0.8 * math.cos(math.radians(45 * k)), 0.8 * math.sin(math.radians(45 * k))) for k in range(8)]
    spot_nodes = [{"name": f"Spot{i}", "transform": {"position": [round(x, 4), round(y, 4), 0]},
                   "components": [{"type": "CircleCollider2D", "radius": COIN_R, "isTrigger": False}]}
                  for i, (x, y) in enumerate(spots)]
    objects.append(sprite("Board", "Sprites/Classic/board", (0, 0, 5), -10, children=[
        {"name": "Bars", "children": bars}, {"name": "Pockets", "children": pockets}, {"name": "Spots", "children": spot_nodes}]))

    pieces = []
    for pname, tag, (x, y) in formation():
        art = {"red": "queen", "white": "coin_white", "black": "coin_black"}[tag]
        pieces.append(sprite(pname, f"Sprites/Classic/{art}", (round(x, 4), round(y, 4), 0), 5, tag=tag, extra=[
            {"type": "Rigidbody2D", "mass": 0.2, **PIECE},
            {"type": "CircleCollider2D", "radius": COIN_R, "material": {"friction": 0.05, "bounciness": 0.9}},
            {"type": "pocket", "striker": "/Striker", "foulGo": "/FoulSign"}]))
        board_pieces.append("/Pieces/" + pname)
    objects.append({"name": "Pieces", "children": pieces})

    markers = {"topBottomMinXValue": (-RANGE, BASE), "topBottomMaxXValue": (RANGE, -BASE),
               "leftRightMinYValue": (-BASE, -RANGE), "leftRightMaxYValue": (BASE, RANGE),
               "topYValue": (0, BASE), "rightXValue": (BASE, 0)}
    objects.append({"name": "Markers", "children": [{"name": k, "transform": {"position": [v[0], v[1], 0]}} for k, v in markers.items()]})

    objects.append(sprite("AimCircle", "Sprites/Classic/aim_circle", (0, -BASE, -0.2), 8, active=False))
    objects.append(sprite("AimArrow", "Sprites/Classic/aim_arrow", (0, -BASE, -0.2), 9, active=False))
    objects.append(sprite("DummyStriker", "Sprites/Classic/striker", (0, -BASE, -0.5), 12, extra=[
        {"type": "CircleCollider2D", "radius": 0.39, "isTrigger": True}, {"type": "DummyStriker"}]))
    objects.append(sprite("FoulSign", "Sprites/Classic/foul", (0, 0, -1), 40, active=False))

    m = "/Markers/"
    ui = "/MatchCanvas/"
    sliders = {"bottomSlider": ui + "BottomBar/BottomSlider", "topSlider": ui + "TopBar/TopSlider"}
    if four:
        sliders["leftSlider"] = ui + "LeftBar/LeftSlider"
        sliders["rightSlider"] = ui + "RightBar/RightSlider"
        player_sliders = [sliders["bottomSlider"], sliders["rightSlider"], sliders["topSlider"], sliders["leftSlider"]]
        labels = [ui + "BottomBar/Name0", ui + "BottomBar/Name1", ui + "TopBar/Name2", ui + "BottomBar/Name3"]
    else:
        player_sliders = [sliders["bottomSlider"], sliders["topSlider"], sliders["topSlider"]]
        labels = [ui + "BottomBar/Name0", ui + "TopBar/Name1", ui + "TopBar/Name2", ui + "BottomBar/Name3"]
    striker = {"type": "striker", "playerCount": players, "carromBoard": "/Board", "queenPiece": "/Pieces/Queen",
               "whiteQueenPiecePocketed": ui + "TopBar/Score/WhiteQueen", "blackQueenPiecePocketed": ui + "TopBar/Score/BlackQueen",
               "boardPieces": board_pieces, "checkEmptyboardPieces": [f"/Board/Spots/Spot{i}" for i in range(len(spots))],
               "bars": [f"/Board/Bars/{b['name']}" for b in bars], "dummyStriker": "/DummyStriker",
               "circle": "/AimCircle", "arrow": "/AimArrow", **sliders, "PlayerSlider": player_sliders,
               **{k: m + k for k in markers}, "noOfBlackCoinsPocketed": ui + "TopBar/Score/BlackCount",
               "noOfWhiteCoinsPocketed": ui + "TopBar/Score/WhiteCount", "playerNameList": labels,
               "victoryText": "/Popups/GameOver/Panel/Winner", "game_over": "/Popups/GameOver",
               "victoryParticle": "/Popups/GameOver/Confetti", "exitPopUp": "/Popups/ExitPopUp",
               "NativeAd_Panel": "/Popups/ExitPopUp/Panel/NativeAd", "MoreAppImage": "/Popups/ExitPopUp/Panel/MoreApps",
               "maxLaunchSpeed": 36, "shotTimeCap": 15, "pieceRadius": COIN_R, "surfaceHalf": 6.5}
    objects.append({"name": "Striker", "tag": "striker", "transform": {"position": [0, -BASE, 0], "scale": [STRIKER_SCALE, STRIKER_SCALE, 1]},
                    "components": [{"type": "SpriteRenderer", "sprite": "StrikerSprites/1", "sortingOrder": 6},
                                   {"type": "Rigidbody2D", "mass": 0.6, **PIECE},
                                   {"type": "CircleCollider2D", "radius": 0.5, "material": {"friction": 0.05, "bounciness": 0.9}},
                                   {"type": "pocket", "striker": "/Striker", "foulGo": "/FoulSign"}, striker]})

    layout = {"type": "BoardLayout", "minViewWidth": 16.6 if four else 15.0, "minViewHeight": 25.5,
              "topBar": ui + "TopBar", "bottomBar": ui + "BottomBar", "bottomSlider": sliders["bottomSlider"],
              "topSlider": sliders["topSlider"], "minX": m + "topBottomMinXValue", "maxX": m + "topBottomMaxXValue"}
    if four:
        layout.update({"leftBar": ui + "LeftBar", "rightBar": ui + "RightBar", "leftSlider": sliders["leftSlider"],
                       "rightSlider": sliders["rightSlider"], "minY": m + "leftRightMinYValue", "maxY": m + "leftRightMaxYValue"})
    objects.append({"name": "BoardLayout", "components": [layout]})

    top_children = [
        button("BackButton", rect((0, 1), pos=(24, -24), size=(120, 120), pivot=(0, 1)), "Sprites/UI/btn_back",
               [call("/Striker", "striker", "OnBack")]),
        {"name": "Score", "components": [rect((1, 1), pos=(-24, -24), size=(430, 120), pivot=(1, 1)),
                                         {"type": "Image", "sprite": "Sprites/UI/panel", "imageType": "sliced", "color": [1, 1, 1, 0.9]}],
         "children": [
             {"name": "WhiteIcon", "components": [rect((0, 0.5), pos=(30, 0), size=(64, 64), pivot=(0, 0.5)),
                                                  {"type": "Image", "sprite": "Sprites/Classic/coin_white", "raycastTarget": False}]},
             label("WhiteCount", "0", rect((0, 0.5), pos=(100, 0), size=(70, 80), pivot=(0, 0.5)), 52, INK, "MiddleLeft"),
             {"name": "BlackIcon", "components": [rect((0, 0.5), pos=(180, 0), size=(64, 64), pivot=(0, 0.5)),
                                                  {"type": "Image", "sprite": "Sprites/Classic/coin_black", "raycastTarget": False}]},
             label("BlackCount", "0", rect((0, 0.5), pos=(250, 0), size=(70, 80), pivot=(0, 0.5)), 52, INK, "MiddleLeft"),
             {"name": "QueenSlot", "components": [rect((1, 0.5), pos=(-24, 0), size=(84, 84), pivot=(1, 0.5)),
                                                  {"type": "Image", "sprite": "Sprites/Classic/queen_slot", "raycastTarget": False}]},
             {"name": "WhiteQueen", "active": False, "components": [rect((1, 0.5), pos=(-24, 0), size=(84, 84), pivot=(1, 0.5)),
                                                                    {"type": "Image", "sprite": "Sprites/Classic/queen_covered", "raycastTarget": False}]},
             {"name": "BlackQueen", "active": False, "components": [rect((1, 0.5), pos=(-24, 0), size=(84, 84), pivot=(1, 0.5)),
                                                                    {"type": "Image", "sprite": "Sprites/Classic/queen_covered", "raycastTarget": False, "color": [0.55, 0.55, 0.6, 1]}]},
         ]},
    ]
    # The top slider sits near the board (the bar's bottom), the bottom one near its top.
    ts = slider("TopSlider", ui + "TopBar/TopSlider", True)
    ts["components"][0] = rect((0, 0), pos=(0, 56), size=(600, 44), pivot=(0, 0.5))
    top_children.append(ts)
    top_children.append(label("Name2" if four else "Name1", "", rect((0.5, 0), pos=(0, 130), size=(700, 70)), 46))
    bottom_children = [slider("BottomSlider", ui + "BottomBar/BottomSlider", True),
                       label("Name0", "", rect((0.5, 1), pos=(0, -134), size=(600, 64)), 44)]
    if four:
        bottom_children += [label("Name3", "", rect((0, 1), pos=(30, -134), size=(260, 64), pivot=(0, 0.5)), 40, CREAM, "MiddleLeft"),
                            label("Name1", "", rect((1, 1), pos=(-30, -134), size=(260, 64), pivot=(1, 0.5)), 40, CREAM, "MiddleRight")]
    else:
        top_children.append(label("Name2", "", rect((0.5, 0), pos=(0, 200), size=(10, 10)), 10))
        bottom_children.append(label("Name3", "", rect((0.5, 1), pos=(0, -200), size=(10, 10)), 10))
    canvas_children = [{"name": "TopBar", "components": [rect((0, 1), size=(1080, 300))], "children": top_children},
                       {"name": "BottomBar", "components": [rect((0, 0), size=(1080, 300))], "children": bottom_children}]
    if four:
        for side in ("Left", "Right"):
            s = slider(side + "Slider", ui + f"{side}Bar/{side}Slider", False)
            s["components"][0] = rect((0.5, 0), pos=(0, 0), size=(30, 600), pivot=(0.5, 0))
            canvas_children.append({"name": side + "Bar", "components": [rect((0, 0), size=(60, 900))], "children": [s]})
    objects.append({"name": "MatchCanvas", "tag": "UICanvas", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "renderMode": "overlay", "sortingOrder": 10, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}],
        "children": canvas_children})

    confetti = []
    for i in range(6):
        x = [-380, -230, -80, 80, 230, 380][i]
        confetti.append({"name": f"Confetti{i}", "components": [
            rect((0.5, 0.5), pos=(x, 420), size=(48, 48)),
            {"type": "Image", "sprite": f"Sprites/Board/confetti_{i + 1}", "raycastTarget": False},
            {"type": "Animator", "defaultState": "fall", "playOnEnable": True, "states": {"fall": {
                "length": 2.4, "loop": True, "tracks": [
                    {"path": "", "property": "position", "keys": [[0, [x * 0.001, 0, 0]], [2.4, [x * 0.001, 0, 0]]]},
                    {"path": "", "property": "alpha", "keys": [[0, 0], [0.2 + 0.1 * i, 1], [2.0, 1], [2.4, 0]]},
                    {"path": "", "property": "scale", "keys": [[0, [0.6, 0.6, 1]], [1.2, [1.3, 1.3, 1]], [2.4, [0.8, 0.8, 1]]]}]}}}]})
    popups = [
        {"name": "GameOver", "active": False, "components": [stretch(), {"type": "Image", "color": [0.1, 0.05, 0.02, 0.6]}], "children": [
            {"name": "Panel", "components": [rect(size=(900, 700)), {"type": "Image", "sprite": "Sprites/Classic/victory_popup", "preserveAspect": True}], "children": [
                {"name": "Star", "components": [rect(pos=(0, 30), size=(520, 520)),
                                                {"type": "Image", "sprite": "Sprites/Board/star_burst", "raycastTarget": False}, {"type": "starVisible"}]},
                label("Winner", "", rect(pos=(0, 262), size=(600, 80)), 52, CREAM),
                label("Wins", "wins the match!", rect(pos=(0, -195), size=(820, 70)), 46, INK),
                button("ReplayButton", rect(pos=(-190, -340), size=(340, 130)), "Sprites/UI/button_orange",
                       [call("/Striker", "striker", "OnReplay")], "REPLAY", True),
                button("HomeButton", rect(pos=(190, -340), size=(340, 130)), "Sprites/UI/button_blue",
                       [call("/Striker", "striker", "OnYesClick")], "HOME", True)]},
            {"name": "Confetti", "components": [stretch()], "children": confetti}]},
        {"name": "ExitPopUp", "active": False, "components": [stretch(), {"type": "Image", "color": [0.1, 0.05, 0.02, 0.6]}], "children": [
            {"name": "Panel", "components": [rect(size=(860, 860)), {"type": "Image", "sprite": "Sprites/UI/popup", "imageType": "sliced"}], "children": [
                label("Title", "Leave the match?", rect((0.5, 1), pos=(0, -70), size=(800, 90)), 54),
                label("Body", "The board will not be kept.", rect((0.5, 1), pos=(0, -200), size=(800, 70)), 40, INK, bold=False),
                {"name": "NativeAd", "active": False, "components": [rect(pos=(0, 20), size=(700, 300)), {"type": "Image", "sprite": "Sprites/UI/panel", "imageType": "sliced"}]},
                button("MoreApps", rect(pos=(0, 20), size=(600, 220)), "Sprites/UI/button_blue",
                       [call("/Striker", "striker", "OnMoreAppIconClick")], "MORE GAMES", True, 60),
                button("YesButton", rect((0.5, 0), pos=(-180, 130), size=(300, 130)), "Sprites/UI/btn_ok",
                       [call("/Striker", "striker", "OnYesClick")]),
                button("NoButton", rect((0.5, 0), pos=(180, 130), size=(300, 130)), "Sprites/UI/btn_cancel",
                       [call("/Striker", "striker", "OnNoClick")])]}]},
    ]
    objects.append({"name": "Popups", "tag": "UICanvas", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "renderMode": "overlay", "sortingOrder": 100, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}],
        "children": popups})
    return name, {"name": name, "objects": objects}


def main():
    root = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Scenes")
    for players in (2, 4):
        name, data = scene(players)
        with open(os.path.join(root, name + ".json"), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
