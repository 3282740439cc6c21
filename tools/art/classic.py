"""Classic match art: a real carrom board seen from above (74 cm playing surface drawn 13.0 units
wide inside a 0.5-unit frame, 1400 px in all), its coins, striker and the match signs."""
import math
import os

import ttf
from svg import Doc, save, darken, lighten, mix, f, star_points, poly, rounded_poly, arc_path, ring_path
from common import *

FONT = ttf.Font(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Fonts", "Game-Bold.ttf"))

SIZE = 1400
FRAME = 50
SURF = SIZE - 2 * FRAME      # 1300 px = 74 cm
CM = SURF / 74.0             # px per cm on the playing surface
POCKET_R = 42                # 0.84 unit pockets
C = SIZE / 2
LINE = "#2a1a10"
REDM = "#d23a2c"


def board():
    d = Doc(SIZE, SIZE)
    fr = "#7a4424"
    d.rect(2.5, 2.5, SIZE - 5, SIZE - 5, rx=40, fill=d.lin([(0, lighten(fr, 0.2)), (0.5, fr), (1, darken(fr, 0.35))], 0, 0, 1, 1),
           stroke=darken(fr, 0.6), stroke_width=5)
    d.rect(12, 12, SIZE - 24, SIZE - 24, rx=32, fill="none",
           stroke=d.lin([(0, WHITE, 0.4), (0.5, WHITE, 0.05), (1, "#000000", 0.3)], 0, 0, 1, 1), stroke_width=5)
    import random
    rng = random.Random(77)
    for band in ((0, 0, SIZE, FRAME, True), (0, SIZE - FRAME, SIZE, FRAME, True),
                 (0, 0, FRAME, SIZE, False), (SIZE - FRAME, 0, FRAME, SIZE, False)):
        for p in wavy_lines(rng, band[0] + 6, band[1] + 6, band[2] - 12, band[3] - 12, 3, 3, band[4]):
            d.path(p, fill="none", stroke=darken(fr, 0.5), stroke_opacity=0.3, stroke_width=1.5)
    S0 = FRAME
    d.rect(S0 - 4, S0 - 4, SURF + 8, SURF + 8, fill=darken(fr, 0.55))
    d.rect(S0, S0, SURF, SURF, fill=d.rad([(0, "#f8e2b4"), (0.7, "#efcf94"), (1, "#e0b777")], cx=0.45, cy=0.42, r=0.75))
    for p in wavy_lines(rng, S0, S0, SURF, SURF, 40, 9):
        d.path(p, fill="none", stroke="#b98546", stroke_opacity=round(rng.uniform(0.06, 0.16), 2),
               stroke_width=round(rng.uniform(1.5, 3.5), 1))
    # Baselines: two lines 3.18 cm apart, the outer 10.15 cm from the frame, ending in red circles.
    gap = 3.18 * CM
    outer = 10.15 * CM
    half = (47 / 2 - 1.59) * CM
    cr = gap / 2
    for side in range(4):
        def tr(x, y):
            # x along the baseline from the centre, y inward from the frame edge.
            if side == 0:
                return C + x, S0 + y
            if side == 1:
                return SIZE - S0 - y, C + x
            if side == 2:
                return C - x, SIZE - S0 - y
            return S0 + y, C - x
        for y in (outer, outer + gap):
            a, b = tr(-half, y), tr(half, y)
            d.line(a[0], a[1], b[0], b[1], stroke=LINE, stroke_width=3.5)
        for x in (-half, half):
            p = tr(x, outer + gap / 2)
            d.circle(p[0], p[1], cr, fill=REDM, stroke=LINE, stroke_width=3)
            d.circle(p[0], p[1], cr * 0.55, fill="none", stroke=WHITE, stroke_opacity=0.5, stroke_width=1.5)
    # Arrows along the diagonals, from near each pocket towards the centre, with the arc at their end.
    for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        px, py = C + sx * (SURF / 2 - POCKET_R), C + sy * (SURF / 2 - POCKET_R)
        ux, uy = -sx / math.sqrt(2), -sy / math.sqrt(2)
        start = POCKET_R + 5 * CM
        end = start + 26.7 * CM
        ax, ay = px + ux * start, py + uy * start
        bx, by = px + ux * end, py + uy * end
        d.line(ax, ay, bx, by, stroke=LINE, stroke_width=3.5)
        # Arrow head pointing at the pocket.
        nx, ny = -uy, ux
        h = 16
        d.path(poly([(ax, ay), (ax + ux * 2.2 * h + nx * h, ay + uy * 2.2 * h + ny * h),
                     (ax + ux * 1.5 * h, ay + uy * 1.5 * h),
                     (ax + ux * 2.2 * h - nx * h, ay + uy * 2.2 * h - ny * h)]), fill=LINE, stroke=LINE,
               stroke_width=2, stroke_linejoin="round")
        # The arc (6.35 cm across) around the far end, opening towards the centre.
        ar = 6.35 * CM / 2
        ang = math.degrees(math.atan2(uy, ux))
        cx, cy = bx - ux * ar, by - uy * ar
        d.path(arc_path(cx, cy, ar, ang + 45, ang + 315), fill="none", stroke=LINE, stroke_width=3)
    # Centre circles.
    d.circle(C, C, 8.5 * CM, fill="none", stroke=LINE, stroke_width=3.5)
    d.circle(C, C, 8.5 * CM - 7, fill="none", stroke=LINE, stroke_opacity=0.5, stroke_width=1.5)
    d.path(poly(star_points(C, C, 7.2 * CM, 2.2 * CM, 8, -90)), fill=REDM, fill_opacity=0.18, stroke=REDM,
           stroke_opacity=0.5, stroke_width=2, stroke_linejoin="round")
    d.circle(C, C, 1.59 * CM, fill=REDM, stroke=LINE, stroke_width=3)
    # Cushion shadow on the surface, light from the top left.
    d.rect(S0, S0, SURF, 26, fill=d.lin([(0, "#000000", 0.32), (1, "#000000", 0)]))
    d.rect(S0, S0, 26, SURF, fill=d.lin([(0, "#000000", 0.32), (1, "#000000", 0)], 0, 0, 1, 0))
    # Pockets: dark holes with a net.
    for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        px, py = C + sx * (SURF / 2 - POCKET_R), C + sy * (SURF / 2 - POCKET_R)
        d.circle(px, py, POCKET_R + 5, fill=darken(fr, 0.5), fill_opacity=0.6)
        d.circle(px, py, POCKET_R, fill=d.rad([(0, "#3a2a22"), (0.7, "#120b07"), (1, "#000000")], cx=0.55, cy=0.58, r=0.6),
                 stroke="#0d0704", stroke_width=3)
        for k in range(-2, 3):
            o = k * 14
            d.line(px + o - 26, py - 26 - o * 0, px + o + 26, py + 26, stroke="#6b5a48", stroke_opacity=0.35,
                   stroke_width=1.5) if False else None
        d.path(ring_path(px, py, POCKET_R - 6, POCKET_R - 10), fill="#5a4636", fill_opacity=0.35, fill_rule="evenodd")
        d.path(arc_path(px, py, POCKET_R - 2, 200, 290), fill="none", stroke=WHITE, stroke_opacity=0.25, stroke_width=3)
    save("Sprites/Classic/board", d)


def carrom_coin(name, col, ink, groove, size=59):
    d = Doc(size, size)
    r = size / 2
    disc(d, r, r, r, col, ink=ink, gloss=0)
    d.circle(r, r, r * 0.68, fill="none", stroke=groove, stroke_opacity=0.8, stroke_width=2.5)
    d.circle(r, r, r * 0.38, fill="none", stroke=groove, stroke_opacity=0.6, stroke_width=2)
    g = d.rad([(0, WHITE, 0.55), (1, WHITE, 0)])
    d.ellipse(r * 0.68, r * 0.6, r * 0.42, r * 0.26, fill=g, transform="rotate(-30 %s %s)" % (f(r * 0.68), f(r * 0.6)))
    save("Sprites/Classic/" + name, d)
    return d


def queen():
    d = Doc(59, 59)
    r = 29.5
    disc(d, r, r, r, "#e0263e", ink="#6a0a16", gloss=0)
    d.circle(r, r, 20, fill="none", stroke=GOLD, stroke_width=2.5)
    crown = [(17, 37), (16, 23), (23, 29), (29.5, 19), (36, 29), (43, 23), (42, 37)]
    d.path(rounded_poly(crown, 1.5), fill=GOLD, stroke="#8a4a0c", stroke_width=1.8, stroke_linejoin="round")
    g = d.rad([(0, WHITE, 0.55), (1, WHITE, 0)])
    d.ellipse(20, 17, 12, 7, fill=g, transform="rotate(-30 20 17)")
    save("Sprites/Classic/queen", d)


def striker():
    # Near-white so a colour tint (normal, red when the spot is blocked) reads clearly.
    d = Doc(78, 78)
    r = 39
    d.circle(r, r, r - 1.5, fill=d.rad([(0, WHITE), (0.6, "#f4f4f4"), (1, "#d6d6d6")], cx=0.38, cy=0.34, r=0.75, fx=0.3, fy=0.26),
             stroke="#6e6e6e", stroke_width=3)
    d.circle(r, r, 27, fill="none", stroke="#bdbdbd", stroke_width=3)
    d.circle(r, r, 21, fill="none", stroke="#d0d0d0", stroke_width=1.5)
    d.path(poly(star_points(r, r + 1, 12, 5)), fill="#e2e2e2", stroke="#a8a8a8", stroke_width=1.5, stroke_linejoin="round")
    g = d.rad([(0, WHITE, 0.9), (1, WHITE, 0)])
    d.ellipse(27, 22, 15, 9, fill=g, transform="rotate(-30 27 22)")
    save("Sprites/Classic/striker", d)


def aim_circle():
    d = Doc(200, 200)
    d.circle(100, 100, 96, fill=WHITE, fill_opacity=0.12)
    d.circle(100, 100, 96, fill="none", stroke=INK, stroke_opacity=0.35, stroke_width=6)
    d.circle(100, 100, 96, fill="none", stroke=WHITE, stroke_width=3.5, stroke_dasharray="14 9")
    d.circle(100, 100, 60, fill="none", stroke=WHITE, stroke_opacity=0.45, stroke_width=2)
    save("Sprites/Classic/aim_circle", d)


def dot():
    d = Doc(12, 12)
    d.circle(6, 6, 5, fill=WHITE, stroke=INK, stroke_opacity=0.6, stroke_width=1.5)
    save("Sprites/Classic/dot", d)


def word_sign(path, word, w, h, col, size):
    d = Doc(w, h)
    d.rect(6, 12, w - 12, h - 12, rx=h * 0.28, fill="#000000", fill_opacity=0.25)
    d.rect(4, 4, w - 8, h - 14, rx=h * 0.28, fill=d.lin([(0, lighten(col, 0.3)), (0.5, col), (1, darken(col, 0.25))]),
           stroke=darken(col, 0.6), stroke_width=UI_OUTLINE)
    d.rect(16, 14, w - 32, (h - 14) * 0.36, rx=h * 0.16, fill=WHITE, fill_opacity=0.22)
    dd, tw = ttf.text_path(FONT, word, size, 0, 0, spacing=6)
    x = (w - tw) / 2
    base = (h - 10) / 2 + size * 0.36
    dd, _ = ttf.text_path(FONT, word, size, x, base + 5, spacing=6)
    d.path(dd, fill=darken(col, 0.65), fill_opacity=0.7)
    dd, _ = ttf.text_path(FONT, word, size, x, base, spacing=6)
    d.path(dd, fill=WHITE, stroke=darken(col, 0.6), stroke_width=4, stroke_linejoin="round")
    save(path, d)


def queen_covered():
    d = Doc(80, 80)
    glow(d, 40, 40, 40, GOLD, 0.6)
    disc(d, 40, 42, 26, "#e0263e", ink="#6a0a16")
    crown = [(24, 50), (22, 30), (32, 38), (40, 24), (48, 38), (58, 30), (56, 50)]
    d.path(rounded_poly(crown, 2), fill=GOLD, stroke="#8a4a0c", stroke_width=2.2, stroke_linejoin="round")
    # A tick badge: the queen is covered.
    disc(d, 62, 62, 15, GREEN, outline=2.5, gloss=0)
    d.path("M55 62 L60 67 L69 57", fill="none", stroke=WHITE, stroke_width=4, stroke_linecap="round",
           stroke_linejoin="round")
    save("Sprites/Classic/queen_covered", d)
    d = Doc(80, 80)
    d.circle(40, 42, 25, fill="#000000", fill_opacity=0.18, stroke=WHITE, stroke_opacity=0.55, stroke_width=3,
             stroke_dasharray="8 6")
    d.path(rounded_poly(crown, 2), fill=WHITE, fill_opacity=0.35)
    save("Sprites/Classic/queen_slot", d)


def victory_popup():
    w, h = 760, 560
    d = Doc(w, h)
    d.rect(10, 40, w - 20, h - 50, rx=48, fill="#000000", fill_opacity=0.25)
    d.rect(6, 28, w - 12, h - 52, rx=46, fill=d.lin([(0, "#fffaf0"), (1, "#f3dfbd")]), stroke=INK, stroke_width=UI_OUTLINE)
    d.rect(24, 46, w - 48, h - 88, rx=34, fill="none", stroke="#e5c48e", stroke_width=4)
    # Ribbon banner across the top.
    rb = "#e8483b"
    d.path(poly([(60, 40), (150, 40), (130, 75), (150, 110), (40, 110), (60, 75)]), fill=darken(rb, 0.25), stroke=INK,
           stroke_width=5, stroke_linejoin="round")
    d.path(poly([(w - 60, 40), (w - 150, 40), (w - 130, 75), (w - 150, 110), (w - 40, 110), (w - 60, 75)]),
           fill=darken(rb, 0.25), stroke=INK, stroke_width=5, stroke_linejoin="round")
    d.path("M110 20 Q380 -4 650 20 L650 96 Q380 72 110 96 Z", fill=d.lin([(0, lighten(rb, 0.25)), (1, darken(rb, 0.1))]),
           stroke=INK, stroke_width=5, stroke_linejoin="round")
    d.path("M130 34 Q380 12 630 34", fill="none", stroke=WHITE, stroke_opacity=0.4, stroke_width=5, stroke_linecap="round")
    # Trophy.
    cx, ty = w / 2, 170
    glow(d, cx, ty + 110, 170, "#ffe27a", 0.55)
    for k in range(12):
        a = math.radians(k * 30 + 15)
        d.path(poly([(cx + 40 * math.cos(a - 0.1), ty + 110 + 40 * math.sin(a - 0.1)),
                     (cx + 170 * math.cos(a), ty + 110 + 170 * math.sin(a)),
                     (cx + 40 * math.cos(a + 0.1), ty + 110 + 40 * math.sin(a + 0.1))]), fill="#ffe9a0", fill_opacity=0.45)
    gold = d.lin([(0, "#fff3a0"), (0.45, GOLD), (1, "#d9841a")], 0, 0, 1, 0)
    d.path("M%s %s q-70 0 -70 55 q0 50 70 60" % (f(cx - 70), f(ty + 20)), fill="none", stroke="#c77a12", stroke_width=14,
           stroke_linecap="round")
    d.path("M%s %s q70 0 70 55 q0 50 -70 60" % (f(cx + 70), f(ty + 20)), fill="none", stroke="#c77a12", stroke_width=14,
           stroke_linecap="round")
    d.path("M%s %s H%s Q%s %s %s %s Q%s %s %s %s Z" % (f(cx - 85), f(ty), f(cx + 85), f(cx + 85), f(ty + 150), f(cx), f(ty + 160),
                                                   f(cx - 85), f(ty + 150), f(cx - 85), f(ty)),
           fill=gold, stroke=INK, stroke_width=5, stroke_linejoin="round")
    d.rect(cx - 14, ty + 155, 28, 50, fill=gold, stroke=INK, stroke_width=5)
    d.rect(cx - 70, ty + 200, 140, 36, rx=8, fill="#8a4a24", stroke=INK, stroke_width=5)
    d.rect(cx - 40, ty + 208, 80, 18, rx=4, fill=GOLD, stroke="#6a3a14", stroke_width=2)
    d.path(rounded_poly(star_points(cx, ty + 70, 40, 17), 4), fill=WHITE, fill_opacity=0.9, stroke="#c77a12", stroke_width=3)
    d.path("M%s %s Q%s %s %s %s" % (f(cx - 62), f(ty + 14), f(cx - 66), f(ty + 90), f(cx - 36), f(ty + 130)), fill="none",
           stroke=WHITE, stroke_opacity=0.6, stroke_width=8, stroke_linecap="round")
    save("Sprites/Classic/victory_popup", d)


def make():
    board()
    carrom_coin("coin_white", "#f6ecd6", "#7a6a55", "#b9a582")
    carrom_coin("coin_black", "#3a302c", "#0d0a08", "#8a7a70")
    queen()
    striker()
    aim_circle()
    aim_arrow_classic()
    dot()
    word_sign("Sprites/Classic/foul", "FOUL", 420, 170, RED, 100)
    queen_covered()
    victory_popup()


def aim_arrow_classic():
    import board as b
    b.aim_arrow("Sprites/Classic/aim_arrow")
