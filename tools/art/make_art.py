#!/usr/bin/env python3
"""Writes every picture under assets/ (SVG, with .meta.json sidecars where a pivot or 9-slice
border is needed). Run from anywhere: python3 tools/art/make_art.py. Output is committed."""
import os
import sys
sys.dont_write_bytecode = True

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import board  # noqa: E402
import svg  # noqa: E402

MODULES = [board]
for extra in ("strikers", "classic", "ui", "shop", "crosspromo"):
    try:
        MODULES.append(__import__(extra))
    except ImportError:
        pass

if __name__ == "__main__":
    for m in MODULES:
        m.make()
    print("wrote %d pictures" % len(svg.written))
