"""Shared palette and shading recipes, so every picture has the same light, outline and colours."""
import math
import random

from svg import Doc, darken, lighten, mix, f, ring_path, star_points, poly

# Palette (also written in assets/README.md).
INK = "#3b2314"        # outlines: a warm dark brown, never pure black
CREAM = "#fff4de"
WHITE = "#ffffff"
RED = "#e8483b"
GOLD = "#ffc23d"
GREEN = "#4cc25a"
BLUE = "#3a8dff"
TEAL = "#27b5a6"
ORANGE = "#ff8a2a"
PURPLE = "#8b5cf6"
PINK = "#ff6fa8"
GREY = "#9aa3ad"

WORLD_OUTLINE = 3      # px at 100 px per unit
UI_OUTLINE = 6         # px on the 1080 x 1920 canvas


def shade_fill(d, base, light=0.38, dark=0.28):
    """Radial fill lit from the top left."""
    return d.rad([(0, lighten(base, light)), (0.55, base), (1, darken(base, dark))],
                 cx=0.38, cy=0.34, r=0.75, fx=0.3, fy=0.26)


def disc(d, cx, cy, r, base, outline=WORLD_OUTLINE, ink=None, gloss=0.45):
    """A lit, outlined disc with a soft gloss spot up-left."""
    ink = ink or darken(base, 0.6)
    d.circle(cx, cy, r - outline / 2, fill=shade_fill(d, base), stroke=ink, stroke_width=outline)
    if gloss:
        g = d.rad([(0, WHITE, gloss), (1, WHITE, 0)])
        d.ellipse(cx - r * 0.3, cy - r * 0.34, r * 0.45, r * 0.3, fill=g)


def soft_shadow(d, cx, cy, rx, ry, opacity=0.35):
    g = d.rad([(0, "#000000", opacity), (0.6, "#000000", opacity * 0.6), (1, "#000000", 0)])
    d.ellipse(cx, cy, rx, ry, fill=g)


def glow(d, cx, cy, r, colour, opacity=0.8):
    g = d.rad([(0, colour, opacity), (0.45, colour, opacity * 0.5), (1, colour, 0)])
    d.circle(cx, cy, r, fill=g)


def wavy_lines(rng, x0, y0, w, h, count, amp, horizontal=True):
    """Gently wavy lines across a box (wood grain); returns path data strings."""
    out = []
    for i in range(count):
        t = (i + rng.uniform(0.1, 0.9)) / count
        pts = []
        n = 6
        for k in range(n + 1):
            u = k / n
            off = amp * math.sin(u * math.pi * rng.uniform(1.2, 2.4) + rng.uniform(0, 6.28)) + rng.uniform(-amp, amp) * 0.4
            if horizontal:
                pts.append((x0 + u * w, y0 + t * h + off))
            else:
                pts.append((x0 + t * w + off, y0 + u * h))
        dd = "M%s %s" % (f(pts[0][0]), f(pts[0][1]))
        for k in range(1, len(pts)):
            px, py = pts[k - 1]
            x, y = pts[k]
            mx, my = (px + x) / 2, (py + y) / 2
            dd += " Q%s %s %s %s" % (f(px), f(py), f(mx), f(my))
        dd += " L%s %s" % (f(pts[-1][0]), f(pts[-1][1]))
        out.append(dd)
    return out


def veins(rng, x0, y0, w, h, count, steps=14):
    out = []
    for _ in range(count):
        x, y = rng.uniform(x0, x0 + w), rng.uniform(y0, y0 + h)
        a = rng.uniform(0, math.tau)
        dd = "M%s %s" % (f(x), f(y))
        for _ in range(steps):
            a += rng.uniform(-0.7, 0.7)
            l = rng.uniform(20, 70)
            x = min(max(x + math.cos(a) * l, x0), x0 + w)
            y = min(max(y + math.sin(a) * l, y0), y0 + h)
            dd += " L%s %s" % (f(x), f(y))
        out.append(dd)
    return out


def icon_shadow_copy(d, draw, dx=0, dy=5, colour="#000000", opacity=0.25):
    """Draws an icon twice: a dark copy offset down, then the icon, for a pressed-in look."""
    draw(dx, dy, colour, opacity)
    draw(0, 0, None, 1)
