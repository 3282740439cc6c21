# Writes badge.png (run here: python3 make_badge.py): a glossy teal tile with a white arrow pointing right, so flips show.
import math, struct, zlib
W = H = 128
SS = 4
ink = (0x3b, 0x23, 0x14)
def rounded_box(x, y, cx, cy, hw, hh, r):
    qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
def arrow(x, y):
    # shaft and head, as a union of a box and a triangle (inside < 0)
    shaft = max(abs(y - 64) - 11, max(30 - x, x - 70))
    # triangle with tip at (100,64), base at x=62 from y=34..94
    d1 = x - 100 + abs(y - 64) * (38 / 30)  # right edges
    head = max(62 - x, d1 * 0.62)
    return min(shaft, head)
rows = []
for py in range(H):
    row = bytearray([0])
    for px in range(W):
        acc = [0.0, 0.0, 0.0, 0.0]
        for sy in range(SS):
            for sx in range(SS):
                x = px + (sx + 0.5) / SS
                y = py + (sy + 0.5) / SS
                d = rounded_box(x, y, 64, 64, 60, 60, 18)
                if d > 0:
                    continue
                if d > -6:
                    c = ink
                else:
                    t = y / H  # lit from the top left
                    l = 1 - 0.35 * t - 0.1 * (x / W)
                    c = (int(0x27 * l + 40 * (1 - t)), int(0xb5 * l + 30 * (1 - t)), int(0xa6 * l + 30 * (1 - t)))
                    a = arrow(x, y)
                    if a < -4:
                        c = (0xff, 0xf4, 0xde)
                    elif a < 0:
                        c = ink
                    elif y < 40 and rounded_box(x, y, 64, 26, 44, 12, 12) < 0:
                        c = tuple(min(255, int(v * 0.6 + 255 * 0.4)) for v in c)
                acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]; acc[3] += 255
        n = SS * SS
        a = acc[3] / n
        if a > 0:
            row += bytes([int(acc[0] / (acc[3] / 255)), int(acc[1] / (acc[3] / 255)), int(acc[2] / (acc[3] / 255)), int(a)])
        else:
            row += bytes(4)
    rows.append(bytes(row))
raw = b"".join(rows)
def chunk(t, d):
    return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
open("badge.png", "wb").write(png)
