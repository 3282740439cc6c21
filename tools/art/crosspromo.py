"""The cross-promotion pictures the level server ships for this desktop build (one per mode of
the game, 256 x 256, drawn like the interface tiles) and the bottom panel's backing.

The tiles are written as SVG to tools/level-server/art/; tools/svg-to-png turns them into the
PNGs served from tools/level-server/static/crosspromo/images/ (run it after changing them):
  build/release/tools/svg-to-png/svg-to-png tools/level-server/art tools/level-server/static/crosspromo/images
"""
import math
import os

from common import BLUE, CREAM, GOLD, GREEN, INK, PURPLE, RED, UI_OUTLINE, WHITE, disc
from svg import Doc, darken, lighten, ring_path, save

ART_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "level-server", "art")
S = 256
LIP = 10


def tile(d, col):
    r = 46
    d.rect(5, 5 + LIP, S - 10, S - 10 - LIP, rx=r, fill=darken(col, 0.45), stroke=INK, stroke_width=UI_OUTLINE)
    d.rect(5, 5, S - 10, S - 10 - LIP, rx=r, fill=d.lin([(0, lighten(col, 0.32)), (0.6, col), (1, darken(col, 0.1))]),
           stroke=INK, stroke_width=UI_OUTLINE)
    d.rect(22, 16, S - 44, 56, rx=28, fill=WHITE, fill_opacity=0.28)


def board(d, x, y, w):
    """A small carrom board seen from above: frame, wood, corner pockets."""
    d.rect(x, y + 5, w, w, rx=16, fill="#000000", fill_opacity=0.25)
    d.rect(x, y, w, w, rx=16, fill=d.lin([(0, "#d69a5a"), (1, "#a8692f")]), stroke=INK, stroke_width=UI_OUTLINE)
    m = w * 0.11
    d.rect(x + m, y + m, w - 2 * m, w - 2 * m, rx=6, fill=d.lin([(0, "#f8e2b8"), (1, "#e4b97c")]), stroke=INK,
           stroke_width=3)
    for px, py in ((x + m + 9, y + m + 9), (x + w - m - 9, y + m + 9), (x + m + 9, y + w - m - 9),
                   (x + w - m - 9, y + w - m - 9)):
        d.circle(px, py, 8, fill="#3b2314")


def save_tile(name, d):
    os.makedirs(ART_DIR, exist_ok=True)
    with open(os.path.join(ART_DIR, name + ".svg"), "w") as fh:
        fh.write(d.text())


def trickshot():
    d = Doc(S, S)
    tile(d, BLUE)
    board(d, 40, 44, 176)
    cx, cy = 150, 104
    for r, col in ((34, BLUE), (23, RED), (12, GOLD)):
        d.circle(cx, cy, r, fill=col, stroke=INK, stroke_width=3)
    # The shot: a dotted path from the striker to the coin and on to the target.
    for i in range(6):
        t = i / 6
        d.circle(96 + (cx - 8 - 96) * t, 186 + (cy + 30 - 186) * t, 3.5, fill=WHITE, stroke=INK, stroke_width=1.5)
    disc(d, 96, 190, 17, CREAM, outline=4, ink=INK)
    disc(d, 142, 138, 11, GOLD, outline=3, ink=INK)
    save_tile("trickshot", d)


def classic():
    d = Doc(S, S)
    tile(d, GREEN)
    board(d, 40, 44, 176)
    cx, cy = 128, 132
    d.circle(cx, cy, 36, fill="none", stroke="#b07a3c", stroke_width=3)
    for k in range(6):
        a = math.radians(k * 60 + 30)
        col = "#2b2b2b" if k % 2 else "#fdf6e6"
        disc(d, cx + 24 * math.cos(a), cy + 24 * math.sin(a), 11, col, outline=3, ink=INK)
    disc(d, cx, cy, 11, RED, outline=3, ink=INK)
    disc(d, 128, 196, 14, "#8fd3ff", outline=3, ink=INK)
    save_tile("classic", d)


def editor():
    d = Doc(S, S)
    tile(d, PURPLE)
    board(d, 40, 44, 176)
    # Pieces being placed: a wall, a hoop and a portal, and a pencil over the board.
    d.rect(70, 96, 70, 16, rx=6, fill=d.lin([(0, "#c98a4b"), (1, "#8a5526")]), stroke=INK, stroke_width=3)
    d.path(ring_path(168, 110, 18, 10), fill="#ff8a2a", stroke=INK, stroke_width=3, fill_rule="evenodd")
    d.rect(76, 150, 8, 26, fill=GOLD, stroke=INK, stroke_width=3)
    d.rect(120, 150, 8, 26, fill=GOLD, stroke=INK, stroke_width=3)
    d.rect(72, 146, 60, 8, fill=GOLD, stroke=INK, stroke_width=3)
    d.group("rotate(-40 176 172)", lambda: (
        d.rect(150, 160, 70, 22, rx=4, fill=GOLD, stroke=INK, stroke_width=4),
        d.path("M150 160 L132 171 L150 182 Z", fill="#f6dcae", stroke=INK, stroke_width=4, stroke_linejoin="round"),
        d.rect(214, 160, 12, 22, rx=3, fill="#ff6fa8", stroke=INK, stroke_width=4)))
    save_tile("editor", d)


def bottom_panel():
    d = Doc(240, 80)
    d.rect(3, 3, 234, 74, rx=26, fill=d.lin([(0, "#fffaf0"), (1, "#f3dfbd")]), stroke=INK, stroke_width=UI_OUTLINE)
    save("Sprites/UI/panel_moreApps", d, {"ppu": 100, "pivot": [0.5, 0.5], "border": [30, 30, 30, 30]})


def make():
    trickshot()
    classic()
    editor()
    bottom_panel()
