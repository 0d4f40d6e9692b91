#!/usr/bin/env python3
"""Draws the Manual page's keyboard pictures, bitmaps 154 and 155 of the
engine library: 379 x 110 pixels, 16 colours (4-bit BMP). Every key stands
exactly on the hot zone the page gives it (brisel/shell/pages/manualkeys.cpp);
the tests read the pictures back from the library and check that.

  155 keyboard_keys.bmp     the keys with their names
  154 keyboard_outputs.bmp  the bit keys with the output they drive

Run from anywhere: python3 scripts/make-keyboard-bitmaps.py
"""
import os
import struct

W, H = 379, 110

# The palette (index: r, g, b).
PALETTE = [
    (0, 0, 0),        # 0 key border
    (58, 62, 70),     # 1 panel
    (206, 206, 200),  # 2 key face
    (244, 244, 240),  # 3 key highlight
    (20, 20, 20),     # 4 key name
    (0, 40, 170),     # 5 output number
    (150, 150, 146),  # 6 key shadow
    (170, 30, 30),    # 7 pattern keys' names
    (88, 92, 100),    # 8 panel groove
] + [(0, 0, 0)] * 7
BORDER, PANEL, FACE, LIGHT, NAME, NUMBER, SHADOW, PATTERN, GROOVE = range(9)

# 3 x 5 glyphs, rows top to bottom, '#' set.
GLYPHS = {
    '0': ["###", "#.#", "#.#", "#.#", "###"], '1': [".#.", "##.", ".#.", ".#.", "###"],
    '2': ["###", "..#", "###", "#..", "###"], '3': ["###", "..#", ".##", "..#", "###"],
    '4': ["#.#", "#.#", "###", "..#", "..#"], '5': ["###", "#..", "###", "..#", "###"],
    '6': ["###", "#..", "###", "#.#", "###"], '7': ["###", "..#", ".#.", ".#.", ".#."],
    '8': ["###", "#.#", "###", "#.#", "###"], '9': ["###", "#.#", "###", "..#", "###"],
    'A': [".#.", "#.#", "###", "#.#", "#.#"], 'B': ["##.", "#.#", "##.", "#.#", "##."],
    'C': [".##", "#..", "#..", "#..", ".##"], 'D': ["##.", "#.#", "#.#", "#.#", "##."],
    'E': ["###", "#..", "##.", "#..", "###"], 'F': ["###", "#..", "##.", "#..", "#.."],
    'G': [".##", "#..", "#.#", "#.#", ".##"], 'H': ["#.#", "#.#", "###", "#.#", "#.#"],
    'I': ["###", ".#.", ".#.", ".#.", "###"], 'J': ["..#", "..#", "..#", "#.#", ".#."],
    'K': ["#.#", "#.#", "##.", "#.#", "#.#"], 'L': ["#..", "#..", "#..", "#..", "###"],
    'M': ["#.#", "###", "###", "#.#", "#.#"], 'N': ["##.", "#.#", "#.#", "#.#", "#.#"],
    'O': [".#.", "#.#", "#.#", "#.#", ".#."], 'P': ["##.", "#.#", "##.", "#..", "#.."],
    'Q': [".#.", "#.#", "#.#", "##.", ".##"], 'R': ["##.", "#.#", "##.", "#.#", "#.#"],
    'S': [".##", "#..", ".#.", "..#", "##."], 'T': ["###", ".#.", ".#.", ".#.", ".#."],
    'U': ["#.#", "#.#", "#.#", "#.#", "###"], 'V': ["#.#", "#.#", "#.#", "#.#", ".#."],
    'W': ["#.#", "#.#", "###", "###", "#.#"], 'X': ["#.#", "#.#", ".#.", "#.#", "#.#"],
    'Y': ["#.#", "#.#", ".#.", ".#.", ".#."], 'Z': ["###", "..#", ".#.", "#..", "###"],
    '-': ["...", "...", "###", "...", "..."], '=': ["...", "###", "...", "###", "..."],
    '[': ["##.", "#..", "#..", "#..", "##."], ']': [".##", "..#", "..#", "..#", ".##"],
    '^': [".#.", "###", "#.#", "...", "..."], 'v': ["...", "...", "#.#", "###", ".#."],
    '<': ["..#", ".##", "###", ".##", "..#"], '>': ["#..", "##.", "###", "##.", "#.."],
    ' ': ["...", "...", "...", "...", "..."],
}

# The keys: name, the output bit (None for the other keys), the rectangles
# (x, y, width, height) of its hot zones.
def row(y, h, keys):
    return [(name, bit, [(x, y, w, h)]) for name, bit, x, w in keys]

KEYS = (
    row(6, 12, [("F%d" % (i + 1), None, x, 16) for i, x in
                enumerate([39, 55, 71, 87, 110, 126, 142, 158, 182, 198, 214, 230])]) +
    row(22, 16, [("1", 0, 23, 16), ("2", 1, 39, 16), ("3", 2, 55, 16), ("4", 3, 71, 16),
                 ("5", 4, 87, 16), ("6", 5, 103, 16), ("7", 6, 119, 15), ("8", 7, 134, 16),
                 ("9", 8, 150, 16), ("0", 9, 166, 16), ("-", 10, 182, 16), ("=", 11, 198, 16)]) +
    row(38, 16, [("Q", 12, 31, 16), ("W", 13, 47, 15), ("E", 14, 63, 16), ("R", 15, 79, 16),
                 ("T", 16, 95, 16), ("Y", 17, 111, 16), ("U", 18, 127, 16), ("I", 19, 143, 15),
                 ("O", 20, 158, 16), ("P", 21, 174, 16), ("[", 22, 190, 16), ("]", 23, 206, 16)]) +
    row(54, 16, [("A", 24, 39, 16), ("S", 25, 55, 16), ("D", 26, 71, 16), ("F", 27, 87, 16),
                 ("G", 28, 103, 16), ("H", 29, 119, 16), ("J", 30, 135, 15), ("K", 31, 150, 16)]) +
    [("HOME", None, [(269, 22, 16, 16)]), ("END", None, [(269, 38, 16, 16)]),
     ("^", None, [(269, 69, 16, 16)]), ("v", None, [(269, 85, 16, 16)]),
     ("<", None, [(253, 85, 16, 16)]), (">", None, [(285, 85, 16, 16)]),
     ("SPACE", None, [(67, 85, 99, 16)]),
     ("ENTER", None, [(214, 54, 32, 16), (222, 38, 24, 32)])]
)
SHORT_NAMES = {"HOME": "HOM", "ENTER": "ENT"}


def blank():
    return [[PANEL] * W for _ in range(H)]


def text_width(text):
    return 4 * len(text) - 1


def draw_text(img, text, x, y, colour):
    for i, ch in enumerate(text):
        glyph = GLYPHS[ch]
        for gy, line in enumerate(glyph):
            for gx, c in enumerate(line):
                if c == '#':
                    img[y + gy][x + 4 * i + gx] = colour


def draw_key(img, rects, label, colour):
    inside = set()
    for x, y, w, h in rects:
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                inside.add((xx, yy))
    for (xx, yy) in inside:
        edge = any((xx + dx, yy + dy) not in inside for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        if edge:
            img[yy][xx] = BORDER
        elif (xx, yy + 2) not in inside:
            img[yy][xx] = SHADOW
        elif (xx, yy - 2) not in inside or (xx - 2, yy) not in inside:
            img[yy][xx] = LIGHT
        else:
            img[yy][xx] = FACE
    # The label goes into the largest rectangle (for Enter the tall one).
    x, y, w, h = max(rects, key=lambda r: r[2] * r[3])
    tw = text_width(label)
    if tw > w - 4:
        return
    draw_text(img, label, x + (w - tw) // 2, y + (h - 5) // 2, colour)


def picture(with_outputs):
    img = blank()
    # Grooves between the blocks of the keyboard, drawn first.
    for x in range(16, 250):
        img[4][x] = GROOVE
        img[104][x] = GROOVE
    for y in range(4, 105):
        img[y][16] = GROOVE
        img[y][249] = GROOVE
    for name, bit, rects in KEYS:
        if with_outputs and bit is not None:
            draw_key(img, rects, str(bit), NUMBER)
        else:
            label = SHORT_NAMES.get(name, name)
            draw_key(img, rects, label, PATTERN if name.startswith("F") and len(name) > 1 else NAME)
    return img


def write_bmp(path, img):
    row_bytes = (W * 4 + 31) // 32 * 4
    pixels = bytearray()
    for y in range(H - 1, -1, -1):
        line = bytearray(row_bytes)
        for x in range(W):
            v = img[y][x]
            if x % 2 == 0:
                line[x // 2] |= v << 4
            else:
                line[x // 2] |= v
        pixels += line
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 4, 0, len(pixels), 2835, 2835, 16, 16)
    with open(path, "wb") as f:
        f.write(header + info + palette + pixels)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "brisel", "shell", "res")
    write_bmp(os.path.join(out, "keyboard_keys.bmp"), picture(False))
    write_bmp(os.path.join(out, "keyboard_outputs.bmp"), picture(True))


if __name__ == "__main__":
    main()
