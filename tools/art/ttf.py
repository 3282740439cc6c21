"""Reads glyph outlines from a TrueType (glyf) font and turns a word into SVG path data.

Only what the logo and sign art need: cmap format 4, simple and composite glyphs, advance widths.
No kerning; callers may add letter spacing.
"""
import struct


class Font:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        num = struct.unpack(">H", self.data[4:6])[0]
        self.tables = {}
        for i in range(num):
            tag, _, off, length = struct.unpack(">4sIII", self.data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode("latin-1")] = (off, length)
        head = self.tables["head"][0]
        self.units_per_em = struct.unpack(">H", self.data[head + 18:head + 20])[0]
        self.loca_long = struct.unpack(">h", self.data[head + 50:head + 52])[0] == 1
        maxp = self.tables["maxp"][0]
        self.num_glyphs = struct.unpack(">H", self.data[maxp + 4:maxp + 6])[0]
        hhea = self.tables["hhea"][0]
        self.ascent, self.descent = struct.unpack(">hh", self.data[hhea + 4:hhea + 8])
        self.num_hmetrics = struct.unpack(">H", self.data[hhea + 34:hhea + 36])[0]
        self._read_cmap()

    def _u16(self, off):
        return struct.unpack(">H", self.data[off:off + 2])[0]

    def _read_cmap(self):
        base = self.tables["cmap"][0]
        n = self._u16(base + 2)
        self.cmap = {}
        for i in range(n):
            pid, eid, off = struct.unpack(">HHI", self.data[base + 4 + 8 * i:base + 12 + 8 * i])
            sub = base + off
            if self._u16(sub) != 4 or (pid, eid) not in ((3, 1), (0, 3), (0, 4)):
                continue
            segx2 = self._u16(sub + 6)
            ends = sub + 14
            starts = ends + segx2 + 2
            deltas = starts + segx2
            ranges = deltas + segx2
            for s in range(segx2 // 2):
                end = self._u16(ends + 2 * s)
                start = self._u16(starts + 2 * s)
                delta = struct.unpack(">h", self.data[deltas + 2 * s:deltas + 2 * s + 2])[0]
                roff = self._u16(ranges + 2 * s)
                for c in range(start, min(end, 0xFFFE) + 1):
                    if roff == 0:
                        g = (c + delta) & 0xFFFF
                    else:
                        g = self._u16(ranges + 2 * s + roff + 2 * (c - start))
                        if g:
                            g = (g + delta) & 0xFFFF
                    self.cmap[c] = g
            return

    def advance(self, glyph):
        hmtx = self.tables["hmtx"][0]
        i = min(glyph, self.num_hmetrics - 1)
        return self._u16(hmtx + 4 * i)

    def _glyph_range(self, glyph):
        loca = self.tables["loca"][0]
        if self.loca_long:
            a, b = struct.unpack(">II", self.data[loca + 4 * glyph:loca + 4 * glyph + 8])
        else:
            a, b = (2 * v for v in struct.unpack(">HH", self.data[loca + 2 * glyph:loca + 2 * glyph + 4]))
        glyf = self.tables["glyf"][0]
        return glyf + a, b - a

    def contours(self, glyph, dx=0.0, dy=0.0, m=(1, 0, 0, 1)):
        """Contours as lists of (x, y, on_curve) in font units, y up."""
        off, length = self._glyph_range(glyph)
        if length == 0:
            return []
        n = struct.unpack(">h", self.data[off:off + 2])[0]
        if n < 0:
            return self._composite(off + 10, dx, dy, m)
        ends = struct.unpack(">%dH" % n, self.data[off + 10:off + 10 + 2 * n])
        npts = ends[-1] + 1
        p = off + 10 + 2 * n
        p += 2 + self._u16(p)
        flags = []
        while len(flags) < npts:
            f = self.data[p]
            p += 1
            flags.append(f)
            if f & 8:
                r = self.data[p]
                p += 1
                flags.extend([f] * r)
        def coords(short_bit, same_bit):
            nonlocal p
            vals, v = [], 0
            for f in flags:
                if f & short_bit:
                    d = self.data[p]
                    p += 1
                    v += d if f & same_bit else -d
                elif not f & same_bit:
                    v += struct.unpack(">h", self.data[p:p + 2])[0]
                    p += 2
                vals.append(v)
            return vals
        xs = coords(2, 16)
        ys = coords(4, 32)
        out, start = [], 0
        for e in ends:
            c = []
            for i in range(start, e + 1):
                x = m[0] * xs[i] + m[2] * ys[i] + dx
                y = m[1] * xs[i] + m[3] * ys[i] + dy
                c.append((x, y, bool(flags[i] & 1)))
            out.append(c)
            start = e + 1
        return out

    def _composite(self, p, dx, dy, m):
        out = []
        while True:
            flags, gi = struct.unpack(">HH", self.data[p:p + 4])
            p += 4
            if flags & 1:
                a1, a2 = struct.unpack(">hh", self.data[p:p + 4])
                p += 4
            else:
                a1, a2 = struct.unpack(">bb", self.data[p:p + 2])
                p += 2
            sm = (1, 0, 0, 1)
            if flags & 8:
                s = struct.unpack(">h", self.data[p:p + 2])[0] / 16384
                p += 2
                sm = (s, 0, 0, s)
            elif flags & 0x40:
                sx, sy = (v / 16384 for v in struct.unpack(">hh", self.data[p:p + 4]))
                p += 4
                sm = (sx, 0, 0, sy)
            elif flags & 0x80:
                sm = tuple(v / 16384 for v in struct.unpack(">hhhh", self.data[p:p + 8]))
                p += 8
            mm = (m[0] * sm[0] + m[2] * sm[1], m[1] * sm[0] + m[3] * sm[1],
                  m[0] * sm[2] + m[2] * sm[3], m[1] * sm[2] + m[3] * sm[3])
            ox = m[0] * a1 + m[2] * a2 + dx
            oy = m[1] * a1 + m[3] * a2 + dy
            out.extend(self.contours(gi, ox, oy, mm))
            if not flags & 0x20:
                return out


def _contour_path(c, sx, sy, ox, oy):
    def P(pt):
        return "%.1f %.1f" % (ox + pt[0] * sx, oy - pt[1] * sy)
    n = len(c)
    # Start on an on-curve point (or the midpoint of two off-curve ones).
    i0 = next((i for i in range(n) if c[i][2]), None)
    if i0 is None:
        a, b = c[0], c[1]
        pts = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, True)] + c[1:] + c[:1]
    else:
        pts = c[i0:] + c[:i0]
    d = ["M" + P(pts[0])]
    i, ctrl = 1, None
    seq = pts[1:] + [pts[0]]
    for pt in seq:
        if pt[2]:
            d.append(("Q%s %s" % (P(ctrl), P(pt))) if ctrl else "L" + P(pt))
            ctrl = None
        else:
            if ctrl:
                mid = ((ctrl[0] + pt[0]) / 2, (ctrl[1] + pt[1]) / 2, True)
                d.append("Q%s %s" % (P(ctrl), P(mid)))
            ctrl = pt
    if ctrl:
        d.append("Q%s %s" % (P(ctrl), P(pts[0])))
    d.append("Z")
    return "".join(d)


def text_path(font, text, size, x=0.0, baseline=0.0, spacing=0.0):
    """SVG path data for text at pixel size `size`, left end at x; returns (d, width)."""
    s = size / font.units_per_em
    d, pen = [], 0.0
    for ch in text:
        g = font.cmap.get(ord(ch), 0)
        for c in font.contours(g):
            if len(c) >= 2:
                d.append(_contour_path(c, s, s, x + pen, baseline))
        pen += font.advance(g) * s + spacing
    return " ".join(d), pen - spacing


def glyph_paths(font, text, size, x=0.0, baseline=0.0, spacing=0.0):
    """One (d, left, width) per letter, so each letter can be styled on its own."""
    s = size / font.units_per_em
    out, pen = [], 0.0
    for ch in text:
        g = font.cmap.get(ord(ch), 0)
        d = " ".join(_contour_path(c, s, s, x + pen, baseline) for c in font.contours(g) if len(c) >= 2)
        w = font.advance(g) * s
        out.append((d, x + pen, w))
        pen += w + spacing
    return out
