#!/usr/bin/env python3
"""Writes the fifty trick-shot levels to assets/JSONText/carrom_json.json.

Positions below are world positions on the board (the field inside the cushions is about
+-6.25 units, the board centred at the origin). The table stores the editor's y, which the
loader raises by 1, so every y is written one lower than it is drawn.

Rough sizes at scale 1 (for keeping things apart): striker radius 0.5, coin 0.4, target
outer ring 1.3; wall and destroyer wall 1 x 0.3 (scaled along x); hoop 1.6 x 0.4; breakable
block 1 x 1; moving obstacle 1.2 x 0.4, sweeping x (or y when "rot" is 180) over +-4.55;
rotating bar 2.4 x 0.35 about its centre; portal 1.1 across.

Run: python3 tools/level-solver/levels.py
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "JSONText", "carrom_json.json")


def o(name, x, y, sx=1, sy=1, rot=0):
    return (name, x, y, sx, sy, rot)


def S(x, y):
    return o("Striker", x, y)


def C(x, y):
    return o("Coin", x, y)


def T(x, y, s=1):
    return o("Target", x, y, s, s)


def W(x, y, length=1, rot=0):
    return o("Wall", x, y, length, 1, rot)


def D(x, y, length=1, rot=0):
    return o("DestroyerWall", x, y, length, 1, rot)


def H(x, y, rot=0):
    return o("Hoop", x, y, 1, 1, rot)


def B(x, y, rot=0):
    return o("BreakableObstacle", x, y, 1, 1, rot)


def M(x, y, vertical=False):
    return o("MovingObstacle", x, y, 1, 1, 180 if vertical else 0)


def R(x, y, s=1, rot=0):
    return o("RotatingObstacle", x, y, s, 1, rot)


def P(x, y, second=False):
    return o("Portal2" if second else "Portal", x, y)


# Each level: the objects after the board, in order. Comments say what the level asks for.
LEVELS = [
    # 1-3: the shot itself.
    [S(0, -5), C(0, -2), T(0, 3)],                       # straight up
    [S(-2, -5), C(-1.2, -2.2), T(0.8, 3.5)],             # straight, on a slant
    [S(3, -5), C(1, -1.5), T(-2.5, 3)],                  # a cut
    # 4-5: off one cushion (the target lies behind the coin as seen from the striker).
    [S(-3, -5), C(3.5, -1), T(-1, 4.5)],
    [S(0, -5), C(-2, 1), T(2.5, -1.5)],
    # 6-8: walls.
    [S(0, -5), C(0, -2), T(-1.5, 3.5), W(1.5, 1, 3)],    # a wall beside the line
    [S(-2, -5), C(-2, -2), T(-2, 3.5), W(-2.5, 0.8, 4)], # a wall across the line: go round
    [S(3, -5), C(3, -2), T(-3, 2.5), W(3, 2.5, 2.5, 135), W(0, 4.5, 3)],  # bank off an angled wall
    # 9-11: hoops (the striker must pass every hoop first).
    [S(0, -5), H(0, -3.5), C(0, -1.2), T(0, 3)],
    [S(-3, -5), H(-3, -3), C(-1, 0), T(2, 4)],
    [S(3, -5), H(2.5, -3.5), H(1.5, -1, 20), C(0.5, 1.5), T(-1.5, 4.5)],
    # 12-14: destroyer walls.
    [S(0, -5), C(0, -2), T(0, 3), D(0, 5.4, 4)],         # do not overshoot
    [S(-2, -5), C(0, -2), T(0, 3.5), D(0, 0.8, 2.5)],    # round the hazard
    [S(0, -5), C(-3, -2), T(3, 3.5), D(0, 1, 3, 90), W(-3, 3, 3)],
    # 15-17: breakable blocks (only the striker breaks them; the coin bounces off).
    [S(0, -5), C(-2.5, -2), T(-2.5, 3.5), B(-2.5, 0.8)],
    [S(2, -5), C(0, -1.5), T(0, 4), B(0, 1.5), B(1.2, 1.5)],
    [S(-3, -5), C(3, -2), T(3, 3.5), B(3, 0.8), W(0, 0.8, 3)],
    # 18-21: moving obstacles.
    [S(0, -5), C(0, -2.5), T(0, 3.5), M(0, 0.6)],                      # time the shot
    [S(-3, -5), C(-3, -2), T(3, 3), M(0, 0, vertical=True)],           # it slides up and down
    [S(0, -5), C(1.5, -2.5), T(-1, 4), M(-2, -0.3), M(2, 2.2)],
    [S(-4, -5), C(-2, -2.5), T(2.5, 4), M(0, 1), W(5.6, 0.5, 2.5, 90)],
    # 22-25: rotating bars.
    [S(0, -5), C(0, -2.5), T(0, 4), R(0, 1)],
    [S(3, -5), C(2, -2), T(-2.5, 3), R(0, 0.5, 1, 45)],
    [S(-3, -5), C(-1, -2), T(2, 4), R(1, 1.2), W(-3, 2, 3, 90)],
    [S(0, -5), C(0, -2), T(0, 4.2), R(-1.4, 1.3), R(1.4, 1.3, 1, 90)],
    # 26-29: portals (they carry the coin only).
    [S(0, -5), C(0, -2.5), T(-3.5, 3.5), P(0, 0.5), P(3.5, -1, True)],
    [S(-3, -5), C(-3, -2), T(3.5, 4), P(-3, 1), P(3.5, -2, True), W(0, 2, 5, 90)],
    [S(3, -5), C(2.5, -2), T(-3, -3), P(2.5, 2.5), P(-3, 3.5, True), W(0, 0, 4, 90)],
    [S(0, -5), C(-1.5, -2.5), T(3.5, 3.5), P(-3.5, 0), P(3.5, -1, True), D(1.5, 1.5, 3, 60)],
    # 30-50: everything together.
    [S(-3, -5), H(-1.8, -3.6, 319.4), C(0, -1.5), T(3, 3.5), W(1.2, 2.2, 2.5, 90)],
    [S(0, -5), H(0, -3.6), C(0, -1.5), T(-3, 4), D(0, 2.5, 3), W(-4, 1, 2, 60)],
    [S(2, -5), C(-1, -2), T(3.5, 3.8), B(1, 1.3), B(2.2, 1.3), D(-3, 3.5, 3, 45)],
    [S(-3.5, -5), C(-2, -2.5), T(3, 2.5), M(0, 0.2), H(-3, -3.5), W(2, 4.8, 3)],
    [S(0, -5), C(1, -2), T(-3, 2.5), R(0, 2.2), D(3.5, 2.5, 2.5, 90), W(-3, -0.5, 2.5)],
    [S(3.5, -5), C(2.5, -2.5), T(-3.5, 3.5), P(0, -0.5), P(-3.5, -0.5, True), M(0, 2), W(-1.5, 0, 2, 90)],
    [S(-2, -5), H(-1.41, -3.51, 338.2), H(-0.59, -1.47, 338.2), C(0.23, 0.57), T(-3, 4.3), W(1.8, 4.3, 2.5, 124)],
    [S(0, -5), C(0, -2.5), T(0, 4.2), B(0, 1.2), M(0, 3.3), D(-3.5, 1.5, 2.5, 90), D(3.5, 1.5, 2.5, 90)],
    [S(-4, -5), C(-3, -2), T(4, -2.5), W(0, -1, 5, 90), P(-3, 2.5), P(3.5, 2.5, True), R(3.5, 0.8)],
    [S(4, -5), C(2.5, -2.5), T(-3.5, -3.5), W(-1, -1.5, 4, 90), D(-3.5, 0.5, 3), M(0, 3)],
    [S(0, -5), H(-1.2, -3.2, 33.7), C(-2.9, -0.6), T(-2, 4), W(0.5, 1.5, 3), B(-4, 2)],
    [S(-3, -5), C(-1, -2.5), T(3, 1), R(2, -1.5, 0.8), W(3, 3, 3), D(5, 1, 2.5, 90), P(-3.5, 3), P(0.5, 4.5, True)],
    [S(3, -5), H(3, -3), M(0, -1, vertical=True), C(2.5, 0.5), T(-2.5, 4.2), W(-3.5, 0, 2, 90)],
    [S(0, -5), C(0, -3), T(0, 4.5), B(-1.25, 0.5), B(1.25, 0.5), B(-2.5, 1.7), D(-3.5, 3.5, 2.5, 90), D(3.5, 3.5, 2.5, 90)],
    [S(-4.5, -5), C(-3.5, -3.5), T(1.5, 4), R(-1.2, 1.2, 0.8), R(3.8, -0.8, 0.8, 90), M(0, 5.2), W(1, -2.5, 3)],
    [S(0, -5), H(0, -3.5), H(0, -1.5), C(-0.4, 1), T(3, 4.5), D(2.5, 0.5, 2.5), W(-3.5, 4, 2)],
    [S(2, -5), C(-2, -2), T(-4, -4.5), P(-4, 1.5), P(4, 1.5, True), W(-0.5, -4, 3), D(0, 0, 3, 90), B(4, -1)],
    [S(-3, -5), C(-2.5, -2.5), T(3.5, 3.5), M(0, 0.5), M(0, 2.5), H(-3.3, -3.6), W(2, -2, 3, 45)],
    [S(4, -5), H(4, -3.3), C(3, -1), T(-3.5, 4), R(0, 1.5), B(-2, 2.5), D(-4.5, 0.5, 3, 90), P(1.5, -3.5), P(-1.5, 4.5, True)],
    [S(0, -5.2), H(-1.0, -3.9, 39), C(-2.2, -1.6), T(3.5, -1), W(0, -1.5, 2.5, 90), W(-0.5, 3.5, 4), M(2.2, 1.5, vertical=True), B(3.5, 2.5)],
    [S(-4, -5), H(-3, -4, 315), H(-1.6, -2.6, 315), C(0, -1), T(0, 4.3), R(-2.6, 2.3, 0.8), R(2.6, 2.3, 0.8, 90), M(0, 1.2), D(-5.4, -0.8, 2.5, 90), B(4.5, 4.5)],
]


# Rough footprints for the layout check: ("circle", cx, cy, r) or ("box", cx, cy, hx, hy, deg).
SIZES = {"Wall": (0.5, 0.15), "DestroyerWall": (0.5, 0.15), "Hoop": (0.8, 0.2),
         "BreakableObstacle": (0.5, 0.5), "MovingObstacle": (0.6, 0.2)}
RADII = {"Striker": 0.5, "Coin": 0.4, "Portal": 0.55, "Portal2": 0.55}
FIELD = 6.25


def footprint(obj):
    name, x, y, sx, sy, rot = obj
    if name in RADII:
        return ("circle", x, y, RADII[name] * sx)
    if name == "Target":
        return ("circle", x, y, 1.3 * sx)
    if name == "RotatingObstacle":
        return ("circle", x, y, 1.2 * sx)  # the disc it sweeps
    hx, hy = SIZES[name]
    hx, hy = hx * sx, hy * sy
    if name == "MovingObstacle":  # the band it sweeps
        if rot == 180:
            return ("box", x, 0, hy, 4.55 + hx, 0)
        return ("box", 0, y, 4.55 + hx, hy, 0)
    return ("box", x, y, hx, hy, rot)


def corners(b):
    _, cx, cy, hx, hy, deg = b
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return [(cx + c * px - s * py, cy + s * px + c * py) for px, py in ((-hx, -hy), (hx, -hy), (hx, hy), (-hx, hy))]


def overlap(a, b, gap=0.05):
    if a[0] == "circle" and b[0] == "circle":
        return math.hypot(a[1] - b[1], a[2] - b[2]) < a[3] + b[3] + gap
    if a[0] == "circle":
        a, b = b, a
    if b[0] == "circle":  # box a, circle b: closest point in the box's frame
        _, cx, cy, hx, hy, deg = a
        c, s = math.cos(math.radians(-deg)), math.sin(math.radians(-deg))
        dx, dy = b[1] - cx, b[2] - cy
        lx, ly = c * dx - s * dy, s * dx + c * dy
        qx, qy = max(-hx, min(hx, lx)), max(-hy, min(hy, ly))
        return math.hypot(lx - qx, ly - qy) < b[3] + gap
    pa, pb = corners(a), corners(b)
    for poly in (pa, pb):
        for i in range(4):
            ex, ey = poly[(i + 1) % 4][0] - poly[i][0], poly[(i + 1) % 4][1] - poly[i][1]
            nx, ny = -ey, ex
            n = math.hypot(nx, ny)
            nx, ny = nx / n, ny / n
            ra = [nx * p[0] + ny * p[1] for p in pa]
            rb = [nx * p[0] + ny * p[1] for p in pb]
            if max(ra) + gap < min(rb) or max(rb) + gap < min(ra):
                return False
    return True


def inside(f):
    if f[0] == "circle":
        return all(abs(v) + f[3] <= FIELD for v in f[1:3])
    return all(abs(px) <= FIELD and abs(py) <= FIELD for px, py in corners(f))


def check(n, objects):
    problems = []
    names = [ob[0] for ob in objects]
    for need in ("Striker", "Coin", "Target"):
        if names.count(need) != 1:
            problems.append("needs one %s" % need)
    if names.count("Portal") != names.count("Portal2") or names.count("Portal") > 1:
        problems.append("portals come in pairs")
    fps = [footprint(ob) for ob in objects]
    for i, f in enumerate(fps):
        if not inside(f):
            problems.append("%s outside the field" % names[i])
    for i in range(len(objects)):
        for j in range(i + 1, len(objects)):
            a, b = names[i], names[j]
            # Sweeps may cross each other and the target; pieces may not start on the target.
            sweeping = {"MovingObstacle", "RotatingObstacle"}
            if a in sweeping and b in sweeping | {"Target", "Portal", "Portal2", "Hoop"}:
                continue
            if b in sweeping and a in sweeping | {"Target", "Portal", "Portal2", "Hoop"}:
                continue
            if overlap(fps[i], fps[j]):
                problems.append("%s %d overlaps %s %d" % (a, i + 1, b, j + 1))
    striker = objects[names.index("Striker")]
    if striker[2] > -3:
        problems.append("striker not in the lower part")
    return ["Level%d: %s" % (n, p) for p in problems]


def num(v):
    """Plain short decimal: integers without a point, others as written."""
    f = float(v)
    if f == int(f):
        return str(int(f))
    return repr(round(f, 4))


def level_json(objects):
    parts = ['"Object0":{"Name":"Common","pos":[0,-1,0],"scale":[1,1,1],"rot":0}']
    for k, (name, x, y, sx, sy, rot) in enumerate(objects, start=1):
        parts.append('"Object%d":{"Name":"%s","pos":[%s,%s,0],"scale":[%s,%s,1],"rot":%s}'
                     % (k, name, num(x), num(y - 1), num(sx), num(sy), num(rot)))
    return "{" + ",".join(parts) + "}"


def main():
    assert len(LEVELS) == 50, len(LEVELS)
    problems = [p for n, objs in enumerate(LEVELS, start=1) for p in check(n, objs)]
    if problems:
        print("\n".join(problems))
        sys.exit(1)
    text = "{" + ",".join('"Level%d":%s' % (n, level_json(objs))
                          for n, objs in enumerate(LEVELS, start=1)) + "}"
    json.loads(text)  # well-formed
    with open(OUT, "w") as f:
        f.write(text)
    print("wrote %d levels to %s" % (len(LEVELS), os.path.normpath(OUT)))


if __name__ == "__main__":
    main()
