"""Interface art, drawn at the pixel size it shows at on the 1080 x 1920 reference canvas.

Buttons share one recipe: a darker lip below, a lit face with the 6 px outline, a gloss band on
top and a white icon outlined in the same ink."""
import math
import os
import random

import ttf
from svg import Doc, save, darken, lighten, mix, f, star_points, poly, rounded_poly, arc_path, ring_path
from common import *

FONT = ttf.Font(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Fonts", "Game-Bold.ttf"))
LIP = 8


def round_button(d, size, col):
    c = size / 2
    r = c - UI_OUTLINE / 2 - 1
    d.circle(c, c + LIP / 2, r - LIP / 2, fill=darken(col, 0.45), stroke=INK, stroke_width=UI_OUTLINE)
    fc, fr = c, c - LIP / 2
    rr = r - LIP / 2
    d.circle(fc, fr, rr, fill=d.lin([(0, lighten(col, 0.35)), (0.55, col), (1, darken(col, 0.12))]), stroke=INK,
             stroke_width=UI_OUTLINE)
    d.ellipse(fc, fr - rr * 0.45, rr * 0.72, rr * 0.4, fill=d.lin([(0, WHITE, 0.5), (1, WHITE, 0.05)]))
    return fc, fr, rr


def pill(d, x, y, w, h, col, lip=LIP):
    rx = h / 2
    d.rect(x, y + lip, w, h - lip, rx=(h - lip) / 2, fill=darken(col, 0.45), stroke=INK, stroke_width=UI_OUTLINE)
    d.rect(x, y, w, h - lip, rx=(h - lip) / 2, fill=d.lin([(0, lighten(col, 0.35)), (0.55, col), (1, darken(col, 0.12))]),
           stroke=INK, stroke_width=UI_OUTLINE)
    d.rect(x + rx * 0.5, y + 8, w - rx, (h - lip) * 0.36, rx=(h - lip) * 0.18, fill=WHITE, fill_opacity=0.3)


def icon(d, dd, line=None, width=0, fill=WHITE):
    """Icon path with an offset shade, an ink outline and a white body. `line` draws stroked icons."""
    if line:
        d.path(dd, fill="none", stroke="#000000", stroke_opacity=0.25, stroke_width=width + 12, stroke_linecap="round",
               stroke_linejoin="round", transform="translate(0 5)")
        d.path(dd, fill="none", stroke=INK, stroke_width=width + 12, stroke_linecap="round", stroke_linejoin="round")
        d.path(dd, fill="none", stroke=fill, stroke_width=width, stroke_linecap="round", stroke_linejoin="round")
    else:
        d.path(dd, fill="#000000", fill_opacity=0.25, transform="translate(0 5)", stroke="#000000", stroke_opacity=0.25,
               stroke_width=UI_OUTLINE + 4, stroke_linejoin="round")
        d.path(dd, fill=fill, stroke=INK, stroke_width=UI_OUTLINE, stroke_linejoin="round", fill_rule="evenodd")


def T(pts, cx, cy, s):
    """Icon points in a -1..1 box to canvas points."""
    return [(cx + x * s, cy + y * s) for x, y in pts]


# ---- icons (cx, cy, s = half size) ---------------------------------------------------------

def ic_back(d, cx, cy, s):
    icon(d, rounded_poly(T([(-0.9, 0), (-0.1, -0.75), (-0.1, -0.32), (0.85, -0.32), (0.85, 0.32), (-0.1, 0.32),
                            (-0.1, 0.75)], cx, cy, s), 4))


def ic_home(d, cx, cy, s):
    outer = T([(0, -0.9), (0.9, -0.05), (0.62, -0.05), (0.62, 0.85), (-0.62, 0.85), (-0.62, -0.05), (-0.9, -0.05)], cx, cy, s)
    door = T([(-0.2, 0.85), (-0.2, 0.3), (0.2, 0.3), (0.2, 0.85)], cx, cy, s)
    icon(d, rounded_poly(outer, 4) + " " + poly(door))


def ic_chevron(d, cx, cy, s, left):
    k = -1 if left else 1
    icon(d, poly(T([(-0.3 * k, -0.65), (0.35 * k, 0), (-0.3 * k, 0.65)], cx, cy, s), False), line=True, width=s * 0.36)


def ic_retry(d, cx, cy, s):
    r = s * 0.62
    dd = arc_path(cx, cy, r, -60, 230)
    icon(d, dd, line=True, width=s * 0.3)
    a = math.radians(-60)
    hx, hy = cx + r * math.cos(a), cy + r * math.sin(a)
    head = [(hx + s * 0.38, hy + s * 0.05), (hx - s * 0.24, hy - s * 0.38), (hx - s * 0.14, hy + s * 0.36)]
    icon(d, rounded_poly(head, 3))


def ic_shop(d, cx, cy, s):
    basket = T([(-0.95, -0.7), (-0.62, -0.7), (-0.45, -0.35), (0.9, -0.35), (0.65, 0.35), (-0.3, 0.35)], cx, cy, s)
    icon(d, rounded_poly(basket, 4))
    for x in (-0.2, 0.5):
        d.circle(cx + x * s, cy + 0.68 * s + 5, s * 0.17, fill="#000000", fill_opacity=0.25)
        d.circle(cx + x * s, cy + 0.68 * s, s * 0.17, fill=WHITE, stroke=INK, stroke_width=UI_OUTLINE)


def ic_gear(d, cx, cy, s):
    pts = []
    for k in range(8):
        a = k * 45
        for da, r in ((-13, 0.92), (13, 0.92), (19, 0.66), (26 + 0, 0.66)):
            pass
        for da, r in ((-11, 0.92), (11, 0.92), (17, 0.64), (28, 0.64)):
            ang = math.radians(a + da)
            pts.append((cx + r * s * math.cos(ang), cy + r * s * math.sin(ang)))
    hole = s * 0.28
    dd = rounded_poly(pts, 2) + " M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (
        f(cx - hole), f(cy), f(hole), f(hole), f(cx + hole), f(cy), f(hole), f(hole), f(cx - hole), f(cy))
    icon(d, dd)


def speaker(d, cx, cy, s):
    icon(d, rounded_poly(T([(-0.9, -0.3), (-0.45, -0.3), (0.05, -0.78), (0.05, 0.78), (-0.45, 0.3), (-0.9, 0.3)],
                           cx - s * 0.1, cy, s), 3))


def ic_sound(d, cx, cy, s, on):
    speaker(d, cx, cy, s)
    if on:
        icon(d, arc_path(cx + 0.05 * s, cy, s * 0.42, -45, 45), line=True, width=s * 0.16)
        icon(d, arc_path(cx + 0.05 * s, cy, s * 0.78, -45, 45), line=True, width=s * 0.16)
    else:
        x0 = cx + 0.35 * s
        icon(d, "M%s %s L%s %s M%s %s L%s %s" % (f(x0), f(cy - 0.3 * s), f(x0 + 0.55 * s), f(cy + 0.3 * s), f(x0),
                                                 f(cy + 0.3 * s), f(x0 + 0.55 * s), f(cy - 0.3 * s)), line=True, width=s * 0.18)


def ic_music(d, cx, cy, s, on):
    pts = T([(-0.38, 0.5), (-0.38, -0.62), (0.72, -0.85), (0.72, 0.32), (0.54, 0.32), (0.54, -0.45), (-0.2, -0.3),
             (-0.2, 0.5)], cx, cy, s)
    dd = poly(pts)
    for hx, hy in ((-0.55, 0.55), (0.55, 0.35)):
        x, y, r = cx + hx * s, cy + hy * s, s * 0.26
        dd += " M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (f(x - r), f(y), f(r), f(r * 0.8), f(x + r), f(y),
                                                                  f(r), f(r * 0.8), f(x - r), f(y))
    d.path(dd, fill="#000000", fill_opacity=0.25, transform="translate(0 5)")
    d.path(dd, fill=WHITE, stroke=INK, stroke_width=UI_OUTLINE, stroke_linejoin="round")
    # Paint the overlaps white again so the outline reads as one shape.
    d.path(dd, fill=WHITE)
    if not on:
        icon(d, "M%s %s L%s %s" % (f(cx - 0.85 * s), f(cy - 0.85 * s), f(cx + 0.85 * s), f(cy + 0.85 * s)), line=True,
             width=s * 0.16, fill="#ff6a5e")


def ic_cross(d, cx, cy, s):
    k = 0.55 * s
    icon(d, "M%s %s L%s %s M%s %s L%s %s" % (f(cx - k), f(cy - k), f(cx + k), f(cy + k), f(cx - k), f(cy + k), f(cx + k),
                                             f(cy - k)), line=True, width=s * 0.34)


def ic_tick(d, cx, cy, s):
    icon(d, poly(T([(-0.6, 0.02), (-0.15, 0.5), (0.65, -0.45)], cx, cy, s), False), line=True, width=s * 0.34)


def ic_video(d, cx, cy, s):
    body = rounded_poly(T([(-0.9, -0.5), (0.3, -0.5), (0.3, 0.5), (-0.9, 0.5)], cx, cy, s), 10)
    lens = rounded_poly(T([(0.38, -0.1), (0.9, -0.45), (0.9, 0.45), (0.38, 0.1)], cx, cy, s), 3)
    icon(d, body)
    icon(d, lens)
    d.path(rounded_poly(T([(-0.45, -0.25), (-0.05, 0), (-0.45, 0.25)], cx, cy, s), 2), fill=PURPLE)


def ic_play(d, cx, cy, s):
    icon(d, rounded_poly(T([(-0.45, -0.75), (0.8, 0), (-0.45, 0.75)], cx + s * 0.08, cy, s), s * 0.16))


BUTTONS = [
    ("btn_back", BLUE, ic_back), ("btn_home", BLUE, ic_home),
    ("btn_prev", BLUE, lambda d, x, y, s: ic_chevron(d, x, y, s, True)),
    ("btn_next", BLUE, lambda d, x, y, s: ic_chevron(d, x, y, s, False)),
    ("btn_retry", ORANGE, ic_retry), ("btn_shop", "#ffb02e", ic_shop), ("btn_settings", "#7f93a8", ic_gear),
    ("btn_sound_on", TEAL, lambda d, x, y, s: ic_sound(d, x, y, s, True)),
    ("btn_sound_off", "#8d9aa6", lambda d, x, y, s: ic_sound(d, x, y, s, False)),
    ("btn_music_on", PURPLE, lambda d, x, y, s: ic_music(d, x, y, s, True)),
    ("btn_music_off", "#8d9aa6", lambda d, x, y, s: ic_music(d, x, y, s, False)),
    ("btn_close", RED, ic_cross), ("btn_video", "#a55cf0", ic_video),
]


def buttons():
    for name, col, fn in BUTTONS:
        d = Doc(150, 150)
        cx, cy, r = round_button(d, 150, col)
        fn(d, cx, cy, r * 0.56)
        save("Sprites/UI/" + name, d)
    for name, col, fn in (("btn_ok", GREEN, ic_tick), ("btn_cancel", RED, ic_cross)):
        d = Doc(300, 130)
        pill(d, 3, 3, 294, 124, col)
        fn(d, 150, 58, 50)
        save("Sprites/UI/" + name, d)
    for name, col in (("button", GREEN), ("button_blue", BLUE), ("button_red", RED), ("button_orange", ORANGE)):
        d = Doc(360, 130)
        pill(d, 3, 3, 354, 124, col)
        save("Sprites/UI/" + name, d, {"ppu": 100, "pivot": [0.5, 0.5], "border": [64, 40, 64, 40]})
    # The play button: big, round and green, like a coin the striker can hit on the home screen.
    d = Doc(420, 420)
    c = 210
    d.circle(c, c + 10, 196, fill=darken(GREEN, 0.5), stroke=INK, stroke_width=8)
    d.circle(c, c - 4, 196, fill=d.lin([(0, "#ffe07a"), (1, "#d88a12")]), stroke=INK, stroke_width=8)
    d.circle(c, c - 4, 168, fill=d.lin([(0, lighten(GREEN, 0.4)), (0.6, GREEN), (1, darken(GREEN, 0.2))]), stroke=INK,
             stroke_width=6)
    d.circle(c, c - 4, 150, fill="none", stroke=WHITE, stroke_opacity=0.35, stroke_width=4, stroke_dasharray="18 12")
    d.ellipse(c, c - 90, 120, 62, fill=d.lin([(0, WHITE, 0.55), (1, WHITE, 0.05)]))
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        d.circle(c + 182 * math.cos(a), c - 4 + 182 * math.sin(a), 5, fill="#fff6c8", stroke="#a8690f", stroke_width=2)
    ic_play(d, c, c - 4, 100)
    save("Sprites/UI/btn_play", d)


def stars():
    for name, full in (("star_full", True), ("star_empty", False)):
        d = Doc(90, 90)
        pts = star_points(45, 49, 42, 19)
        if full:
            d.path(rounded_poly(pts, 5), fill=d.lin([(0, "#fff3a0"), (0.5, GOLD), (1, "#f08a1c")]), stroke=INK,
                   stroke_width=5, stroke_linejoin="round")
            d.path(rounded_poly(star_points(40, 42, 18, 8), 3), fill=WHITE, fill_opacity=0.5)
        else:
            d.path(rounded_poly(pts, 5), fill=d.lin([(0, "#6b5a4a"), (1, "#a2907c")]), stroke=INK, stroke_width=5,
                   stroke_linejoin="round", fill_opacity=0.85)
            d.path(rounded_poly(star_points(45, 52, 28, 12.5), 3), fill="#000000", fill_opacity=0.15)
        save("Sprites/UI/" + name, d)
    d = Doc(260, 90)
    d.rect(3, 8, 254, 76, rx=38, fill="#2b1a10", fill_opacity=0.55, stroke=INK, stroke_width=UI_OUTLINE)
    d.rect(14, 16, 232, 22, rx=11, fill=WHITE, fill_opacity=0.12)
    d.path(rounded_poly(star_points(46, 49, 38, 17), 4), fill=d.lin([(0, "#fff3a0"), (0.5, GOLD), (1, "#f08a1c")]),
           stroke=INK, stroke_width=5, stroke_linejoin="round")
    save("Sprites/UI/star_panel", d)


def lock():
    d = Doc(90, 110)
    icon(d, "M24 52 V36 A21 21 0 0 1 66 36 V52", line=True, width=10, fill="#c9d1da")
    d.rect(10, 48, 70, 56, rx=14, fill=d.lin([(0, "#ffe07a"), (1, "#d88a12")]), stroke=INK, stroke_width=UI_OUTLINE)
    d.rect(18, 54, 54, 12, rx=6, fill=WHITE, fill_opacity=0.35)
    d.path("M45 68 A8 8 0 0 1 50 82 L52 94 H38 L40 82 A8 8 0 0 1 45 68 Z", fill=INK)
    save("Sprites/UI/lock", d)


def tile(d, x, y, w, h, col, r=28):
    d.rect(x, y + LIP, w, h - LIP, rx=r, fill=darken(col, 0.4), stroke=INK, stroke_width=UI_OUTLINE)
    d.rect(x, y, w, h - LIP, rx=r, fill=d.lin([(0, lighten(col, 0.3)), (1, darken(col, 0.08))]), stroke=INK,
           stroke_width=UI_OUTLINE)
    d.rect(x + 12, y + 10, w - 24, (h - LIP) * 0.3, rx=r * 0.6, fill=WHITE, fill_opacity=0.3)


def panels():
    d = Doc(180, 180)
    tile(d, 3, 3, 174, 174, "#ffd27a")
    d.rect(22, 30, 136, 110, rx=22, fill="#000000", fill_opacity=0.06)
    save("Sprites/UI/level_button", d)
    d = Doc(180, 180)
    tile(d, 3, 3, 174, 174, "#b4a898")
    save("Sprites/UI/level_button_locked", d)
    d = Doc(240, 240)
    d.rect(3, 9, 234, 228, rx=44, fill="#000000", fill_opacity=0.22)
    d.rect(3, 3, 234, 226, rx=44, fill=d.lin([(0, "#fffaf0"), (1, "#f3dfbd")]), stroke=INK, stroke_width=UI_OUTLINE)
    d.rect(18, 18, 204, 196, rx=32, fill="none", stroke="#e2c08a", stroke_width=3)
    save("Sprites/UI/panel", d, {"ppu": 100, "pivot": [0.5, 0.5], "border": [70, 70, 70, 70]})
    d = Doc(320, 320)
    d.rect(3, 11, 314, 306, rx=50, fill="#000000", fill_opacity=0.25)
    d.rect(3, 3, 314, 304, rx=50, fill=d.lin([(0, "#fffaf0"), (1, "#f1dbb4")]), stroke=INK, stroke_width=UI_OUTLINE)
    d.path("M6 100 V53 A47 47 0 0 1 53 6 H267 A47 47 0 0 1 314 53 V100 Z", fill=d.lin([(0, "#ff9a4a"), (1, "#e8622b")]))
    d.rect(20, 16, 280, 30, rx=15, fill=WHITE, fill_opacity=0.25)
    d.line(6, 100, 314, 100, stroke=INK, stroke_width=4)
    d.rect(3, 3, 314, 304, rx=50, fill="none", stroke=INK, stroke_width=UI_OUTLINE)
    save("Sprites/UI/popup", d, {"ppu": 100, "pivot": [0.5, 0.5], "border": [80, 80, 80, 130]})
    for name, col in (("tab", "#c89a66"), ("tab_selected", "#ffb02e")):
        d = Doc(260, 100)
        d.path("M3 100 V36 A33 33 0 0 1 36 3 H224 A33 33 0 0 1 257 36 V100 Z", fill=d.lin([(0, lighten(col, 0.3)), (1, col)]),
               stroke=INK, stroke_width=UI_OUTLINE)
        d.rect(20, 12, 220, 22, rx=11, fill=WHITE, fill_opacity=0.3 if name == "tab_selected" else 0.15)
        save("Sprites/UI/" + name, d, {"ppu": 100, "pivot": [0.5, 0.5], "border": [40, 0, 40, 40]})
    d = Doc(600, 100)
    d.rect(3, 3, 594, 94, rx=26, fill="#fffdf8", stroke=INK, stroke_width=UI_OUTLINE)
    d.rect(9, 9, 582, 16, rx=8, fill="#000000", fill_opacity=0.08)
    save("Sprites/UI/input_field", d, {"ppu": 100, "pivot": [0.5, 0.5], "border": [30, 30, 30, 30]})


def controls():
    for name, col in (("toggle_bg", "#9aa3ad"), ("toggle_on", GREEN)):
        d = Doc(160, 80)
        d.rect(3, 3, 154, 74, rx=37, fill=darken(col, 0.15), stroke=INK, stroke_width=UI_OUTLINE)
        d.rect(10, 10, 140, 20, rx=10, fill="#000000", fill_opacity=0.15)
        save("Sprites/UI/" + name, d)
    d = Doc(70, 70)
    d.circle(35, 38, 30, fill="#000000", fill_opacity=0.2)
    d.circle(35, 34, 30, fill=d.lin([(0, WHITE), (1, "#dcd6cc")]), stroke=INK, stroke_width=UI_OUTLINE)
    d.ellipse(35, 22, 18, 9, fill=WHITE, fill_opacity=0.8)
    save("Sprites/UI/toggle_knob", d)
    d = Doc(70, 70)
    d.circle(35, 38, 30, fill="#000000", fill_opacity=0.2)
    d.circle(35, 34, 30, fill=d.lin([(0, "#fff3a0"), (1, "#e89a1c")]), stroke=INK, stroke_width=UI_OUTLINE)
    d.ellipse(35, 22, 18, 9, fill=WHITE, fill_opacity=0.6)
    save("Sprites/UI/slider_handle", d)
    d = Doc(60, 60)
    ic_tick(d, 30, 29, 24)
    save("Sprites/UI/tick", d)
    d = Doc(70, 70)
    d.rect(4, 4, 62, 62, rx=16, fill="#fffdf8", stroke=INK, stroke_width=UI_OUTLINE)
    d.rect(10, 10, 50, 12, rx=6, fill="#000000", fill_opacity=0.08)
    save("Sprites/UI/checkbox", d)
    for name, col in (("slider_track", "#5a4434"), ("slider_fill", GREEN)):
        d = Doc(400, 30)
        d.rect(3, 3, 394, 24, rx=12, fill=col, stroke=INK, stroke_width=UI_OUTLINE - 1)
        d.rect(9, 7, 382, 6, rx=3, fill=WHITE if name == "slider_fill" else "#000000", fill_opacity=0.3)
        save("Sprites/UI/" + name, d, {"ppu": 100, "pivot": [0.5, 0.5], "border": [16, 0, 16, 0]})
    d = Doc(120, 120)
    for k in range(10):
        a = math.radians(k * 36 - 90)
        d.circle(60 + 46 * math.cos(a), 60 + 46 * math.sin(a), 6 + k * 0.6, fill=WHITE, fill_opacity=round(0.15 + k * 0.085, 2),
                 stroke=INK, stroke_opacity=round(0.1 + k * 0.05, 2), stroke_width=2.5)
    save("Sprites/UI/loading", d)


def logo():
    w, h = 820, 300
    d = Doc(w, h)
    size = 190
    letters = ttf.glyph_paths(FONT, "Carrom", size, 0, 0, spacing=4)
    tw = letters[-1][1] + letters[-1][2]
    x0 = (w - tw) / 2
    base = 210
    letters = ttf.glyph_paths(FONT, "Carrom", size, x0, base, spacing=4)
    cols = [RED, ORANGE, GOLD, GREEN, BLUE, PURPLE]
    for dd, _, _ in letters:
        d.path(dd, fill=INK, stroke=INK, stroke_width=34, stroke_linejoin="round", transform="translate(0 12)")
    for dd, _, _ in letters:
        d.path(dd, fill=WHITE, stroke=WHITE, stroke_width=26, stroke_linejoin="round")
    for i, (dd, _, _) in enumerate(letters):
        col = cols[i % len(cols)]
        d.path(dd, fill=d.lin([(0, lighten(col, 0.35)), (0.55, col), (1, darken(col, 0.2))]), stroke=INK, stroke_width=7,
               stroke_linejoin="round")
    # The first "o" is a carrom coin: a striker ring inside the letter.
    ox = letters[4][1] + letters[4][2] / 2
    d.circle(ox, base - size * 0.27, size * 0.1, fill=WHITE, fill_opacity=0.9, stroke=INK, stroke_width=4)
    for dd, lx, lw in letters:
        d.ellipse(lx + lw * 0.42, base - size * 0.5, lw * 0.22, size * 0.06, fill=WHITE, fill_opacity=0.45,
                  transform="rotate(-12 %s %s)" % (f(lx + lw * 0.42), f(base - size * 0.5)))
    for x, y, s in ((60, 70, 20), (w - 70, 60, 16), (w - 40, 200, 11)):
        d.path(poly(star_points(x, y, s, s * 0.3, 4)), fill=WHITE, stroke=INK, stroke_width=3, stroke_linejoin="round")
    save("Sprites/UI/logo", d)
    d = Doc(120, 300)
    d.path("M60 0 H120 L60 300 H0 Z", fill=d.lin([(0, WHITE, 0), (0.5, WHITE, 0.75), (1, WHITE, 0)], 0, 0, 1, 0))
    save("Sprites/UI/logo_shine", d)


def backgrounds():
    W, H = 1080, 1920
    d = Doc(W, H)
    d.rect(0, 0, W, H, fill=d.lin([(0, "#ffcf7a"), (0.5, "#ff9f5a"), (1, "#e8604a")]))
    d.circle(W / 2, 760, 900, fill=d.rad([(0, WHITE, 0.35), (1, WHITE, 0)]))
    for k in range(16):
        a = math.radians(k * 22.5)
        d.path(poly([(W / 2, 760), (W / 2 + 1600 * math.cos(a - 0.09), 760 + 1600 * math.sin(a - 0.09)),
                     (W / 2 + 1600 * math.cos(a + 0.09), 760 + 1600 * math.sin(a + 0.09))]), fill=WHITE, fill_opacity=0.07)
    rng = random.Random(5)
    for _ in range(26):
        x, y, r = rng.uniform(0, W), rng.uniform(0, H), rng.uniform(18, 60)
        d.circle(x, y, r, fill="none", stroke=WHITE, stroke_opacity=round(rng.uniform(0.08, 0.2), 2), stroke_width=round(r * 0.18, 1))
        d.circle(x, y, r * 0.45, fill=WHITE, fill_opacity=round(rng.uniform(0.04, 0.1), 2))
    d.rect(0, H - 500, W, 500, fill=d.lin([(0, "#7a3a1a", 0), (1, "#7a3a1a", 0.35)]))
    save("Sprites/UI/background_home", d)
    d = Doc(W, H)
    d.rect(0, 0, W, H, fill=d.lin([(0, "#5a3a26"), (1, "#2e1c12")]))
    for k in range(9):
        x = k * 135
        d.rect(x, 0, 135, H, fill=lighten("#5a3a26", 0.06 if k % 2 else 0), fill_opacity=0.35)
        d.line(x, 0, x, H, stroke="#1e120a", stroke_opacity=0.5, stroke_width=3)
    for p in wavy_lines(rng, 0, 0, W, H, 50, 12, horizontal=False):
        d.path(p, fill="none", stroke="#2a180e", stroke_opacity=0.18, stroke_width=2)
    d.rect(0, 0, W, H, fill=d.rad([(0, "#000000", 0), (0.7, "#000000", 0.1), (1, "#000000", 0.5)], r=0.75))
    save("Sprites/UI/background_game", d)


def make():
    buttons()
    stars()
    lock()
    panels()
    controls()
    logo()
    backgrounds()
