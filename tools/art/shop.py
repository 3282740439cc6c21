"""Shop and guide interface art: the star counter's pill and star as two pictures (so the star
can be faded on its own), the neutral price button that the shop tints gold for owned items, the
equipped badge, the help button and the guide's page dots."""
import os

import ttf
from svg import Doc, save, darken, lighten, star_points, rounded_poly
from common import *
import ui

FONT = ui.FONT


def star_counter():
    d = Doc(260, 90)
    d.rect(3, 8, 254, 76, rx=38, fill="#2b1a10", fill_opacity=0.55, stroke=INK, stroke_width=UI_OUTLINE)
    d.rect(14, 16, 232, 22, rx=11, fill=WHITE, fill_opacity=0.12)
    save("Sprites/UI/star_pill", d)
    # Drawn at the same place as the star of star_panel when laid over the pill's left end.
    d = Doc(90, 90)
    d.path(rounded_poly(star_points(45, 49, 38, 17), 4), fill=d.lin([(0, "#fff3a0"), (0.5, GOLD), (1, "#f08a1c")]),
           stroke=INK, stroke_width=5, stroke_linejoin="round")
    save("Sprites/UI/star_icon", d)


def price_button():
    # Light grey so a tint shows its own colour: white stays cream-grey, gold tint reads as gold.
    d = Doc(360, 130)
    ui.pill(d, 3, 3, 354, 124, "#f4efe6")
    save("Sprites/UI/button_plain", d, {"ppu": 100, "pivot": [0.5, 0.5], "border": [64, 40, 64, 40]})


def badge():
    d = Doc(110, 110)
    c = 55
    d.circle(c, c + 4, 48, fill=darken(GREEN, 0.45), stroke=INK, stroke_width=UI_OUTLINE)
    d.circle(c, c, 48, fill=d.lin([(0, lighten(GREEN, 0.35)), (0.6, GREEN), (1, darken(GREEN, 0.15))]), stroke=INK,
             stroke_width=UI_OUTLINE)
    d.ellipse(c, c - 22, 30, 14, fill=WHITE, fill_opacity=0.35)
    ui.ic_tick(d, c, c + 2, 30)
    save("Sprites/UI/equipped_badge", d)


def help_button():
    d = Doc(150, 150)
    cx, cy, r = ui.round_button(d, 150, "#7f93a8")
    size = r * 1.25
    dd, w = ttf.text_path(FONT, "?", size)
    dd, _ = ttf.text_path(FONT, "?", size, cx - w / 2, cy + size * 0.36)
    ui.icon(d, dd)
    save("Sprites/UI/btn_help", d)


def page_dots():
    for name, col, r in (("page_dot", "#c9b59a", 13), ("page_dot_selected", GOLD, 17)):
        d = Doc(40, 40)
        d.circle(20, 21, r, fill=darken(col, 0.35), stroke=INK, stroke_width=4)
        d.circle(20, 19, r, fill=d.lin([(0, lighten(col, 0.35)), (1, col)]), stroke=INK, stroke_width=4)
        d.ellipse(20, 19 - r * 0.45, r * 0.55, r * 0.28, fill=WHITE, fill_opacity=0.5)
        save("Sprites/UI/" + name, d)


def make():
    star_counter()
    price_button()
    badge()
    help_button()
    page_dots()
