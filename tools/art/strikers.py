"""The ten strikers sold in the shop: 1 is the free one, each later one fancier (1.0 unit = 100 px)."""
import math

from svg import Doc, save, darken, lighten, mix, f, star_points, poly, rounded_poly, arc_path, ring_path
from common import *

R = 50


def base(d, col, ink=None, gloss=0.5):
    disc(d, R, R, R, col, ink=ink or darken(col, 0.62), gloss=0)


def gloss(d, strength=0.55):
    g = d.rad([(0, WHITE, strength), (1, WHITE, 0)])
    d.ellipse(36, 30, 24, 14, fill=g, transform="rotate(-30 36 30)")
    d.path(arc_path(R, R, 42, 200, 250), fill="none", stroke=WHITE, stroke_opacity=0.6, stroke_width=3.5,
           stroke_linecap="round")


def s1(d):  # plain ivory, the free one
    base(d, "#f3ead8", ink="#7a6a55")
    d.circle(R, R, 34, fill="none", stroke="#c9b99c", stroke_width=3)
    d.circle(R, R, 10, fill="#e2d4ba", stroke="#b5a283", stroke_width=2)


def s2(d):  # sky blue with a ring
    base(d, "#4fa8ff")
    d.circle(R, R, 33, fill="none", stroke=WHITE, stroke_opacity=0.9, stroke_width=5)
    d.circle(R, R, 12, fill=WHITE, fill_opacity=0.9)


def s3(d):  # mint with a star
    base(d, "#46d19a")
    d.circle(R, R, 35, fill=lighten("#46d19a", 0.25), stroke=darken("#46d19a", 0.3), stroke_width=2)
    d.path(rounded_poly(star_points(R, R + 2, 24, 10.5), 2.5), fill=WHITE, stroke=darken("#46d19a", 0.45),
           stroke_width=2.5, stroke_linejoin="round")


def s4(d):  # orange sunburst
    col = ORANGE
    base(d, col)
    for k in range(12):
        a = k * 30
        pts = [(R + 12 * math.cos(math.radians(a - 8)), R + 12 * math.sin(math.radians(a - 8))),
               (R + 40 * math.cos(math.radians(a)), R + 40 * math.sin(math.radians(a))),
               (R + 12 * math.cos(math.radians(a + 8)), R + 12 * math.sin(math.radians(a + 8)))]
        d.path(poly(pts), fill="#ffd23d", fill_opacity=0.9)
    d.circle(R, R, 14, fill="#fff3b0", stroke=darken(col, 0.4), stroke_width=2.5)


def s5(d):  # purple target rings
    col = PURPLE
    base(d, col)
    for r, c in ((36, "#c7b2ff"), (27, col), (18, "#c7b2ff"), (9, WHITE)):
        d.circle(R, R, r, fill=c, stroke=darken(col, 0.45), stroke_width=2)


def s6(d):  # ruby gem
    col = "#e0304a"
    base(d, "#ff5a6e", ink="#6a0f1c")
    pts = [(R + 30 * math.cos(math.radians(a)), R + 30 * math.sin(math.radians(a))) for a in range(-90, 270, 45)]
    d.path(poly(pts), fill=col, stroke="#7a0f1f", stroke_width=2.5, stroke_linejoin="round")
    inner = [(R + 16 * math.cos(math.radians(a)), R + 16 * math.sin(math.radians(a))) for a in range(-90, 270, 45)]
    d.path(poly(inner), fill="#ff8a98", stroke="#b51f33", stroke_width=1.5)
    for (ox, oy), (ix, iy) in zip(pts, inner):
        d.line(ox, oy, ix, iy, stroke="#b51f33", stroke_width=1.5)
    d.path(poly([inner[7], inner[0], inner[1], (R, R)]), fill=WHITE, fill_opacity=0.55)


def s7(d):  # teal waves
    col = TEAL
    base(d, col)
    d.circle(R, R, 36, fill=darken(col, 0.2))
    for k, y in enumerate((34, 46, 58, 70)):
        d.path("M%s %s q8 -7 16 0 t16 0 t16 0 t16 0" % (f(R - 32), f(y)), fill="none",
               stroke=WHITE if k % 2 == 0 else "#9ff3e8", stroke_width=4, stroke_linecap="round")
    d.circle(R, R, 36, fill="none", stroke=lighten(col, 0.4), stroke_width=3)


def s8(d):  # gold with a crown
    col = "#f2b531"
    base(d, col, ink="#7a4b0c")
    d.circle(R, R, 36, fill="none", stroke="#fff0b0", stroke_width=3)
    d.circle(R, R, 31, fill="none", stroke="#a8690f", stroke_width=1.5)
    crown = [(30, 62), (28, 38), (40, 48), (50, 32), (60, 48), (72, 38), (70, 62)]
    d.path(rounded_poly(crown, 2), fill="#fff3c4", stroke="#8a5a0c", stroke_width=2.5, stroke_linejoin="round")
    for x, y in ((28, 36), (50, 30), (72, 36)):
        d.circle(x, y, 3.5, fill=RED, stroke="#8a5a0c", stroke_width=1.5)
    d.rect(30, 60, 40, 6, rx=2, fill="#ffd86b", stroke="#8a5a0c", stroke_width=2)


def s9(d):  # galaxy
    base(d, "#2b2a6e", ink="#0e0c2a")
    d.circle(R, R, 40, fill=d.rad([(0, "#ff7ad9", 0.7), (0.5, "#6a4cff", 0.45), (1, "#1a1850", 0)], cx=0.6, cy=0.6, r=0.6))
    import random
    rng = random.Random(9)
    for _ in range(22):
        a, r = rng.uniform(0, math.tau), rng.uniform(6, 40)
        d.circle(R + r * math.cos(a), R + r * math.sin(a), round(rng.uniform(0.8, 2.2), 1), fill=WHITE,
                 fill_opacity=round(rng.uniform(0.5, 1), 2))
    d.path(rounded_poly(star_points(R, R, 14, 5, 4, -90), 1), fill=WHITE)
    d.path(arc_path(R, R, 28, 150, 330), fill="none", stroke="#b8a8ff", stroke_opacity=0.7, stroke_width=2.5,
           stroke_linecap="round")


def s10(d):  # rainbow diamond, the top one
    base(d, "#ffffff", ink="#4a3a8a")
    cols = [RED, ORANGE, GOLD, GREEN, BLUE, PURPLE]
    for k, c in enumerate(cols):
        a0 = -90 + k * 60
        pts = [(R, R)] + [(R + 44 * math.cos(math.radians(a)), R + 44 * math.sin(math.radians(a)))
                          for a in (a0, a0 + 20, a0 + 40, a0 + 60)]
        d.path(poly(pts), fill=c, fill_opacity=0.85)
    d.circle(R, R, 44, fill="none", stroke=WHITE, stroke_width=3)
    gem = [(R, 26), (R + 20, 42), (R, 76), (R - 20, 42)]
    d.path(poly(gem), fill="#eaf6ff", stroke="#4a3a8a", stroke_width=2.5, stroke_linejoin="round")
    d.path(poly([(R - 20, 42), (R + 20, 42)], False), stroke="#4a3a8a", stroke_width=2)
    d.path(poly([(R - 8, 42), (R, 26), (R + 8, 42), (R, 76)], False), fill="none", stroke="#7b8fd0", stroke_width=1.5)
    d.path(poly([(R, 26), (R - 20, 42), (R - 8, 42)]), fill=WHITE)
    for x, y, s in ((24, 26, 6), (78, 30, 4.5), (74, 72, 5)):
        d.path(poly(star_points(x, y, s, s * 0.3, 4)), fill=WHITE)


def make():
    for i, fn in enumerate((s1, s2, s3, s4, s5, s6, s7, s8, s9, s10), 1):
        d = Doc(100, 100)
        fn(d)
        gloss(d, 0.55 if i > 1 else 0.45)
        save("StrikerSprites/%d" % i, d)
