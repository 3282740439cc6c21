"""Trick-shot art: the six board finishes and the objects placed on them (100 px per unit)."""
import math
import random

from svg import Doc, save, darken, lighten, mix, f, ring_path, star_points, poly, rounded_poly, arc_path
from common import *

BOARD = 1400
FIELD = 1250
INSET = (BOARD - FIELD) // 2

THEMES = {
    # name: frame light/dark, cushion, field centre/edge, detail colour, style
    1: dict(name="classic light wood", frame=("#c98a4b", "#8a5428"), cushion="#5b3418",
            field=("#f6dcae", "#e2b67a"), detail="#b07a40", style="wood", caps="#ffd36b"),
    2: dict(name="dark walnut", frame=("#5c3820", "#2e1a0c"), cushion="#1e1108",
            field=("#9a6a44", "#6a4124"), detail="#3e230f", style="wood", caps="#e9b949"),
    3: dict(name="white marble", frame=("#f2cf6a", "#b8871f"), cushion="#6d5212",
            field=("#fbfaf6", "#dcdad3"), detail="#8e8a80", style="marble", caps="#fff1b8"),
    4: dict(name="neon night", frame=("#3a3f5c", "#15172a"), cushion="#0a0b16",
            field=("#262a66", "#0d0f2a"), detail="#33e6ff", style="neon", caps="#ff4fd8"),
    5: dict(name="emerald felt", frame=("#8a4b2a", "#4a2410"), cushion="#1d3b20",
            field=("#3fae5c", "#1f7a3a"), detail="#baf0c2", style="felt", caps="#ffd36b"),
    6: dict(name="arctic ice", frame=("#e4ecf4", "#8ea2b8"), cushion="#4b607a",
            field=("#eaf8ff", "#a9d8f2"), detail="#ffffff", style="ice", caps="#cfe9ff"),
}


def board(n):
    t = THEMES[n]
    rng = random.Random(1000 + n)
    d = Doc(BOARD, BOARD)
    fl, fd = t["frame"]
    # Frame: lit from the top left, outlined.
    d.rect(2.5, 2.5, BOARD - 5, BOARD - 5, rx=58, fill=d.lin([(0, lighten(fl, 0.15)), (0.5, fl), (1, fd)], 0, 0, 1, 1),
           stroke=darken(fd, 0.45), stroke_width=5)
    # Bevel: a bright edge up-left, a dark one down-right.
    d.rect(14, 14, BOARD - 28, BOARD - 28, rx=46, fill="none", stroke=d.lin(
        [(0, WHITE, 0.45), (0.5, WHITE, 0.05), (1, "#000000", 0.25)], 0, 0, 1, 1), stroke_width=6)
    if t["style"] == "wood" or t["style"] == "felt":
        for p in wavy_lines(rng, 20, 0, BOARD - 40, INSET, 4, 4):
            d.path(p, fill="none", stroke=darken(fd, 0.3), stroke_opacity=0.25, stroke_width=2)
        for p in wavy_lines(rng, 20, BOARD - INSET, BOARD - 40, INSET, 4, 4):
            d.path(p, fill="none", stroke=darken(fd, 0.3), stroke_opacity=0.25, stroke_width=2)
    if t["style"] == "neon":
        d.rect(30, 30, BOARD - 60, BOARD - 60, rx=36, fill="none", stroke=t["caps"], stroke_opacity=0.25, stroke_width=14)
        d.rect(30, 30, BOARD - 60, BOARD - 60, rx=36, fill="none", stroke=lighten(t["caps"], 0.5), stroke_width=3)
    # Cushion rail around the field.
    c = t["cushion"]
    d.rect(INSET - 16, INSET - 16, FIELD + 32, FIELD + 32, rx=14,
           fill=d.lin([(0, lighten(c, 0.2)), (1, darken(c, 0.2))], 0, 0, 1, 1), stroke=darken(c, 0.4), stroke_width=3)
    # Field.
    fc, fe = t["field"]
    d.rect(INSET, INSET, FIELD, FIELD, fill=d.rad([(0, fc), (0.7, mix(fc, fe, 0.6)), (1, fe)], cx=0.42, cy=0.4, r=0.75))
    x0, y0 = INSET, INSET
    if t["style"] == "wood":
        for p in wavy_lines(rng, x0, y0, FIELD, FIELD, 46, 10):
            d.path(p, fill="none", stroke=t["detail"], stroke_opacity=round(rng.uniform(0.08, 0.2), 2),
                   stroke_width=round(rng.uniform(1.5, 4), 1))
        # Plank seams.
        for k in range(1, 5):
            y = y0 + k * FIELD / 5
            d.line(x0, y, x0 + FIELD, y, stroke=darken(t["detail"], 0.3), stroke_opacity=0.22, stroke_width=2)
    elif t["style"] == "marble":
        for p in veins(rng, x0, y0, FIELD, FIELD, 10):
            d.path(p, fill="none", stroke=t["detail"], stroke_opacity=round(rng.uniform(0.06, 0.16), 2),
                   stroke_width=round(rng.uniform(3, 9), 1), stroke_linejoin="round", stroke_linecap="round")
            d.path(p, fill="none", stroke=t["detail"], stroke_opacity=0.25, stroke_width=1.2, stroke_linejoin="round")
        for p in veins(rng, x0, y0, FIELD, FIELD, 10, 8):
            d.path(p, fill="none", stroke="#c9a640", stroke_opacity=0.25, stroke_width=1.5, stroke_linejoin="round")
    elif t["style"] == "neon":
        for k in range(1, 10):
            v = x0 + k * FIELD / 10
            d.line(v, y0, v, y0 + FIELD, stroke=t["detail"], stroke_opacity=0.07, stroke_width=2)
            d.line(x0, v, x0 + FIELD, v, stroke=t["detail"], stroke_opacity=0.07, stroke_width=2)
        # Neon tubes: a soft glow made of wide faint strokes under a thin bright core.
        for w, op in ((18, 0.12), (8, 0.25), (3, 0.9)):
            d.rect(x0 + 40, y0 + 40, FIELD - 80, FIELD - 80, rx=30, fill="none", stroke=t["caps"], stroke_opacity=op,
                   stroke_width=w)
            d.rect(x0 + 70, y0 + 70, FIELD - 140, FIELD - 140, rx=20, fill="none", stroke=t["detail"],
                   stroke_opacity=op * 0.6, stroke_width=w * 0.6)
    elif t["style"] == "felt":
        for k in range(0, 26):
            for j in range(0, 26):
                if (k + j) % 2 == 0:
                    cx, cy = x0 + 24 + k * 48, y0 + 24 + j * 48
                    d.path(poly([(cx, cy - 5), (cx + 5, cy), (cx, cy + 5), (cx - 5, cy)]), fill="#000000",
                           fill_opacity=0.05)
    elif t["style"] == "ice":
        for p in veins(rng, x0, y0, FIELD, FIELD, 18, 6):
            d.path(p, fill="none", stroke=WHITE, stroke_opacity=round(rng.uniform(0.3, 0.7), 2),
                   stroke_width=round(rng.uniform(1.5, 4), 1), stroke_linecap="round")
        for _ in range(30):
            cx, cy = rng.uniform(x0 + 20, x0 + FIELD - 20), rng.uniform(y0 + 20, y0 + FIELD - 20)
            d.path(poly(star_points(cx, cy, rng.uniform(6, 12), 2, 4)), fill=WHITE, fill_opacity=0.6)
    # Decorative centre circle and corner arcs, faint, in the finish's detail colour.
    m = t["caps"] if t["style"] == "neon" else t["detail"]
    op = 0.6 if t["style"] == "neon" else 0.35
    cx = cy = BOARD / 2
    d.circle(cx, cy, 170, fill="none", stroke=m, stroke_opacity=op, stroke_width=5)
    d.circle(cx, cy, 150, fill="none", stroke=m, stroke_opacity=op * 0.7, stroke_width=2)
    d.path(poly(star_points(cx, cy, 70, 28, 8, -90)), fill=m, fill_opacity=op * 0.6)
    for sx, sy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        px = x0 + (FIELD if sx else 0)
        py = y0 + (FIELD if sy else 0)
        a0 = [0, 90, 270, 180][sx + 2 * sy] if False else None
        start = {(0, 0): 0, (1, 0): 90, (1, 1): 180, (0, 1): 270}[(sx, sy)]
        d.path(arc_path(px, py, 150, start, start + 90), fill="none", stroke=m, stroke_opacity=op, stroke_width=4)
    # Shadow cast by the cushions onto the field (light from the top left).
    d.rect(x0, y0, FIELD, 34, fill=d.lin([(0, "#000000", 0.35), (1, "#000000", 0)]))
    d.rect(x0, y0, 34, FIELD, fill=d.lin([(0, "#000000", 0.35), (1, "#000000", 0)], 0, 0, 1, 0))
    d.rect(x0, y0 + FIELD - 10, FIELD, 10, fill=d.lin([(0, WHITE, 0), (1, WHITE, 0.18)]))
    d.rect(x0 + FIELD - 10, y0, 10, FIELD, fill=d.lin([(0, WHITE, 0), (1, WHITE, 0.18)], 0, 0, 1, 0))
    # Corner caps.
    for px in (37, BOARD - 37):
        for py in (37, BOARD - 37):
            disc(d, px, py, 22, t["caps"], outline=3, gloss=0.6)
    save("BoardSprites/%d" % n, d)


def coin():
    d = Doc(80, 80)
    disc(d, 40, 40, 40, "#f0b43a", ink="#7a4b0c")
    d.circle(40, 40, 27, fill="none", stroke="#a8690f", stroke_opacity=0.7, stroke_width=3)
    d.circle(40, 40, 24.5, fill="none", stroke=WHITE, stroke_opacity=0.45, stroke_width=1.5)
    d.path(poly(star_points(40, 41, 15, 6.5)), fill=d.lin([(0, "#fff2b8"), (1, "#ffcf4a")]), stroke="#a8690f",
           stroke_width=2, stroke_linejoin="round")
    save("Sprites/Board/coin", d)


def rings():
    ring_sizes = [("ring_outer", 260, BLUE), ("ring_middle", 170, RED), ("ring_inner", 90, GOLD)]
    for name, size, col in ring_sizes:
        d = Doc(size, size)
        r = size / 2
        d.circle(r, r, r - 2, fill=shade_fill(d, col, 0.3, 0.25), stroke=darken(col, 0.55), stroke_width=4)
        d.circle(r, r, r - 9, fill="none", stroke=WHITE, stroke_width=5, stroke_opacity=0.95)
        if name != "ring_inner":
            # Faint concentric groove keeps each band readable on its own.
            d.circle(r, r, r * 0.62, fill="none", stroke=darken(col, 0.3), stroke_opacity=0.35, stroke_width=3)
        else:
            d.circle(r, r, 13, fill=WHITE, stroke=darken(col, 0.5), stroke_width=3)
        g = d.rad([(0, WHITE, 0.35), (1, WHITE, 0)])
        d.ellipse(r * 0.7, r * 0.6, r * 0.45, r * 0.28, fill=g)
        save("Sprites/Board/" + name, d)
    d = Doc(260, 260)
    d.circle(130, 130, 130, fill=d.rad([(0, WHITE, 0.95), (0.45, "#fff6c8", 0.7), (0.8, GOLD, 0.25), (1, GOLD, 0)]))
    for k in range(12):
        a = math.radians(k * 30)
        x1, y1 = 130 + 70 * math.cos(a), 130 + 70 * math.sin(a)
        x2, y2 = 130 + 125 * math.cos(a), 130 + 125 * math.sin(a)
        d.line(x1, y1, x2, y2, stroke=WHITE, stroke_opacity=0.7, stroke_width=6, stroke_linecap="round")
    save("Sprites/Board/ring_flash", d)


def hoop(passed):
    d = Doc(160, 40)
    metal = "#ffd45a" if passed else "#dfe6ee"
    post = GREEN if passed else RED
    if passed:
        d.rect(0, 4, 160, 32, rx=16, fill=d.rad([(0, "#9dff9a", 0.6), (1, "#9dff9a", 0)], r=0.5))
    # The arch seen from above: a rounded metal bar between the posts.
    d.rect(18, 13, 124, 14, rx=7, fill=d.lin([(0, lighten(metal, 0.6)), (0.5, metal), (1, darken(metal, 0.35))]),
           stroke=darken(metal, 0.6), stroke_width=3)
    d.line(26, 16.5, 134, 16.5, stroke=WHITE, stroke_opacity=0.8, stroke_width=2.5, stroke_linecap="round")
    for x in (19, 141):
        disc(d, x, 20, 17, post, ink=darken(post, 0.6))
    save("Sprites/Board/hoop_passed" if passed else "Sprites/Board/hoop", d)


def wall():
    d = Doc(100, 30)
    # Mahogany red, so a wall reads on every board finish, light or dark.
    wood = "#c25a36"
    d.rect(1.5, 1.5, 97, 27, rx=6, fill=d.lin([(0, lighten(wood, 0.35)), (0.45, wood), (1, darken(wood, 0.35))]),
           stroke=INK, stroke_width=3)
    d.line(8, 9, 92, 9, stroke=WHITE, stroke_opacity=0.35, stroke_width=2.5, stroke_linecap="round")
    d.line(10, 19, 90, 19, stroke=darken(wood, 0.4), stroke_opacity=0.35, stroke_width=1.5)
    for x in (7, 93):
        d.circle(x, 15, 2.6, fill="#6b4a2a", stroke=darken("#6b4a2a", 0.5), stroke_width=1)
    save("Sprites/Board/wall", d, {"ppu": 100, "pivot": [0.5, 0.5], "border": [12, 0, 12, 0]})


def destroyer_wall():
    d = Doc(100, 30)
    d.rect(0, 0, 100, 30, rx=8, fill=d.rad([(0, "#ff3b2f", 0.0), (0.7, "#ff3b2f", 0.15), (1, "#ff3b2f", 0.7)], r=0.6))
    d.rect(3, 4, 94, 22, rx=5, fill="#1d1d22")
    stripes = []
    for k in range(-2, 12):
        x = 3 + k * 12
        stripes.append(poly([(x, 26), (x + 6, 26), (x + 6 + 22 * 0.55, 4), (x + 22 * 0.55, 4)]))
    d.add('<g>')
    for s in stripes:
        d.path(s, fill="#f23b2f")
    d.add('</g>')
    # Trim the stripes back to the plank: frame over them.
    d.path("M0 0 H100 V30 H0 Z M8 4 Q3 4 3 9 V21 Q3 26 8 26 H92 Q97 26 97 21 V9 Q97 4 92 4 Z", fill="#000000",
           fill_opacity=0, fill_rule="evenodd")
    d.rect(3, 4, 94, 22, rx=5, fill=d.lin([(0, WHITE, 0.3), (0.45, WHITE, 0), (1, "#000000", 0.35)]),
           stroke="#ffd0c8", stroke_width=2.5)
    d.rect(1, 2, 98, 26, rx=7, fill="none", stroke="#7a0d08", stroke_width=2)
    save("Sprites/Board/destroyer_wall", d, {"ppu": 100, "pivot": [0.5, 0.5], "border": [10, 0, 10, 0]})


CRACKS = [
    ["M50 18 L44 34 L52 44 L40 60", "M52 44 L66 52 L70 66"],
    ["M20 30 L34 42 L30 56", "M70 22 L62 36 L74 46 L86 44", "M40 60 L36 78 L48 86"],
    ["M14 62 L28 66 L40 60", "M70 66 L62 82 L66 90", "M30 56 L18 50", "M62 36 L56 24"],
]


def breakable(stage):
    d = Doc(100, 100)
    stone = "#8fa4c2"
    if stage < 3:
        d.rect(2, 2, 96, 96, rx=14, fill=shade_fill(d, stone, 0.35, 0.3), stroke=darken(stone, 0.6), stroke_width=3)
        d.rect(10, 10, 80, 80, rx=9, fill="none", stroke=WHITE, stroke_opacity=0.35, stroke_width=3)
        d.path("M14 22 Q14 14 22 14 L62 14", fill="none", stroke=WHITE, stroke_opacity=0.7, stroke_width=4,
               stroke_linecap="round")
        # Bricks pattern engraved.
        for y in (36, 64):
            d.line(10, y, 90, y, stroke=darken(stone, 0.35), stroke_opacity=0.4, stroke_width=2)
        for x, y0, y1 in ((50, 10, 36), (30, 36, 64), (70, 36, 64), (50, 64, 90)):
            d.line(x, y0, x, y1, stroke=darken(stone, 0.35), stroke_opacity=0.4, stroke_width=2)
        for k in range(stage):
            for c in CRACKS[k]:
                d.path(c, fill="none", stroke="#263447", stroke_width=3.5, stroke_linejoin="round", stroke_linecap="round")
                d.path(c, fill="none", stroke=WHITE, stroke_opacity=0.4, stroke_width=1.2, transform="translate(1.5 1.5)")
    else:
        # Fully broken: chunks flying apart.
        chunks = [
            [(6, 8), (44, 4), (40, 38), (12, 44)],
            [(58, 6), (94, 12), (90, 40), (54, 34)],
            [(8, 56), (38, 52), (42, 92), (6, 90)],
            [(56, 56), (92, 60), (94, 94), (60, 90)],
            [(42, 40), (58, 42), (54, 58), (40, 54)],
        ]
        for ch in chunks:
            d.path(rounded_poly(ch, 4), fill=shade_fill(d, stone, 0.3, 0.3), stroke=darken(stone, 0.6), stroke_width=3)
        for x, y, r in ((50, 10, 3), (12, 50, 2.5), (88, 50, 3), (50, 92, 2.5)):
            d.circle(x, y, r, fill=darken(stone, 0.2))
    save("Sprites/Board/breakable" + ("_%d" % stage if stage else ""), d)


def moving_obstacle():
    d = Doc(120, 40)
    col = TEAL
    d.rect(1.5, 1.5, 117, 37, rx=18.5, fill=d.lin([(0, lighten(col, 0.45)), (0.5, col), (1, darken(col, 0.35))]),
           stroke=darken(col, 0.6), stroke_width=3)
    d.line(16, 10, 104, 10, stroke=WHITE, stroke_opacity=0.5, stroke_width=3, stroke_linecap="round")
    for sgn in (-1, 1):
        cx = 60 + sgn * 36
        d.path(poly([(cx + sgn * 10, 20), (cx - sgn * 4, 11), (cx - sgn * 4, 29)]), fill=WHITE, stroke=darken(col, 0.5),
               stroke_width=2, stroke_linejoin="round")
    d.rect(42, 16, 36, 8, rx=4, fill=WHITE, fill_opacity=0.9)
    save("Sprites/Board/moving_obstacle", d)


def rotating_obstacle():
    d = Doc(240, 35)
    col = PURPLE
    d.rect(1.5, 5.5, 237, 24, rx=12, fill=d.lin([(0, lighten(col, 0.45)), (0.5, col), (1, darken(col, 0.35))]),
           stroke=darken(col, 0.6), stroke_width=3)
    d.line(14, 11, 226, 11, stroke=WHITE, stroke_opacity=0.45, stroke_width=2.5, stroke_linecap="round")
    for x in (20, 220):
        d.circle(x, 17.5, 4, fill=darken(col, 0.4))
    disc(d, 120, 17.5, 17.5, "#d8dde6", ink="#4a5262")
    d.circle(120, 17.5, 6, fill="#4a5262")
    d.circle(118.5, 16, 2, fill=WHITE, fill_opacity=0.8)
    save("Sprites/Board/rotating_obstacle", d)


def portal(name, col):
    d = Doc(110, 110)
    c = 55
    d.circle(c, c, 55, fill=d.rad([(0, "#000000", 0.9), (0.55, darken(col, 0.6), 0.95), (0.8, col, 0.9), (1, col, 0)]))
    d.circle(c, c, 44, fill="none", stroke=lighten(col, 0.3), stroke_width=5)
    d.circle(c, c, 44, fill="none", stroke=WHITE, stroke_opacity=0.6, stroke_width=1.5)
    for k in range(5):
        a0 = k * 72
        r = 36 - k * 5
        d.path(arc_path(c, c, 34 - k * 1.5, a0, a0 + 120), fill="none", stroke=lighten(col, 0.5), stroke_opacity=0.8,
               stroke_width=4 - k * 0.4, stroke_linecap="round")
        d.path(arc_path(c, c, 22 - k * 2.5, a0 + 40, a0 + 130), fill="none", stroke=col, stroke_opacity=0.9,
               stroke_width=3, stroke_linecap="round")
    d.circle(c, c, 8, fill=lighten(col, 0.7), fill_opacity=0.9)
    save("Sprites/Board/" + name, d)


def dust():
    d = Doc(20, 20)
    d.circle(10, 10, 10, fill=d.rad([(0, "#fff6e6", 0.95), (0.5, "#f0dcc0", 0.6), (1, "#e0c8a0", 0)]))
    save("Sprites/Board/dust", d)


def aim_arrow(path, col=WHITE):
    d = Doc(300, 40)
    for k in range(8):
        x = 12 + k * 28
        op = 0.35 + 0.08 * k
        d.rect(x, 16, 16, 8, rx=4, fill=col, fill_opacity=round(op, 2), stroke=INK, stroke_opacity=round(op * 0.5, 2),
               stroke_width=1.5)
    d.path(rounded_poly([(296, 20), (252, 4), (262, 20), (252, 36)], 3), fill=col, stroke=INK, stroke_opacity=0.55,
           stroke_width=2.5)
    save(path, d, {"ppu": 100, "pivot": [0, 0.5]})


def power_bar():
    d = Doc(300, 30)
    d.rect(1.5, 1.5, 297, 27, rx=13.5, fill="#2b1a10", fill_opacity=0.55, stroke=INK, stroke_width=3)
    d.rect(5, 4.5, 290, 5, rx=2.5, fill="#000000", fill_opacity=0.3)
    d.rect(4, 4, 292, 22, rx=11, fill="none", stroke=WHITE, stroke_opacity=0.35, stroke_width=1.5)
    for k in range(1, 4):
        d.line(k * 75, 6, k * 75, 24, stroke=WHITE, stroke_opacity=0.25, stroke_width=2)
    save("Sprites/Board/power_frame", d, {"ppu": 100, "pivot": [0.5, 0.5], "border": [15, 0, 15, 0]})
    d = Doc(300, 30)
    d.rect(4, 4, 292, 22, rx=11, fill=d.lin([(0, "#5fd35a"), (0.5, "#ffd23d"), (1, "#ff4b3a")], 0, 0, 1, 0))
    d.rect(4, 4, 292, 22, rx=11, fill=d.lin([(0, WHITE, 0.45), (0.5, WHITE, 0.05), (1, "#000000", 0.15)]))
    d.line(12, 9, 288, 9, stroke=WHITE, stroke_opacity=0.5, stroke_width=2.5, stroke_linecap="round")
    save("Sprites/Board/power_fill", d, {"ppu": 100, "pivot": [0, 0.5]})


def confetti():
    cols = [RED, GOLD, GREEN, BLUE, PINK, PURPLE]
    for i, col in enumerate(cols, 1):
        if i % 3 == 1:
            d = Doc(20, 12)
            d.rect(1, 1, 18, 10, rx=2, fill=col, stroke=darken(col, 0.4), stroke_width=1.5)
            d.rect(3, 3, 14, 2.5, rx=1, fill=WHITE, fill_opacity=0.45)
        elif i % 3 == 2:
            d = Doc(20, 20)
            d.path(poly(star_points(10, 10.5, 9, 4)), fill=col, stroke=darken(col, 0.4), stroke_width=1.5,
                   stroke_linejoin="round")
        else:
            d = Doc(24, 12)
            d.path("M2 8 Q7 0 12 6 T22 4", fill="none", stroke=col, stroke_width=4, stroke_linecap="round")
        save("Sprites/Board/confetti_%d" % i, d)
    d = Doc(200, 200)
    glow(d, 100, 100, 100, "#fff1a8", 0.8)
    for k in range(16):
        a = math.radians(k * 22.5)
        l = 96 if k % 2 == 0 else 70
        d.path(poly([(100 + 12 * math.cos(a + 0.12), 100 + 12 * math.sin(a + 0.12)),
                     (100 + l * math.cos(a), 100 + l * math.sin(a)),
                     (100 + 12 * math.cos(a - 0.12), 100 + 12 * math.sin(a - 0.12))]), fill=WHITE, fill_opacity=0.6)
    d.path(rounded_poly(star_points(100, 104, 58, 26), 5), fill=d.lin([(0, "#fff3a0"), (0.5, GOLD), (1, "#f08a1c")]),
           stroke="#a35a06", stroke_width=4, stroke_linejoin="round")
    d.path(rounded_poly(star_points(92, 94, 24, 10), 3), fill=WHITE, fill_opacity=0.45)
    save("Sprites/Board/star_burst", d)


def shadow():
    d = Doc(100, 100)
    d.circle(50, 50, 50, fill=d.rad([(0, "#000000", 0.45), (0.55, "#000000", 0.3), (1, "#000000", 0)]))
    save("Sprites/Board/shadow", d)


def make():
    for n in THEMES:
        board(n)
    coin()
    rings()
    hoop(False)
    hoop(True)
    wall()
    destroyer_wall()
    for s in range(4):
        breakable(s)
    moving_obstacle()
    rotating_obstacle()
    portal("portal_orange", ORANGE)
    portal("portal_blue", BLUE)
    dust()
    aim_arrow("Sprites/Board/aim_arrow")
    power_bar()
    confetti()
    shadow()
