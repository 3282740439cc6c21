"""Small helpers for writing SVG that SDL2_image's rasteriser draws: shapes, paths, gradients.

Every picture is sized in pixels at 100 px per world unit (UI art in reference-canvas pixels).
Light comes from the top left: highlights up-left, shading and shadows down-right.
"""
import json
import math
import os

OUT_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
written = []


def f(v):
    """Short number text: 12.0 -> 12, 3.14159 -> 3.14."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pct(v):
    """Bounding-box gradient coordinates as percentages: the rasteriser reads plain numbers in
    bounding-box gradients as pixels, but percentages correctly."""
    return f(v * 100) + "%"


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, f(v) if isinstance(v, float) else v))
    return " ".join(out)


class Doc:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.body = [], []
        self._n = 0

    def uid(self, p="g"):
        self._n += 1
        return "%s%d" % (p, self._n)

    def add(self, s):
        self.body.append(s)
        return self

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, units=None, **extra):
        i = self.uid("l")
        u = ' gradientUnits="userSpaceOnUse"' if units == "user" else ""
        c = f if units == "user" else pct
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>' % (
            i, c(x1), c(y1), c(x2), c(y2), u, _stops(stops)))
        return "url(#%s)" % i

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None):
        i = self.uid("r")
        u = ' gradientUnits="userSpaceOnUse"' if units == "user" else ""
        c = f if units == "user" else pct
        fxy = ""
        if fx is not None:
            fxy = ' fx="%s" fy="%s"' % (c(fx), c(fy))
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>%s</radialGradient>' % (
            i, c(cx), c(cy), c(r), fxy, u, _stops(stops)))
        return "url(#%s)" % i

    def circle(self, cx, cy, r, **kw):
        return self.add("<circle %s/>" % attrs(cx=float(cx), cy=float(cy), r=float(r), **kw))

    def ellipse(self, cx, cy, rx, ry, **kw):
        return self.add("<ellipse %s/>" % attrs(cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), **kw))

    def rect(self, x, y, w, h, rx=0, **kw):
        return self.add("<rect %s/>" % attrs(x=float(x), y=float(y), width=float(w), height=float(h),
                                             rx=float(rx) if rx else None, ry=float(rx) if rx else None, **kw))

    def path(self, d, **kw):
        return self.add("<path %s/>" % attrs(d=d, **kw))

    def line(self, x1, y1, x2, y2, **kw):
        return self.add("<line %s/>" % attrs(x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2), **kw))

    def group(self, transform, fn):
        self.body.append('<g transform="%s">' % transform)
        fn()
        self.body.append("</g>")

    def text(self):
        d = "<defs>%s</defs>\n" % "\n".join(self.defs) if self.defs else ""
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s%s\n</svg>\n'
                % (self.w, self.h, self.w, self.h, d, "\n".join(self.body)))


def _stops(stops):
    out = []
    for s in stops:
        off, col = s[0], s[1]
        op = s[2] if len(s) > 2 else 1
        o = ' stop-opacity="%s"' % f(op) if op != 1 else ""
        out.append('<stop offset="%s" stop-color="%s"%s/>' % (f(off), col, o))
    return "".join(out)


def save(path, doc, meta=None):
    """Writes assets/<path>.svg (and <path>.meta.json when meta is given)."""
    full = os.path.join(OUT_ROOT, path + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as fh:
        fh.write(doc.text())
    mfull = os.path.join(OUT_ROOT, path + ".meta.json")
    if meta:
        with open(mfull, "w") as fh:
            fh.write(json.dumps(meta) + "\n")
    elif os.path.exists(mfull):
        os.remove(mfull)
    written.append((path, doc.w, doc.h, meta))


# ---- colour helpers -------------------------------------------------------------------------

def hex2rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    ca, cb = hex2rgb(a), hex2rgb(b)
    return rgb2hex(tuple(x + (y - x) * t for x, y in zip(ca, cb)))


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


# ---- shape helpers --------------------------------------------------------------------------

def star_points(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def poly(pts, close=True):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts)
    return d + (" Z" if close else "")


def rounded_poly(pts, r):
    """Closed polygon with its corners rounded by radius r (quadratic corners)."""
    n = len(pts)
    d = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        def towards(a, b, dist):
            l = math.hypot(b[0] - a[0], b[1] - a[1]) or 1
            t = min(dist / l, 0.5)
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
        a = towards(p1, p0, r)
        b = towards(p1, p2, r)
        d.append(("M" if i == 0 else "L") + "%s %s Q%s %s %s %s" % (f(a[0]), f(a[1]), f(p1[0]), f(p1[1]), f(b[0]), f(b[1])))
    return " ".join(d) + " Z"


def arc_path(cx, cy, r, a0, a1):
    """Open arc from angle a0 to a1 (degrees, clockwise on screen)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return "M%s %s A%s %s 0 %d 1 %s %s" % (f(x0), f(y0), f(r), f(r), large, f(x1), f(y1))


def ring_path(cx, cy, ro, ri):
    """Annulus as one path (even-odd)."""
    return ("M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z M%s %s A%s %s 0 1 1 %s %s A%s %s 0 1 1 %s %s Z" % (
        f(cx - ro), f(cy), f(ro), f(ro), f(cx + ro), f(cy), f(ro), f(ro), f(cx - ro), f(cy),
        f(cx - ri), f(cy), f(ri), f(ri), f(cx + ri), f(cy), f(ri), f(ri), f(cx - ri), f(cy)))
