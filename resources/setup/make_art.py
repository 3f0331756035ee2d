#!/usr/bin/env python3
"""Draws the setup program's artwork: a software box with a disc in front of it.

    make_art.py OUTDIR   writes OUTDIR/setup.ico and OUTDIR/box.bmp

box.bmp is the wizard's header picture: 32 x 32, 24 bits per pixel, magenta (255, 0, 255)
wherever the picture is transparent. setup.ico is the program icon "MAINICON": one 32 x 32
image in the 16 standard colours, with a mask. Standard library only, no randomness: the
same script always writes the same bytes. A pixel is inside a shape by its centre.
"""
import math
import struct
import sys

SIZE = 32
MAGENTA = (255, 0, 255)
OUTLINE = (0, 0, 0)

# The box in three-quarter view: front face, top face, right face.
FRONT = [(3, 12), (19, 12), (19, 29), (3, 29)]
TOP = [(3, 12), (10, 5), (27, 5), (19, 12)]
SIDE = [(19, 12), (27, 5), (27, 22), (19, 29)]
FRONT_COLOR = (0, 0, 255)
TOP_COLOR = (0, 255, 255)
SIDE_COLOR = (0, 0, 128)
STRIPE_COLOR = (255, 255, 0)  # a band across the front, as on a retail box

# The disc, leaning against the box's front.
DISC_CENTRE = (20.5, 21.5)
DISC_RADIUS = 8.5
HUB_RADIUS = 3.0
HOLE_RADIUS = 1.6
DISC_COLOR = (192, 192, 192)
DISC_SHINE = (255, 255, 255)
DISC_EDGE = (128, 128, 128)

# The 16 colours of the icon, in the usual order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def inside_polygon(points, x, y):
    """Even-odd test of the point (x, y) against a closed polygon."""
    inside = False
    for i, (x1, y1) in enumerate(points):
        x2, y2 = points[(i + 1) % len(points)]
        if (y1 > y) != (y2 > y):
            cross = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
            if x < cross:
                inside = not inside
    return inside


def near_edge(points, x, y, width=0.75):
    """True when (x, y) lies within `width` of one of the polygon's sides."""
    for i, (x1, y1) in enumerate(points):
        x2, y2 = points[(i + 1) % len(points)]
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        if math.hypot(x - (x1 + t * dx), y - (y1 + t * dy)) < width:
            return True
    return False


def pixel(col, row):
    """Colour of the pixel whose centre is (col + 0.5, row + 0.5), or None for transparent."""
    x, y = col + 0.5, row + 0.5
    distance = math.hypot(x - DISC_CENTRE[0], y - DISC_CENTRE[1])
    if distance <= DISC_RADIUS:
        if distance <= HOLE_RADIUS:
            return OUTLINE
        if distance <= HUB_RADIUS:
            return DISC_SHINE
        if distance > DISC_RADIUS - 1.0:
            return DISC_EDGE
        # A light wedge across the disc, as a reflection.
        angle = math.atan2(y - DISC_CENTRE[1], x - DISC_CENTRE[0])
        return DISC_SHINE if -2.6 < angle < -2.0 or 0.5 < angle < 1.1 else DISC_COLOR
    for face, color in ((FRONT, FRONT_COLOR), (TOP, TOP_COLOR), (SIDE, SIDE_COLOR)):
        if inside_polygon(face, x, y) or near_edge(face, x, y, 0.5):
            if near_edge(face, x, y):
                return OUTLINE
            if face is FRONT and 17 <= row <= 19:
                return STRIPE_COLOR
            return color
    return None


def picture():
    return [[pixel(col, row) for col in range(SIZE)] for row in range(SIZE)]


def write_bitmap(path, rows):
    row_bytes = SIZE * 3  # already a multiple of 4
    image = bytearray()
    for row in reversed(rows):  # bottom-up
        for color in row:
            r, g, b = color or MAGENTA
            image += bytes((b, g, r))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(image), 0, 0,
                              14 + len(header))
    assert len(image) == row_bytes * SIZE
    with open(path, "wb") as out:
        out.write(file_header + header + image)


def nearest(color):
    return min(range(16), key=lambda i: sum((a - b) ** 2 for a, b in zip(PALETTE[i], color)))


def write_icon(path, rows):
    colors = bytearray()
    mask = bytearray()
    for row in reversed(rows):  # bottom-up
        for col in range(0, SIZE, 2):
            left = nearest(row[col]) if row[col] else 0
            right = nearest(row[col + 1]) if row[col + 1] else 0
            colors.append(left << 4 | right)
        bits = 0
        for col, color in enumerate(row):
            if color is None:
                bits |= 1 << (31 - col)
        mask += struct.pack(">I", bits)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    # The height counts the colour image and the mask together.
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(colors) + len(mask),
                         0, 0, 16, 0)
    image = header + palette + bytes(colors) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    with open(path, "wb") as out:
        out.write(directory + entry + image)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_art.py OUTDIR")
    rows = picture()
    write_bitmap(sys.argv[1] + "/box.bmp", rows)
    write_icon(sys.argv[1] + "/setup.ico", rows)


if __name__ == "__main__":
    main()
