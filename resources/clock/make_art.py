#!/usr/bin/env python3
"""Draws the clock's artwork: the skin bitmap, the program icon and the pointer cursor.

    make_art.py OUTDIR   writes OUTDIR/skin.bmp, OUTDIR/clock.ico and OUTDIR/Chk.dll

Standard library only, no randomness: the same script always writes the same bytes.
Pure blue (0, 0, 255) is the window's transparent colour. The outline is hard: a pixel is
inside or outside by its centre, and only samples inside the shape are averaged, so the edge
never blends towards blue. Inner details are smoothed with 3 x 3 supersampling.
"""
import math
import struct
import sys

WIDTH, HEIGHT = 391, 398
BLUE = (0, 0, 255)
CX = 195.5  # the artwork is symmetric about this column line

BRASS_LIGHT = (240, 208, 128)
BRASS_MID = (201, 158, 74)
BRASS_DARK = (122, 86, 30)
GRAPHITE_TOP = (70, 72, 80)
GRAPHITE_BOTTOM = (34, 35, 41)


def mix(a, b, t):
    t = 0.0 if t < 0 else 1.0 if t > 1 else t
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def brass(light):
    """Brass lit by `light` from -1 (facing away) to 1 (facing the lamp at the top left)."""
    if light < 0:
        return mix(BRASS_MID, BRASS_DARK, -light)
    return mix(BRASS_MID, BRASS_LIGHT, light)


def lit(nx, ny):
    # Lamp at the upper left.
    return -(nx * 0.62 + ny * 0.78)


def in_round_rect(x, y, left, top, right, bottom, radius):
    if x < left or x >= right or y < top or y >= bottom:
        return False
    dx = max(left + radius - x, 0, x - (right - radius))
    dy = max(top + radius - y, 0, y - (bottom - radius))
    return dx * dx + dy * dy <= radius * radius


# Shape parts, centres and radii in pixels.
FACE_Y, FACE_R, DIAL_R = 150.0, 104.0, 92.0
BELL_DX, BELL_Y, BELL_R, BELL_CUT = 80.0, 80.0, 36.0, 94.0
HANDLE_Y, HANDLE_IN, HANDLE_OUT = 112.0, 64.0, 72.0
KNOB_Y, KNOB_R = 42.0, 6.0
PLINTH = (48, 250, 344, 346, 16)
RECESS = (84, 264, 302, 324, 8)
DISPLAY = (91, 279, 295, 318)  # black field, right and bottom excluded
BOSSES = ((66.5, 269.5), (324.5, 269.5))
SCREWS = ((64.5, 331.5), (326.5, 331.5))


def compass(x, y):
    """Colour of the compass rose in the dial's centre, or None outside it."""
    dx, dy = x - CX, y - FACE_Y
    r = math.hypot(dx, dy)
    if r > 64:
        return None
    if r < 5:
        return mix((250, 236, 190), BRASS_MID, r / 5)
    angle = math.atan2(dy, dx)
    for tip_r, valley_r, offset, light, dark in (
        (62.0, 13.0, 0.0, BRASS_LIGHT, BRASS_DARK),
        (40.0, 9.0, math.pi / 4, (214, 218, 226), (120, 124, 134)),
    ):
        rel = (angle - offset) % (math.pi / 2)
        if rel > math.pi / 4:
            rel -= math.pi / 2  # -45..45 degrees around the nearest point
        # Point along the tip axis, valley at 45 degrees: inside when on the centre's side
        # of the line from the tip to the valley.
        px, py = r * math.cos(rel), r * math.sin(rel)
        vx, vy = valley_r * math.cos(math.pi / 4), valley_r * math.sin(math.pi / 4)
        # Edge from (tip_r, 0) to (vx, vy); |py| lets both halves share one test.
        side = (vx - tip_r) * abs(py) - vy * (px - tip_r)
        if side >= 0 and px >= 0:
            return light if py < 0 else dark
    return None


def dial(x, y, r):
    dx, dy = x - CX, y - FACE_Y
    angle = math.atan2(dy, dx)
    # Hour marks: brass bars, longer and wider at 12, 3, 6 and 9.
    step = math.pi / 6
    k = round((angle + math.pi / 2) / step)
    off = (angle + math.pi / 2) - k * step
    across = abs(r * math.sin(off))
    quarter = k % 3 == 0
    inner = 66.0 if quarter else 72.0
    if inner <= r <= 86.0 and across <= (3.2 if quarter else 2.0):
        return brass(0.7 if off < 0 else -0.2)
    # Minute dots on an outer track.
    mstep = math.pi / 30
    m = round((angle + math.pi / 2) / mstep)
    moff = (angle + math.pi / 2) - m * mstep
    if abs(r - 89.0) <= 1.2 and abs(r * math.sin(moff)) <= 1.2 and m % 5 != 0:
        return (190, 170, 120)
    rose = compass(x, y)
    if rose is not None:
        return rose
    # Sunburst guilloche over a graphite-blue dial, darker towards the rim.
    base = mix((46, 52, 70), (20, 22, 30), r / DIAL_R)
    ray = 0.5 + 0.5 * math.sin(angle * 48)
    return mix(base, (base[0] + 14, base[1] + 15, base[2] + 18), ray * 0.8)


def face(x, y):
    dx, dy = x - CX, y - FACE_Y
    r = math.hypot(dx, dy)
    if r > FACE_R:
        return None
    if r >= DIAL_R:
        # Bezel: a rounded brass ring, its profile shaded across the width.
        t = (r - DIAL_R) / (FACE_R - DIAL_R)
        nx, ny = dx / r, dy / r
        bulge = math.cos(t * math.pi)  # inner half faces in, outer half faces out
        return brass(lit(nx, ny) * -bulge * 0.9 + 0.15)
    if r >= DIAL_R - 2:
        return (14, 14, 18)  # shadow line inside the bezel
    return dial(x, y, r)


def bells(x, y):
    for side in (-1, 1):
        bx = CX + side * BELL_DX
        dx, dy = x - bx, y - BELL_Y
        r = math.hypot(dx, dy)
        if r <= BELL_R and y <= BELL_CUT:
            if y > BELL_CUT - 3:
                return BRASS_DARK  # the bell's rim
            nz = math.sqrt(max(0.0, 1 - (r / BELL_R) ** 2))
            light = lit(dx / BELL_R, dy / BELL_R) * 0.8 + nz * 0.5 - 0.2
            shine = max(0.0, 1 - math.hypot(dx + 12, dy + 14) / 9)
            return mix(brass(light), (255, 248, 220), shine)
        # Post from the bell down to the bezel.
        post_x = CX + side * 62
        if abs(x - post_x) <= 4 and BELL_CUT - 2 <= y <= 112:
            return mix(GRAPHITE_TOP, GRAPHITE_BOTTOM, (x - post_x + 4) / 8)
    return None


def handle(x, y):
    dx, dy = x - CX, y - KNOB_Y
    if math.hypot(dx, dy) <= KNOB_R:
        return brass(lit(dx / KNOB_R, dy / KNOB_R) + 0.2)
    dx, dy = x - CX, y - HANDLE_Y
    r = math.hypot(dx, dy)
    if HANDLE_IN <= r <= HANDLE_OUT and dy < -40:
        t = (r - HANDLE_IN) / (HANDLE_OUT - HANDLE_IN)
        return brass(-(t - 0.5) * 1.4)
    return None


def plinth(x, y):
    if not in_round_rect(x, y, *PLINTH):
        return None
    for bx, by in BOSSES:
        d = math.hypot(x - bx, y - by)
        if d <= 12:
            if d >= 9.5:
                return brass(lit((x - bx) / d, (y - by) / d) * 0.9)
            return mix((36, 36, 42), (16, 16, 20), d / 9.5)
    for sx, sy in SCREWS:
        d = math.hypot(x - sx, y - sy)
        if d <= 4.5:
            if abs((x - sx) - (y - sy)) <= 0.9:
                return BRASS_DARK  # the screw's slot
            return brass(lit((x - sx) / 4.5, (y - sy) / 4.5) * 0.8 + 0.1)
    left, top, right, bottom = DISPLAY
    if left <= x < right and top <= y < bottom:
        return (0, 0, 0)
    if in_round_rect(x, y, *RECESS):
        # A sunken window: dark inside, lit along its lower edge.
        depth = (y - RECESS[1]) / (RECESS[3] - RECESS[1])
        return mix((10, 10, 12), (52, 54, 60), depth ** 3)
    # Brass trim around the graphite plate.
    l, t, r, b, rad = PLINTH
    if not in_round_rect(x, y, l + 4, t + 4, r - 4, b - 4, rad - 4):
        return brass(0.9 - 1.6 * (y - t) / (b - t))
    if abs(y - 334.5) <= 0.8 and 84 <= x <= 307:
        return BRASS_MID  # inlay line under the display
    return mix(GRAPHITE_TOP, GRAPHITE_BOTTOM, (y - t) / (b - t))


LAYERS = (plinth, face, handle, bells)


def sample(x, y):
    for layer in LAYERS:
        c = layer(x, y)
        if c is not None:
            return c
    return None


def render_skin():
    rows = []
    offsets = [(i + 0.5) / 3 for i in range(3)]
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            if sample(x + 0.5, y + 0.5) is None:
                row.append(BLUE)
                continue
            acc = [0.0, 0.0, 0.0]
            n = 0
            for oy in offsets:
                for ox in offsets:
                    c = sample(x + ox, y + oy)
                    if c is not None:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        n += 1
            rgb = tuple(int(round(v / n)) for v in acc)
            if rgb == BLUE:
                rgb = (0, 0, 254)  # never let an opaque pixel turn transparent
            row.append(rgb)
        rows.append(row)
    return rows


def bmp_24(rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        pixels += line
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
    return file_header + header + pixels


def palette_256():
    """6 x 7 x 6 colour cube plus greys: a fixed palette, so the icon is reproducible."""
    colours = []
    for r in range(6):
        for g in range(7):
            for b in range(6):
                colours.append((r * 51, g * 255 // 6, b * 51))
    while len(colours) < 256:
        v = (len(colours) - 252) * 60 + 20
        colours.append((v, v, v))
    return colours


def nearest(palette, c, cache):
    key = tuple(int(v) for v in c)
    if key not in cache:
        cache[key] = min(
            range(len(palette)),
            key=lambda i: (palette[i][0] - key[0]) ** 2 * 3
            + (palette[i][1] - key[1]) ** 2 * 4
            + (palette[i][2] - key[2]) ** 2 * 2,
        )
    return cache[key]


def icon_image(size, palette, cache):
    """The face with its bells and handle, scaled into a size x size square, 8 bits."""
    top, span = 34.0, 236.0  # the artwork above the plinth, rows 34..270
    scale = span / size
    n = 4
    indices, mask = [], []
    for y in range(size):
        irow, mrow = [], []
        for x in range(size):
            acc, hits = [0.0, 0.0, 0.0], 0
            for sy in range(n):
                for sx in range(n):
                    px = CX - span / 2 + (x + (sx + 0.5) / n) * scale
                    py = top + (y + (sy + 0.5) / n) * scale
                    c = face(px, py) or handle(px, py) or bells(px, py)
                    if c is not None:
                        acc = [acc[i] + c[i] for i in range(3)]
                        hits += 1
            if hits * 2 < n * n:
                irow.append(0)
                mrow.append(1)
            else:
                irow.append(nearest(palette, [v / hits for v in acc], cache))
                mrow.append(0)
        indices.append(irow)
        mask.append(mrow)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 8, 0, 0, 0, 0, 256, 0)
    body = bytearray(header)
    for r, g, b in palette:
        body += bytes((b, g, r, 0))
    for irow in reversed(indices):
        body += bytes(irow)  # size is a multiple of 4
    mask_stride = ((size + 31) // 32) * 4
    for mrow in reversed(mask):
        bits = bytearray(mask_stride)
        for x, m in enumerate(mrow):
            if m:
                bits[x // 8] |= 0x80 >> (x % 8)
        body += bits
    return bytes(body)


def ico(images, kind=1, hotspots=None):
    """An .ico (kind 1) or .cur (kind 2) file from (size, image bytes) pairs."""
    out = bytearray(struct.pack("<HHH", 0, kind, len(images)))
    offset = 6 + 16 * len(images)
    for i, (size, data) in enumerate(images):
        if kind == 1:
            planes, bits = 1, 8
        else:
            planes, bits = hotspots[i]
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, planes, bits, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    return bytes(out)


ARROW = ((0, 0), (0, 22), (5, 17), (9, 26), (13, 24), (9, 16), (16, 16))


def in_polygon(x, y, poly):
    inside = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def cursor_image():
    """A 32 x 32 monochrome arrow, black with a white outline, hot spot at its tip."""
    size = 32

    def body(x, y):
        return in_polygon(x + 0.5, y + 0.5, [(px + 1.2, py + 1.6) for px, py in ARROW])

    def outline(x, y):
        return any(body(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))

    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    data = bytearray(header)
    data += bytes((0, 0, 0, 0, 255, 255, 255, 0))  # palette: black, white
    xor_rows, and_rows = [], []
    for y in range(size):
        xr, ar = bytearray(4), bytearray(4)
        for x in range(size):
            if body(x, y):
                pass  # black: XOR 0, AND 0
            elif outline(x, y):
                xr[x // 8] |= 0x80 >> (x % 8)  # white
            else:
                ar[x // 8] |= 0x80 >> (x % 8)  # screen shows through
        xor_rows.append(xr)
        and_rows.append(ar)
    for row in reversed(xor_rows):
        data += row
    for row in reversed(and_rows):
        data += row
    return ico([(size, bytes(data))], kind=2, hotspots=[(1, 1)])


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    with open(f"{out}/skin.bmp", "wb") as f:
        f.write(bmp_24(render_skin()))
    palette, cache = palette_256(), {}
    with open(f"{out}/clock.ico", "wb") as f:
        f.write(ico([(s, icon_image(s, palette, cache)) for s in (64, 32, 16)]))
    with open(f"{out}/Chk.dll", "wb") as f:
        f.write(cursor_image())


if __name__ == "__main__":
    main()
