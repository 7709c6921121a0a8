"""Card drawings of Talmor, the silent monastery.

Loaded by scripts/gen-cards.py, which gives this module its names (font,
colour, px, text_centered, SIZE, COLOURS, machine_data, ...). Every object a
card's text names gets a picture of its own here; the maze, the bells and the
hymn are drawn from the machines' data files, so the cards and the screens
cannot disagree. Nothing drawn here is a word: pictures are shared by every
language, so they carry only numbers, Roman numerals and signs.
"""
import math as _m

INK = (34, 26, 18)
STONE = (168, 158, 142)
STONE_DARK = (110, 100, 88)
WOOD = (122, 80, 44)
WOOD_DARK = (70, 44, 24)
IRON = (58, 58, 64)
BRASS = (206, 164, 72)
SILVER = (204, 210, 218)
SNOW = (244, 248, 252)
FLAME = (255, 196, 64)
PARCHMENT = (240, 226, 190)

# The four signs of the bells (and of the great bell's call) and the four
# colours of the chapel window, each colour with a shape of its own so that
# nobody needs to tell the colours apart.
PANES = {"red": "triangle", "blue": "diamond", "green": "circle", "gold": "square"}


def _sym(d, mark, c, size, fill, stroke=2, stroke_fill=(0, 0, 0)):
    f = font("DejaVuSans-Bold.ttf", size)
    d.text(c, mark, font=f, fill=fill, anchor="mm", stroke_width=stroke, stroke_fill=stroke_fill)


def _txt(d, c, s, size, fill=INK, face="DejaVuSans-Bold.ttf", stroke=0, stroke_fill=None):
    text_centered(d, c, s, size, fill, face=face, stroke=stroke, stroke_fill=stroke_fill)


def _shape(d, kind, c, r, fill, outline=None, width=2):
    x, y = c
    if kind == "triangle":
        d.polygon([(x, y - r), (x + r * 0.95, y + r * 0.75), (x - r * 0.95, y + r * 0.75)], fill=fill, outline=outline,
                  width=width)
    elif kind == "diamond":
        d.polygon([(x, y - r), (x + r, y), (x, y + r), (x - r, y)], fill=fill, outline=outline, width=width)
    elif kind == "circle":
        d.ellipse([x - r * 0.85, y - r * 0.85, x + r * 0.85, y + r * 0.85], fill=fill, outline=outline, width=width)
    else:
        d.rectangle([x - r * 0.75, y - r * 0.75, x + r * 0.75, y + r * 0.75], fill=fill, outline=outline, width=width)


def _shade(rgb, k):
    return tuple(max(0, min(255, int(v * k))) for v in rgb)


# ---------------------------------------------------------------- the brothers' numerals
# One sign per number: a vertical stave, the units at its top right, the tens
# at its top left, the hundreds at its bottom right, the thousands at its
# bottom left. Each digit is a few strokes in its corner, given here for the
# units' corner (x away from the stave, y from the stave's end inwards).
_DIGIT = {
    1: [((0, 0), (1, 0))],
    2: [((0, 0.5), (1, 0.5))],
    3: [((0, 0), (1, 0.5))],
    4: [((0, 0.5), (1, 0))],
    5: [((0, 0), (1, 0)), ((0, 0.5), (1, 0))],
    6: [((1, 0), (1, 0.5))],
    7: [((0, 0), (1, 0)), ((1, 0), (1, 0.5))],
    8: [((0, 0.5), (1, 0.5)), ((1, 0), (1, 0.5))],
    9: [((0, 0), (1, 0)), ((0, 0.5), (1, 0.5)), ((1, 0), (1, 0.5))],
}


def numeral(d, c, h, number, fill=INK, width=None):
    """The brothers' sign for `number` (0 to 9999), `h` pixels tall, centred on c."""
    width = width or max(3, int(h / 14))
    x0, y0 = c
    top, bottom = y0 - h / 2, y0 + h / 2
    d.line([(x0, top), (x0, bottom)], fill=fill, width=width)
    wx, wy = h * 0.34, h * 0.62
    digits = [number % 10, number // 10 % 10, number // 100 % 10, number // 1000 % 10]
    corners = [(1, top, 1), (-1, top, 1), (1, bottom, -1), (-1, bottom, -1)]
    for digit, (sx, ey, sy) in zip(digits, corners):
        for (ax, ay), (bx, by) in _DIGIT.get(digit, []):
            a = (x0 + sx * ax * wx, ey + sy * ay * wy)
            b = (x0 + sx * bx * wx, ey + sy * by * wy)
            d.line([a, b], fill=fill, width=width)
            for p in (a, b):
                r = width / 2 - 0.5
                d.ellipse([p[0] - r, p[1] - r, p[0] + r, p[1] + r], fill=fill)


def _torn_edge(d, x, top, bottom, side, fill):
    """A ragged vertical edge at x; the paper lies on `side` (-1 left, 1 right)."""
    pts, y, k = [], top, 0
    while y < bottom:
        pts.append((x + (9 if k % 2 else -7) + (k * 7 % 5), y))
        y += 14
        k += 1
    pts.append((x, bottom))
    far = 0 if side < 0 else SIZE[0]
    d.polygon([(far, top)] + pts + [(far, bottom)], fill=fill)


def draw_torn_page(d, it, c, img):
    left = it.get("half") == "left"
    top, bottom = 40, SIZE[1] - 40
    page = [24, top, SIZE[0] - 24, bottom]
    d.rectangle(page, fill=PARCHMENT, outline=(150, 120, 80), width=3)
    # The tear: the missing half shows the table under it.
    _torn_edge(d, SIZE[0] - 70 if left else 70, top - 4, bottom + 4, 1 if left else -1, (120, 84, 50))
    if left:
        cells = [(n, n) for n in range(1, 6)]
        xs = [90 + i * 104 for i in range(5)]
        for (value, label), x in zip(cells, xs):
            numeral(d, (x, 170), 150, value)
            _txt(d, (x, 300), label, 46)
    else:
        xs = [150 + i * 110 for i in range(4)]
        for n, x in zip(range(6, 10), xs):
            numeral(d, (x, 120), 120, n)
            _txt(d, (x, 210), str(n), 40)
        for value, x in zip((10, 100, 1000), (190, 340, 490)):
            numeral(d, (x, 300), 96, value, fill=(90, 40, 30))
            _txt(d, (x + 62, 300), str(value), 30, fill=(90, 40, 30))


# ---------------------------------------------------------------- small things drawn often
def _arch(d, box, fill, outline=INK, width=4):
    x0, y0, x1, y1 = box
    r = (x1 - x0) / 2
    d.pieslice([x0, y0, x1, y0 + 2 * r], 180, 360, fill=fill)
    d.rectangle([x0, y0 + r, x1, y1], fill=fill)
    d.arc([x0, y0, x1, y0 + 2 * r], 180, 360, fill=outline, width=width)
    d.line([(x0, y0 + r), (x0, y1)], fill=outline, width=width)
    d.line([(x1, y0 + r), (x1, y1)], fill=outline, width=width)
    d.line([(x0, y1), (x1, y1)], fill=outline, width=width)


def _planks(d, box, fill=WOOD, line=WOOD_DARK):
    x0, y0, x1, y1 = box
    for x in range(int(x0) + 22, int(x1), 22):
        d.line([(x, y0), (x, y1)], fill=line, width=2)


def _door(d, box, fill=WOOD, plate=None, arch=True):
    if arch:
        _arch(d, box, fill)
    else:
        d.rectangle(box, fill=fill, outline=INK, width=4)
    x0, y0, x1, y1 = box
    r = (x1 - x0) / 2 if arch else 0
    _planks(d, [x0, y0 + r, x1, y1])
    d.ellipse([x1 - 26, (y0 + y1) / 2 + 10, x1 - 12, (y0 + y1) / 2 + 24], fill=BRASS)
    if plate:
        cx = (x0 + x1) / 2
        py = y0 + r + 18
        d.rectangle([cx - 54, py, cx + 54, py + 44], fill=(246, 234, 212), outline=INK, width=2)
        _txt(d, (cx, py + 22), plate, 34)


def _bell(d, c, s, fill=BRASS, outline=(90, 60, 20)):
    x, y = c
    pts = [(x - 48 * s, y + 40 * s), (x - 40 * s, y + 24 * s), (x - 32 * s, y - 24 * s), (x - 18 * s, y - 42 * s),
           (x, y - 48 * s), (x + 18 * s, y - 42 * s), (x + 32 * s, y - 24 * s), (x + 40 * s, y + 24 * s),
           (x + 48 * s, y + 40 * s)]
    d.polygon(pts, fill=fill, outline=outline)
    d.rectangle([x - 8 * s, y - 60 * s, x + 8 * s, y - 46 * s], fill=outline)
    d.ellipse([x - 9 * s, y + 36 * s, x + 9 * s, y + 54 * s], fill=outline)


def _monk(d, c, s, robe=(110, 74, 50)):
    x, y = c
    d.polygon([(x - 30 * s, y + 70 * s), (x - 20 * s, y - 40 * s), (x + 20 * s, y - 40 * s), (x + 30 * s, y + 70 * s)],
              fill=robe, outline=_shade(robe, 0.6))
    d.ellipse([x - 17 * s, y - 74 * s, x + 17 * s, y - 40 * s], fill=(226, 196, 160))
    d.pieslice([x - 22 * s, y - 80 * s, x + 22 * s, y - 36 * s], 180, 360, fill=_shade(robe, 0.85))


def _candle(d, base, h, lit, w=12):
    x, y = base
    d.rectangle([x - w / 2, y - h, x + w / 2, y], fill=(246, 240, 220), outline=(120, 110, 90))
    d.line([(x, y - h), (x, y - h - 8)], fill=INK, width=2)
    if lit:
        d.polygon([(x, y - h - 34), (x + 9, y - h - 12), (x, y - h - 4), (x - 9, y - h - 12)], fill=FLAME,
                  outline=(200, 120, 20))


def _emblem(d, kind, c, s):
    x, y = c
    if kind == "bell":
        _bell(d, (x, y + 4 * s), 0.42 * s)
    elif kind == "ladle":
        d.line([(x - 4 * s, y - 24 * s), (x + 4 * s, y + 10 * s)], fill=(150, 110, 70), width=int(6 * s))
        d.pieslice([x - 10 * s, y + 2 * s, x + 18 * s, y + 28 * s], 0, 180, fill=(150, 110, 70))
    elif kind == "book":
        d.rectangle([x - 20 * s, y - 14 * s, x + 20 * s, y + 16 * s], fill=(120, 30, 30), outline=INK, width=2)
        d.line([(x, y - 14 * s), (x, y + 16 * s)], fill=(230, 200, 120), width=int(3 * s))
    elif kind == "key":
        d.ellipse([x - 18 * s, y - 10 * s, x - 2 * s, y + 6 * s], outline=BRASS, width=int(5 * s))
        d.line([(x - 2 * s, y - 2 * s), (x + 22 * s, y - 2 * s)], fill=BRASS, width=int(5 * s))
        d.line([(x + 16 * s, y - 2 * s), (x + 16 * s, y + 8 * s)], fill=BRASS, width=int(4 * s))
    elif kind == "quill":
        d.polygon([(x - 16 * s, y + 20 * s), (x + 14 * s, y - 24 * s), (x + 6 * s, y - 4 * s)], fill=(240, 240, 236),
                  outline=INK)
        d.line([(x - 16 * s, y + 20 * s), (x - 20 * s, y + 26 * s)], fill=INK, width=int(3 * s))
    elif kind == "lantern":
        d.rectangle([x - 12 * s, y - 14 * s, x + 12 * s, y + 18 * s], fill=(250, 220, 120), outline=IRON, width=int(3 * s))
        d.arc([x - 10 * s, y - 30 * s, x + 10 * s, y - 6 * s], 180, 360, fill=IRON, width=int(3 * s))


def _vegetable(d, kind, c, s):
    x, y = c
    if kind == "leek":
        d.rounded_rectangle([x - 9 * s, y - 10 * s, x + 9 * s, y + 34 * s], radius=int(8 * s), fill=(244, 244, 230),
                            outline=(120, 120, 100))
        for dx, tip in ((-14, -40), (0, -46), (14, -38)):
            d.polygon([(x - 6 * s, y - 6 * s), (x + 6 * s, y - 6 * s), (x + dx * s, y + tip * s)], fill=(70, 150, 60),
                      outline=(40, 90, 30))
    elif kind == "turnip":
        d.ellipse([x - 26 * s, y - 18 * s, x + 26 * s, y + 30 * s], fill=(246, 240, 236), outline=(120, 90, 110))
        d.chord([x - 26 * s, y - 18 * s, x + 26 * s, y + 30 * s], 180, 360, fill=(150, 70, 140))
        d.polygon([(x, y + 30 * s), (x - 4 * s, y + 44 * s), (x + 4 * s, y + 44 * s)], fill=(200, 180, 170))
        for dx in (-12, 0, 12):
            d.line([(x, y - 16 * s), (x + dx * s, y - 42 * s)], fill=(60, 140, 50), width=int(5 * s))
    elif kind == "cabbage":
        d.ellipse([x - 32 * s, y - 28 * s, x + 32 * s, y + 32 * s], fill=(120, 180, 90), outline=(50, 100, 40), width=2)
        for k in range(3):
            d.arc([x - (24 - 7 * k) * s, y - (22 - 7 * k) * s, x + (24 - 7 * k) * s, y + (26 - 7 * k) * s], 200, 340,
                  fill=(60, 120, 50), width=int(3 * s))
    else:  # onion
        d.polygon([(x, y - 40 * s), (x + 10 * s, y - 24 * s), (x + 28 * s, y + 4 * s), (x + 20 * s, y + 26 * s),
                   (x - 20 * s, y + 26 * s), (x - 28 * s, y + 4 * s), (x - 10 * s, y - 24 * s)], fill=(200, 140, 60),
                  outline=(120, 70, 20))
        d.line([(x, y - 30 * s), (x, y + 20 * s)], fill=(150, 90, 30), width=2)
        for dx in (-6, 6):
            d.line([(x + dx * s, y + 26 * s), (x + dx * 1.6 * s, y + 34 * s)], fill=(150, 110, 70), width=2)


def _dials(d, c, kinds, step, r, picture):
    """A row of round dials of a lock, each showing its picture."""
    for k, kind in enumerate(kinds):
        dx = c[0] + (k - (len(kinds) - 1) / 2) * step
        d.ellipse([dx - r, c[1] - r, dx + r, c[1] + r], fill=(236, 226, 200), outline=INK, width=3)
        picture(kind, (dx, c[1]))


def _ladder(d, x, top, bottom, w=40, fill=WOOD, rungs=True):
    d.line([(x - w / 2, top), (x - w / 2, bottom)], fill=fill, width=6)
    d.line([(x + w / 2, top), (x + w / 2, bottom)], fill=fill, width=6)
    if rungs:
        y = bottom - 14
        while y > top + 6:
            d.line([(x - w / 2, y), (x + w / 2, y)], fill=fill, width=5)
            y -= 24


# ---------------------------------------------------------------- act I: before the gate
def draw_monastery(d, it, c, img):
    x, y = c
    # The mountain behind, then the walls, the tower and the chapel.
    d.polygon([(0, y + 10), (140, y - 150), (260, y - 60), (420, y - 190), (660, y - 20), (660, y + 200), (0, y + 200)],
              fill=(150, 166, 186))
    d.polygon([(370, y - 150), (420, y - 190), (470, y - 150)], fill=SNOW)
    d.rectangle([90, y - 30, 570, y + 120], fill=STONE, outline=STONE_DARK, width=3)
    for k in range(90, 570, 40):
        d.rectangle([k, y - 46, k + 22, y - 30], fill=STONE, outline=STONE_DARK, width=2)
    d.rectangle([400, y - 170, 480, y + 120], fill=(176, 166, 150), outline=STONE_DARK, width=3)
    d.polygon([(392, y - 170), (440, y - 230), (488, y - 170)], fill=(110, 60, 48), outline=INK)
    _arch(d, [424, y - 150, 456, y - 104], (40, 32, 30), width=2)
    _bell(d, (440, y - 118), 0.26)
    _arch(d, [240, y + 20, 330, y + 120], WOOD_DARK)
    d.rectangle([60, y + 118, 600, y + 140], fill=SNOW)


def draw_gate(d, it, c, img):
    x, y = c
    d.rectangle([x - 170, y - 170, x + 170, y + 170], fill=STONE, outline=STONE_DARK, width=4)
    for row in range(-170, 170, 34):
        off = 0 if (row // 34) % 2 == 0 else 30
        for col in range(-170 - off, 170, 60):
            d.rectangle([x + col, y + row, x + col + 58, y + row + 32], outline=STONE_DARK, width=1)
    # The carving above the gate, on a lintel of its own.
    d.rectangle([x - 100, y - 150, x + 100, y - 96], fill=(190, 180, 160), outline=INK, width=3)
    _txt(d, (x, y - 123), "CCII", 40, fill=(60, 46, 34), face="DejaVuSerif.ttf")
    _door(d, [x - 90, y - 80, x + 90, y + 170], WOOD)
    # The lock's four wheels of numbers.
    for k in range(4):
        wx = x - 45 + k * 30
        d.rectangle([wx - 12, y + 40, wx + 12, y + 72], fill=IRON, outline=INK, width=2)
        d.line([(wx - 10, y + 56), (wx + 10, y + 56)], fill=(150, 150, 156), width=2)
    d.rectangle([x - 200, y + 170, x + 200, y + 200], fill=SNOW)


def draw_sign(d, it, c, img):
    x, y = c
    d.rectangle([x - 6, y - 20, x + 6, y + 130], fill=WOOD_DARK)
    # A warning board: a red triangle over a slab of snow, and the weight.
    d.polygon([(x - 80, y - 110), (x + 80, y - 110), (x + 86, y + 10), (x - 86, y + 10)], fill=(236, 226, 200),
              outline=INK)
    d.polygon([(x, y - 100), (x + 34, y - 44), (x - 34, y - 44)], fill=(200, 50, 40), outline=INK)
    _txt(d, (x, y - 62), "!", 36, fill=(250, 250, 250))
    _txt(d, (x, y - 16), "8000 kg", 34)
    d.polygon([(x - 60, y + 130), (x + 60, y + 130), (x + 40, y + 110), (x - 40, y + 110)], fill=SNOW)


WINDOW_PANES = ["gold", "red", "green", "green", "blue", "red", "green", "gold", "red", "green"]


def _window_panes(c):
    """The panes of the chapel window, two to a row, as (colour, box)."""
    x, y = c
    w, h = 108, 68
    out = []
    for i, colour_name in enumerate(WINDOW_PANES):
        col, row = i % 2, i // 2
        x0 = x - w + col * w
        y0 = y - 170 + row * h
        out.append((colour_name, [x0, y0, x0 + w, y0 + h]))
    return out


def draw_window(d, it, c, img):
    x, y = c
    d.rectangle([x - 150, y - 210, x + 150, y + 210], fill=STONE_DARK)
    _arch(d, [x - 120, y - 190, x + 120, y + 190], (60, 60, 70), width=6)
    for name, (x0, y0, x1, y1) in _window_panes(c):
        base = colour(name)
        d.rectangle([x0 + 3, y0 + 3, x1 - 3, y1 - 3], fill=base)
        # The pane's sign sits in its left half; the right half is clear glass colour.
        _shape(d, PANES[name], (x0 + 30, (y0 + y1) / 2), 19, _shade(base, 0.55), outline=(20, 20, 20))
        d.rectangle([x0, y0, x1, y1], outline=(36, 34, 40), width=5)
    d.rectangle([x - 120, y + 170, x + 120, y + 190], fill=(60, 60, 70))


def draw_lodge(d, it, c, img):
    x, y = c
    d.polygon([(x - 230, y - 40), (x, y - 180), (x + 230, y - 40)], fill=(90, 54, 40), outline=INK)
    d.polygon([(x - 200, y - 60), (x, y - 170), (x + 200, y - 60)], fill=SNOW)
    d.rectangle([x - 200, y - 40, x + 200, y + 150], fill=STONE, outline=STONE_DARK, width=4)
    _door(d, [x - 40, y, x + 50, y + 150], WOOD, arch=False)
    # The broom by the door, the lantern on its nail.
    d.line([(x - 110, y + 150), (x - 90, y - 10)], fill=(150, 110, 60), width=7)
    d.polygon([(x - 130, y + 150), (x - 86, y + 150), (x - 100, y + 96)], fill=(170, 130, 70), outline=(90, 60, 30))
    d.line([(x + 130, y - 20), (x + 130, y + 6)], fill=INK, width=3)
    d.rectangle([x + 114, y + 6, x + 146, y + 50], fill=(80, 80, 86), outline=IRON, width=3)
    d.rectangle([x + 120, y + 14, x + 140, y + 42], fill=(160, 170, 180))
    d.rectangle([x - 240, y + 150, x + 240, y + 190], fill=SNOW)


def draw_broom(d, it, c, img):
    x, y = c
    d.line([(x - 200, y - 120), (x + 80, y + 40)], fill=(160, 116, 64), width=14)
    for k in range(-6, 7):
        d.line([(x + 70, y + 34), (x + 220 + k * 4, y + 60 + k * 14)], fill=(186, 150, 90), width=4)
    d.line([(x + 66, y + 22), (x + 84, y + 52)], fill=(100, 60, 30), width=10)


def draw_lantern(d, it, c, img):
    x, y = c
    lit = it.get("lit", False)
    if lit:
        for r, a in ((170, 40), (120, 70), (80, 110)):
            d.ellipse([x - r, y - r, x + r, y + r], fill=(120 + a // 2, 90 + a // 2, 40 + a // 4))
    d.arc([x - 50, y - 180, x + 50, y - 90], 180, 360, fill=IRON, width=8)
    d.polygon([(x - 70, y - 110), (x + 70, y - 110), (x + 50, y - 140), (x - 50, y - 140)], fill=(80, 80, 86),
              outline=INK)
    d.rectangle([x - 60, y - 110, x + 60, y + 110], fill=(70, 70, 76), outline=INK, width=4)
    glass = (250, 224, 140) if lit else (150, 166, 180)
    d.rectangle([x - 46, y - 96, x + 46, y + 96], fill=glass)
    for gx in (x - 16, x + 16):
        d.line([(gx, y - 96), (gx, y + 96)], fill=(70, 70, 76), width=4)
    d.rectangle([x - 26, y + 40, x + 26, y + 90], fill=(120, 110, 100), outline=INK, width=2)
    if lit:
        d.polygon([(x, y - 40), (x + 18, y + 10), (x, y + 38), (x - 18, y + 10)], fill=FLAME, outline=(220, 120, 20))
    else:
        d.line([(x, y + 40), (x, y + 20)], fill=INK, width=4)
    d.rectangle([x - 74, y + 110, x + 74, y + 130], fill=(80, 80, 86), outline=INK)



# ---------------------------------------------------------------- the courtyard and the cloister
def draw_courtyard(d, it, c, img):
    x, y = c
    d.rectangle([0, y - 170, SIZE[0], y + 90], fill=STONE, outline=STONE_DARK, width=3)
    doors = [(70, "0604", WOOD), (230, "0710", (140, 90, 50)), (400, None, (90, 60, 50)), (560, None, (100, 70, 60))]
    for dx, plate, wood in doors:
        _door(d, [dx - 56, y - 120, dx + 56, y + 90], wood, plate=plate)
    # The tower door and the abbot's door: a tower roof and a crozier above them.
    d.polygon([(400 - 40, y - 130), (400, y - 168), (400 + 40, y - 130)], fill=(110, 60, 48), outline=INK)
    _bell(d, (400, y - 146), 0.16)
    d.arc([540, y - 168, 580, y - 128], 180, 40, fill=BRASS, width=6)
    d.line([(560, y - 148), (560, y - 124)], fill=BRASS, width=6)
    for dx in (400, 560):
        d.rectangle([dx - 14, y - 10, dx + 14, y + 24], fill=SILVER, outline=INK, width=2)
        d.ellipse([dx - 5, y - 2, dx + 5, y + 8], fill=INK)
    d.rectangle([0, y + 90, SIZE[0], SIZE[1]], fill=SNOW)
    for k in range(7):
        fx = 120 + k * 60
        d.ellipse([fx, y + 120 + (k % 2) * 20, fx + 16, y + 132 + (k % 2) * 20], fill=(214, 222, 232))


def draw_reliquary(d, it, c, img):
    x, y = c
    # Arcades of the cloister behind.
    for k in range(5):
        ax = 20 + k * 128
        _arch(d, [ax, y - 200, ax + 108, y - 40], (92, 84, 74), outline=STONE_DARK, width=3)
    d.rectangle([x - 190, y - 40, x + 190, y + 150], fill=(132, 120, 100), outline=INK, width=4)
    d.polygon([(x - 210, y - 40), (x, y - 110), (x + 210, y - 40)], fill=(150, 136, 112), outline=INK)
    # Each ring shows its sign, or its back when it is still turned away.
    for k, (value, label) in enumerate(zip(it["rings"], ("I", "II"))):
        rx = x - 95 + k * 190
        d.ellipse([rx - 80, y - 20, rx + 80, y + 140], fill=(190, 180, 160), outline=INK, width=5)
        d.ellipse([rx - 64, y - 4, rx + 64, y + 124], outline=(120, 110, 96), width=3)
        if value is None:
            for r in (44, 24):
                d.ellipse([rx - r, y + 60 - r, rx + r, y + 60 + r], outline=(150, 140, 124), width=3)
        else:
            numeral(d, (rx, y + 60), 96, value)
        d.rectangle([rx - 30, y - 64, rx + 30, y - 26], fill=(236, 226, 200), outline=INK, width=2)
        _txt(d, (rx, y - 45), label, 30, face="DejaVuSerif.ttf")


def draw_cloister_clock(d, it, c, img):
    x, y = c
    d.rectangle([x - 150, y - 200, x + 150, y + 200], fill=(120, 82, 50), outline=INK, width=4)
    d.ellipse([x - 120, y - 180, x + 120, y + 60], fill=(244, 236, 214), outline=INK, width=5)
    roman = ["XII", "I", "II", "III", "IIII", "V", "VI", "VII", "VIII", "IX", "X", "XI"]
    for k, r in enumerate(roman):
        a = k * _m.pi / 6
        _txt(d, (x + _m.sin(a) * 94, y - 60 - _m.cos(a) * 94), r, 18, face="DejaVuSerif.ttf")
    # No hands: only the bare pin in the middle.
    d.ellipse([x - 7, y - 67, x + 7, y - 53], fill=INK)
    # Three windows to set: the hour, two for the minutes, the strokes.
    for k, wx in enumerate((x - 96, x - 26, x + 14, x + 96)):
        d.rectangle([wx - 18, y + 92, wx + 18, y + 138], fill=(250, 246, 236), outline=INK, width=3)
    d.line([(x - 60, y + 92), (x - 60, y + 138)], fill=(120, 82, 50), width=2)
    _bell(d, (x + 96, y + 166), 0.2)
    d.ellipse([x - 30, y + 150, x - 16, y + 164], fill=INK)
    d.polygon([(x - 27, y + 160), (x - 19, y + 160), (x - 17, y + 184), (x - 29, y + 184)], fill=INK)


def draw_chapel_door(d, it, c, img):
    x, y = c
    d.rectangle([x - 200, y - 200, x + 200, y + 200], fill=STONE, outline=STONE_DARK, width=3)
    _door(d, [x - 150, y - 190, x + 150, y + 210], (110, 50, 40))
    d.rectangle([x - 140, y + 10, x + 140, y + 110], fill=(60, 50, 44), outline=INK, width=3)
    # The wheels, left to right: red triangle, blue diamond, green circle, gold square.
    for k, name in enumerate(("red", "blue", "green", "gold")):
        wx = x - 105 + k * 70
        d.ellipse([wx - 30, y + 30, wx + 30, y + 90], fill=colour(name), outline=INK, width=3)
        _shape(d, PANES[name], (wx, y + 60), 16, _shade(colour(name), 0.5), outline=(250, 250, 250))


# ---------------------------------------------------------------- the brothers' path: chapel, library, crypt, maze
# The procession on the fresco, from its head (left): the number on each
# brother's breast, what he carries, and whether his candle burns.
FRESCO = [("III", "book", True), ("VI", "ladle", False), ("I", "key", False), ("V", "bell", True),
          ("II", "quill", True), ("IV", "lantern", False)]


def draw_chapel(d, it, c, img):
    x, y = c
    d.polygon([(x - 330, y + 200), (x - 330, y - 80), (x, y - 230), (x + 330, y - 80), (x + 330, y + 200)],
              fill=(84, 76, 70))
    # The fresco on the left wall, the choir book on its stand, the crown before the altar.
    d.rectangle([x - 300, y - 100, x - 120, y + 10], fill=(200, 170, 120), outline=INK, width=3)
    for k in range(4):
        _monk(d, (x - 276 + k * 44, y - 20), 0.5, robe=(120 + 20 * k, 80, 60))
    d.rectangle([x + 30, y + 30, x + 220, y + 90], fill=(210, 200, 180), outline=INK, width=3)
    d.line([(x + 90, y - 210), (x + 90, y - 130)], fill=INK, width=2)
    d.ellipse([x + 20, y - 140, x + 160, y - 110], outline=BRASS, width=6)
    for k in range(6):
        _candle(d, (x + 32 + k * 23, y - 122), 26, False, w=8)
    d.polygon([(x - 80, y + 200), (x - 60, y + 60), (x + 20, y + 60), (x + 40, y + 200)], fill=(110, 80, 50),
              outline=INK)
    d.polygon([(x - 96, y + 60), (x - 10, y + 20), (x + 36, y + 60)], fill=(236, 226, 200), outline=INK)
    d.rectangle([x + 240, y - 60, x + 310, y + 200], fill=WOOD_DARK, outline=INK, width=3)


def draw_choir_book(d, it, c, img):
    x, y = c
    d.polygon([(x - 280, y - 160), (x, y - 140), (x + 280, y - 160), (x + 280, y + 170), (x, y + 190),
               (x - 280, y + 170)], fill=(246, 236, 206), outline=(120, 90, 60))
    d.line([(x, y - 140), (x, y + 190)], fill=(150, 120, 80), width=4)
    # A stave of the night office on the left page.
    for k in range(4):
        d.line([(x - 250, y - 80 + k * 18), (x - 30, y - 80 + k * 18)], fill=(170, 60, 50), width=2)
    for k, filled in enumerate((True, False, True, True, False, True)):
        nx, ny = x - 225 + k * 36, y - 62 + (k % 3) * 14
        if filled:
            d.rectangle([nx - 10, ny - 9, nx + 10, ny + 9], fill=INK)
        else:
            d.rectangle([nx - 10, ny - 9, nx + 10, ny + 9], outline=INK, width=4)
    # The cantor's rule on the right page: a filled note is a stroke of the
    # hammer, a hollow note a hand held still.
    d.rectangle([x + 60, y - 86, x + 100, y - 46], fill=INK)
    d.line([(x + 130, y - 66), (x + 170, y - 66)], fill=INK, width=4)
    d.polygon([(x + 170, y - 76), (x + 186, y - 66), (x + 170, y - 56)], fill=INK)
    d.line([(x + 200, y - 96), (x + 236, y - 60)], fill=WOOD_DARK, width=8)
    d.ellipse([x + 226, y - 70, x + 252, y - 44], fill=WOOD_DARK)
    _txt(d, (x + 214, y - 16), "1", 36)
    d.rectangle([x + 60, y + 36, x + 100, y + 76], outline=INK, width=5)
    d.line([(x + 130, y + 56), (x + 170, y + 56)], fill=INK, width=4)
    d.polygon([(x + 170, y + 46), (x + 186, y + 56), (x + 170, y + 66)], fill=INK)
    d.rounded_rectangle([x + 204, y + 30, x + 244, y + 84], radius=12, fill=(226, 196, 160), outline=INK, width=2)
    _txt(d, (x + 224, y + 110), "0", 36)


def draw_fresco(d, it, c, img):
    x, y = c
    d.rectangle([16, 20, SIZE[0] - 16, SIZE[1] - 20], fill=(214, 186, 140), outline=(120, 90, 60), width=6)
    d.rectangle([28, 32, 70, SIZE[1] - 32], fill=(150, 110, 70))
    _arch(d, [30, 80, 68, 300], (70, 50, 40), width=2)
    for k, (number, carries, lit) in enumerate(FRESCO):
        mx = 120 + k * 96
        robe = [(120, 80, 56), (96, 70, 90), (90, 100, 70), (130, 90, 60), (100, 80, 70), (80, 90, 110)][k]
        _monk(d, (mx, y + 40), 1.0, robe=robe)
        # The number on his breast.
        d.rectangle([mx - 27, y - 22, mx + 27, y + 14], fill=(246, 236, 210), outline=INK, width=2)
        _txt(d, (mx, y - 4), number, 26, face="DejaVuSerif.ttf")
        # What he carries, held before him, and his candle held high in his
        # own hand, close to him, so that nobody takes it for his neighbour's.
        _emblem(d, carries, (mx - 4, y + 56), 1.1)
        d.line([(mx + 26, y + 30), (mx + 38, y - 26)], fill=_shade(robe, 0.7), width=8)
        _candle(d, (mx + 38, y - 26), 40, lit, w=10)


def draw_candle_crown(d, it, c, img):
    x, y = c
    d.line([(x, 0), (x, y - 110)], fill=INK, width=4)
    for dx in (-170, 170):
        d.line([(x, y - 110), (x + dx, y - 30)], fill=INK, width=3)
    d.ellipse([x - 210, y - 60, x + 210, y + 40], outline=BRASS, width=12)
    roman = ["I", "II", "III", "IV", "V", "VI"]
    for k, r in enumerate(roman):
        cx = x - 175 + k * 70
        _candle(d, (cx, y - 10), 70, False, w=22)
        d.rectangle([cx - 28, y + 42, cx + 28, y + 86], fill=(246, 236, 210), outline=INK, width=2)
        _txt(d, (cx, y + 64), r, 27, face="DejaVuSerif.ttf")


def draw_sacristy(d, it, c, img):
    x, y = c
    d.rectangle([x - 260, y - 200, x + 30, y + 170], fill=WOOD, outline=INK, width=4)
    d.line([(x - 115, y - 200), (x - 115, y + 170)], fill=INK, width=3)
    # Vestments on their pegs.
    for k, col in enumerate(((180, 40, 50), (240, 236, 220), (60, 110, 60))):
        vx = x - 220 + k * 70
        d.polygon([(vx - 30, y + 120), (vx - 16, y - 150), (vx + 16, y - 150), (vx + 30, y + 120)], fill=col,
                  outline=INK)
    # The door with the note pinned to it.
    _door(d, [x + 90, y - 190, x + 260, y + 190], (110, 50, 40))
    d.polygon([(x + 130, y - 60), (x + 220, y - 66), (x + 224, y + 30), (x + 134, y + 36)], fill=PARCHMENT,
              outline=(120, 90, 60))
    for k in range(4):
        d.line([(x + 144, y - 40 + k * 18), (x + 210, y - 44 + k * 18)], fill=(120, 100, 80), width=2)
    d.ellipse([x + 172, y - 70, x + 182, y - 60], fill=IRON)


def draw_note(d, it, c, img):
    x, y = c
    d.polygon([(x - 200, y - 150), (x + 190, y - 160), (x + 210, y + 150), (x - 190, y + 160)], fill=PARCHMENT,
              outline=(120, 90, 60))
    for k in range(it.get("lines", 4)):
        d.line([(x - 160, y - 100 + k * 50), (x + 150 - (k == 3) * 120, y - 104 + k * 50)], fill=(110, 90, 70), width=4)
    # The sacristan's mark: a small candle.
    _candle(d, (x + 120, y + 120), 40, False, w=12)
    d.ellipse([x - 14, y - 170, x + 14, y - 142], fill=IRON)


def draw_library(d, it, c, img):
    x, y = c
    spines = it["spines"]
    d.rectangle([40, 20, 620, 400], fill=WOOD_DARK, outline=INK, width=4)
    for row, books in enumerate(spines):
        top = 36 + row * 124
        d.rectangle([50, top + 108, 610, top + 118], fill=WOOD)
        # The shelf's number on its edge, at the left.
        d.rectangle([52, top + 30, 112, top + 72], fill=(236, 226, 200), outline=INK, width=2)
        _txt(d, (82, top + 51), ["I", "II", "III"][row], 28, face="DejaVuSerif.ttf")
        for k, number in enumerate(books):
            bx = 124 + k * 122
            col = [(120, 30, 30), (40, 70, 110), (60, 100, 50), (130, 90, 40)][(row + k) % 4]
            d.rectangle([bx, top + 4, bx + 108, top + 108], fill=col, outline=INK, width=2)
            d.rectangle([bx + 4, top + 34, bx + 104, top + 76], fill=(240, 226, 190), outline=INK, width=2)
            _txt(d, (bx + 54, top + 55), number, 31, face="DejaVuSansMono-Bold.ttf")


def draw_catalogue(d, it, c, img):
    x, y = c
    d.rectangle([x - 220, y - 170, x + 220, y + 170], fill=(90, 40, 30), outline=INK, width=4)
    d.rectangle([x - 200, y - 150, x + 200, y + 150], fill=PARCHMENT)
    # Its columns: shelf (I to III) and place (1st to 4th), as a small grid of the library.
    for row in range(3):
        for col in range(4):
            bx, by = x - 150 + col * 80, y - 110 + row * 80
            d.rectangle([bx, by, bx + 60, by + 60], outline=(150, 120, 80), width=2)
        _txt(d, (x - 178, y - 80 + row * 80), ["I", "II", "III"][row], 20, face="DejaVuSerif.ttf")
    for col in range(4):
        _txt(d, (x - 120 + col * 80, y + 136), str(col + 1), 20)
    d.line([(x + 190, y - 140), (x + 150, y + 10)], fill=INK, width=4)
    d.polygon([(x + 150, y + 10), (x + 144, y + 28), (x + 158, y + 14)], fill=INK)


def draw_dark_stair(d, it, c, img):
    x, y = c
    d.rectangle([0, 0, SIZE[0], SIZE[1]], fill=(20, 18, 16))
    d.polygon([(x - 180, y - 200), (x + 180, y - 200), (x + 80, y + 200), (x - 80, y + 200)], fill=(36, 32, 30))
    for k in range(6):
        sy = y - 150 + k * 50
        w = 170 - k * 16
        d.line([(x - w, sy), (x + w, sy)], fill=(52 - k * 4, 48 - k * 4, 44 - k * 4), width=5)
    # The open bookcase at the top.
    d.rectangle([x - 300, y - 210, x - 190, y + 60], fill=WOOD_DARK, outline=(90, 60, 30), width=3)
    for k in range(4):
        d.rectangle([x - 290, y - 196 + k * 64, x - 200, y - 146 + k * 64], fill=(90, 40, 30))


def draw_crypt_door(d, it, c, img):
    x, y = c
    d.rectangle([x - 200, y - 200, x + 200, y + 200], fill=(60, 56, 52))
    _door(d, [x - 100, y - 170, x + 100, y + 190], (70, 48, 34), plate="9000")
    # The bars sit below the number plate (it ends at y - 8) and the handle
    # (y + 20 to y + 34): a bar across the plate would cut the digits.
    for by in (y + 52, y + 136):
        d.rectangle([x - 110, by, x + 110, by + 16], fill=IRON, outline=INK)
    # The gong hangs to the right, on its own post.
    d.line([(x + 170, y - 120), (x + 170, y + 200)], fill=WOOD_DARK, width=8)
    d.line([(x + 140, y - 120), (x + 200, y - 120)], fill=WOOD_DARK, width=8)
    d.ellipse([x + 134, y - 100, x + 206, y - 28], fill=(190, 140, 60), outline=(110, 70, 20), width=3)


def draw_gong(d, it, c, img):
    x, y = c
    notes = it["notes"]
    d.line([(x - 200, y - 190), (x - 200, y + 200)], fill=WOOD_DARK, width=10)
    d.line([(x + 200, y - 190), (x + 200, y + 200)], fill=WOOD_DARK, width=10)
    d.line([(x - 210, y - 180), (x + 210, y - 180)], fill=WOOD_DARK, width=12)
    for dx in (-50, 50):
        d.line([(x + dx, y - 176), (x + dx * 0.7, y - 140)], fill=INK, width=3)
    d.ellipse([x - 110, y - 150, x + 110, y + 70], fill=(204, 150, 62), outline=(110, 70, 20), width=5)
    d.ellipse([x - 40, y - 80, x + 40, y], fill=(222, 172, 84), outline=(140, 94, 30), width=3)
    # The hammer leaning on the post.
    d.line([(x + 130, y + 196), (x + 180, y + 20)], fill=(150, 110, 60), width=8)
    d.ellipse([x + 160, y - 2, x + 200, y + 38], fill=(90, 60, 30))
    # The plaque under the gong, clear of it: the four notes to play.
    d.rectangle([x - 150, y + 100, x + 150, y + 180], fill=(236, 226, 200), outline=INK, width=3)
    for k, filled in enumerate(notes):
        nx = x - 105 + k * 70
        if filled:
            d.rectangle([nx - 18, y + 122, nx + 18, y + 158], fill=INK)
        else:
            d.rectangle([nx - 18, y + 122, nx + 18, y + 158], outline=INK, width=5)


def draw_message(d, it, c, img):
    x, y = c
    # The folded paper pushed out under the crypt door.
    d.rectangle([x - 300, y - 210, x + 300, y - 10], fill=(60, 48, 36))
    d.rectangle([x - 300, y - 20, x + 300, y - 6], fill=IRON)
    d.rectangle([x - 300, y - 6, x + 300, y + 210], fill=(48, 44, 40))
    d.polygon([(x - 160, y + 6), (x + 150, y - 4), (x + 170, y + 150), (x - 150, y + 170)], fill=PARCHMENT,
              outline=(120, 90, 60))
    d.line([(x - 5, y + 2), (x + 8, y + 160)], fill=(200, 180, 140), width=3)
    for k in range(5):
        d.line([(x - 130, y + 34 + k * 24), (x - 20, y + 32 + k * 24)], fill=(110, 90, 70), width=3)
        d.line([(x + 30, y + 30 + k * 24), (x + 140, y + 28 + k * 24)], fill=(110, 90, 70), width=3)
    # Candlelight under the door.
    d.polygon([(x - 280, y - 6), (x + 280, y - 6), (x + 200, y + 20), (x - 200, y + 20)], fill=(120, 96, 50))


def _maze_geometry(data, c, span):
    xs = [p["x"] for p in data["crossings"]]
    ys = [p["y"] for p in data["crossings"]]
    cols, rows = max(xs) - min(xs), max(ys) - min(ys)
    unit = span / max(cols, rows, 1)
    ox = c[0] - (min(xs) + max(xs)) / 2 * unit
    oy = c[1] + (min(ys) + max(ys)) / 2 * unit
    at = {p["name"]: (ox + p["x"] * unit, oy - p["y"] * unit) for p in data["crossings"]}
    return at, unit


def draw_maze(d, it, c, img):
    data = machine_data(it.get("data", "Machine_Talmor_88"))
    at, unit = _maze_geometry(data, c, 290)
    w = int(unit * 0.46)
    # The corridors as the swept stone floor, the snow left between them.
    d.rectangle([c[0] - 200, c[1] - 200, c[0] + 200, c[1] + 200], fill=(236, 242, 248), outline=STONE_DARK, width=4)
    for a, b in data["links"]:
        (x0, y0), (x1, y1) = at[a], at[b]
        d.rectangle([min(x0, x1) - w / 2, min(y0, y1) - w / 2, max(x0, x1) + w / 2, max(y0, y1) + w / 2],
                    fill=(132, 124, 112))
    ex, ey = at[data["entrance"]]
    # The way in: an arrow at the gate, pointing up, the way the pilgrim faces.
    d.rectangle([ex - w / 2, ey + w / 2, ex + w / 2, ey + w / 2 + 26], fill=(132, 124, 112))
    d.polygon([(ex, ey - 22), (ex + 18, ey + 8), (ex - 18, ey + 8)], fill=(250, 250, 250), outline=INK)
    d.line([(ex, ey + 6), (ex, ey + 40)], fill=(250, 250, 250), width=6)
    # The rope, coiled in its corner.
    rx, ry = at[data["exit"]]
    for k in range(3):
        r = 22 - k * 6
        d.ellipse([rx - r, ry - r, rx + r, ry + r], outline=(214, 180, 110), width=5)


def draw_rope(d, it, c, img):
    x, y = c
    for k in range(5):
        d.arc([x - 230 + k * 14, y - 130 + k * 10, x + 70 - k * 14, y + 110 - k * 10], 0, 360, fill=(200, 166, 106),
              width=12)
    d.line([(x + 40, y + 20), (x + 150, y + 40)], fill=(200, 166, 106), width=12)
    # The lead seal: two signs, each beside its number.
    d.ellipse([x + 130, y - 70, x + 300, y + 140], fill=(150, 152, 160), outline=INK, width=4)
    for k, (mark, number) in enumerate(it["seal"]):
        sy = y - 10 + k * 86
        _sym(d, mark, (x + 184, sy), 46, (250, 250, 250))
        _txt(d, (x + 250, sy), number, 46, fill=(250, 250, 250), stroke=2, stroke_fill=INK)


# ---------------------------------------------------------------- the tower
def draw_silver_key(d, it, c, img):
    x, y = c
    # The bow, a ring wide enough to carry its sign, then the blade.
    d.ellipse([x - 290, y - 130, x - 50, y + 110], fill=SILVER, outline=(110, 116, 126), width=6)
    d.ellipse([x - 250, y - 90, x - 90, y + 70], fill=(236, 238, 242), outline=(110, 116, 126), width=3)
    numeral(d, (x - 170, y - 10), 130, it["bow"])
    # The blade: a broad flat shaft that carries the second sign, then the bits.
    d.rectangle([x - 56, y - 60, x + 270, y + 50], fill=SILVER, outline=(110, 116, 126), width=4)
    d.rectangle([x + 180, y + 50, x + 210, y + 100], fill=SILVER, outline=(110, 116, 126), width=3)
    d.rectangle([x + 230, y + 50, x + 260, y + 86], fill=SILVER, outline=(110, 116, 126), width=3)
    d.rectangle([x + 20, y - 50, x + 160, y + 40], fill=(236, 238, 242), outline=(110, 116, 126), width=2)
    numeral(d, (x + 90, y - 5), 80, it["blade"])


def draw_ringers_room(d, it, c, img):
    x, y = c
    d.rectangle([0, 0, SIZE[0], 40], fill=WOOD_DARK)
    for k in range(4):
        rx = 120 + k * 70
        d.line([(rx, 40), (rx, 300)], fill=(200, 166, 106), width=8)
        d.ellipse([rx - 14, 290, rx + 14, 330], fill=(170, 60, 50))
    # The hymn pinned to the wall, the stair going up at the right.
    d.polygon([(420, 80), (560, 70), (566, 170), (426, 178)], fill=PARCHMENT, outline=(120, 90, 60))
    for k in range(4):
        d.line([(436, 100 + k * 16), (550, 96 + k * 16)], fill=(110, 90, 70), width=2)
    for k in range(3):
        d.ellipse([446 + k * 36, 98 + (k % 2) * 16, 460 + k * 36, 110 + (k % 2) * 16], fill=INK)
    for k in range(6):
        d.rectangle([460 + k * 30, 400 - k * 36, 660, 410 - k * 36], fill=WOOD, outline=WOOD_DARK)


def _bells_layout(data, c, cell):
    cols = data.get("columns", 2)
    n = len(data["bells"])
    rows = (n + cols - 1) // cols
    out = []
    for i, bell in enumerate(data["bells"]):
        col, row = i % cols, i // cols
        bx = c[0] + (col - (cols - 1) / 2) * cell
        by = c[1] + (row - (rows - 1) / 2) * cell
        out.append((bell, (bx, by)))
    return out


def draw_bells(d, it, c, img):
    """The frame of small bells exactly as the machine hangs them: the same
    count, the same rows, the same signs and sizes (from its data file)."""
    data = machine_data(it.get("data", "Machine_Talmor_92"))
    cell = 180
    cols = data.get("columns", 2)
    rows = (len(data["bells"]) + cols - 1) // cols
    w, h = cols * cell, rows * cell
    d.rectangle([c[0] - w / 2 - 14, c[1] - h / 2 - 14, c[0] + w / 2 + 14, c[1] + h / 2 + 14], outline=WOOD_DARK,
                width=10)
    for row in range(rows):
        ty = c[1] - h / 2 + row * cell + 16
        d.line([(c[0] - w / 2, ty), (c[0] + w / 2, ty)], fill=WOOD_DARK, width=8)
    for bell, (bx, by) in _bells_layout(data, c, cell):
        s = 1.5 * bell["size"]
        _bell(d, (bx, by + 6), s)
        _sym(d, bell["mark"], (bx, by + 16), int(30 + 14 * bell["size"]), (60, 40, 14), stroke=0)


def draw_hymn(d, it, c, img):
    """The ringers' hymn: one note per bell struck, higher for a higher bell
    (the bells' pitches come from the machine's own data)."""
    data = machine_data(it.get("data", "Machine_Talmor_92"))
    pitches = sorted({b["pitch"] for b in data["bells"]})
    x, y = c
    d.rectangle([x - 290, y - 150, x + 290, y + 150], fill=(246, 238, 214), outline=(120, 90, 60), width=4)
    lines = len(pitches) + 1
    gap = 40
    base = y + gap * (lines - 1) / 2
    for k in range(lines):
        d.line([(x - 250, base - k * gap), (x + 250, base - k * gap)], fill=(90, 70, 50), width=3)
    seq = data["sequence"]
    for k, index in enumerate(seq):
        rank = pitches.index(data["bells"][index]["pitch"])
        nx = x - 200 + k * (400 / max(1, len(seq) - 1))
        ny = base - gap / 2 - rank * gap
        d.ellipse([nx - 20, ny - 15, nx + 20, ny + 15], fill=INK)
        d.line([(nx + 18, ny), (nx + 18, ny - 70)], fill=INK, width=5)
    # A big bell at the bottom of the stave, a small one at the top.
    _bell(d, (x - 268, base - 14), 0.34)
    _bell(d, (x - 268, base - gap * (lines - 1) + 10), 0.2)


def draw_tower_stair(d, it, c, img):
    x, y = c
    # The newel in the middle, the steps winding round it up into the dark.
    d.rectangle([x - 130, 0, x + 130, SIZE[1]], fill=(70, 64, 58))
    for k in range(8):
        sy = SIZE[1] - 30 - k * 48
        left = k % 2 == 0
        x0, x1 = (x - 124, x - 10) if left else (x + 10, x + 124)
        d.polygon([(x0, sy), (x1, sy - 18), (x1, sy), (x0, sy + 14)], fill=STONE, outline=STONE_DARK)
    d.rectangle([x - 12, 0, x + 12, SIZE[1]], fill=STONE_DARK)
    # The frame of the small bells, halfway up.
    d.rectangle([x + 160, y - 170, x + 310, y - 30], fill=(60, 50, 44), outline=WOOD_DARK, width=8)
    for k in range(2):
        for j in range(2):
            _bell(d, (x + 200 + k * 72, y - 130 + j * 64), 0.3)
    # The slit window with snow blowing in.
    d.rectangle([x - 250, y - 120, x - 220, y + 40], fill=(160, 180, 200), outline=INK, width=3)
    for k in range(6):
        d.ellipse([x - 210 + k * 12, y - 90 + k * 20, x - 204 + k * 12, y - 84 + k * 20], fill=SNOW)


def draw_hatch(d, it, c, img):
    x, y = c
    d.rectangle([0, 0, SIZE[0], SIZE[1]], fill=(40, 36, 34))
    d.polygon([(x - 300, y + 210), (x - 250, y + 150), (x + 250, y + 150), (x + 300, y + 210)], fill=(80, 64, 50))
    for k, (roman, plate) in enumerate(it["ladders"]):
        lx = x - 225 + k * 150
        _ladder(d, lx, -10, y + 150, w=54)
        # At its foot: the ladder's numeral, and the number plate nailed above it.
        d.rectangle([lx - 52, y + 62, lx + 52, y + 108], fill=(236, 226, 200), outline=INK, width=2)
        _txt(d, (lx, y + 85), plate, 31, face="DejaVuSansMono-Bold.ttf")
        d.ellipse([lx - 30, y + 152, lx + 30, y + 204], fill=(236, 226, 200), outline=INK, width=2)
        _txt(d, (lx, y + 178), roman, 27, face="DejaVuSerif.ttf")


def draw_great_bell(d, it, c, img):
    x, y = c
    d.rectangle([x - 260, y - 200, x + 260, y - 170], fill=WOOD_DARK)
    d.ellipse([x + 180, y - 190, x + 250, y - 120], outline=WOOD, width=8)
    _bell(d, (x, y + 20), 3.4, fill=(176, 126, 52), outline=(90, 60, 20))
    # No clapper hangs inside; the rope's end is cut short at the wheel.
    d.polygon([(x - 150, y + 148), (x + 150, y + 148), (x + 150, y + 200), (x - 150, y + 200)], fill=(12, 20, 40))
    d.line([(x + 215, y - 120), (x + 215, y - 90)], fill=(200, 166, 106), width=8)
    d.line([(x + 205, y - 86), (x + 225, y - 94)], fill=(200, 166, 106), width=4)
    d.line([(x - 120, y - 20), (x + 120, y - 20)], fill=(120, 84, 30), width=4)
    d.line([(x - 136, y + 40), (x + 136, y + 40)], fill=(120, 84, 30), width=4)


def draw_bell_chamber(d, it, c, img):
    x, y = c
    stones = [(60, 40), (230, 40), (400, 40), (60, 160), (230, 160), (400, 160), (60, 280), (230, 280), (400, 280)]
    ringers = 4
    for k, (sx, sy) in enumerate(stones):
        d.rectangle([sx, sy, sx + 160, sy + 110], fill=(150 + (k % 3) * 8, 140, 124), outline=STONE_DARK, width=4)
        if k == ringers:
            _bell(d, (sx + 36, sy + 58), 0.36, fill=(90, 80, 70), outline=(60, 50, 40))
            numeral(d, (sx + 110, sy + 55), 80, it["stone"], fill=(50, 40, 30))
        else:
            # A mason's mark: a small cut of his own, nothing more.
            mx, my = sx + 80, sy + 55
            shape = k % 3
            if shape == 0:
                d.line([(mx - 16, my + 12), (mx, my - 14), (mx + 16, my + 12)], fill=STONE_DARK, width=4)
            elif shape == 1:
                d.line([(mx - 14, my - 14), (mx + 14, my + 14)], fill=STONE_DARK, width=4)
                d.line([(mx + 14, my - 14), (mx - 14, my + 14)], fill=STONE_DARK, width=4)
            else:
                d.arc([mx - 16, my - 16, mx + 16, my + 16], 0, 270, fill=STONE_DARK, width=4)
    d.rectangle([590, 30, 650, 400], fill=(150, 170, 196))


def draw_tablet(d, it, c, img):
    x, y = c
    d.rounded_rectangle([x - 280, y - 140, x + 280, y + 140], radius=20, fill=(120, 80, 44), outline=INK, width=4)
    d.rounded_rectangle([x - 250, y - 110, x + 250, y + 110], radius=12, fill=(196, 168, 90))
    marks = it["marks"]
    for k, mark in enumerate(marks):
        mx = x - 195 + k * 130
        _sym(d, mark, (mx, y), 84, (70, 50, 20), stroke=0)
        if k < len(marks) - 1:
            d.line([(mx + 48, y), (mx + 78, y)], fill=(70, 50, 20), width=5)
            d.polygon([(mx + 78, y - 10), (mx + 90, y), (mx + 78, y + 10)], fill=(70, 50, 20))


# ---------------------------------------------------------------- the abbot: refectory, kitchen, cell
def draw_refectory(d, it, c, img):
    x, y = c
    # The long table with its cold bowls.
    d.rectangle([20, 300, 460, 330], fill=WOOD, outline=INK, width=3)
    for lx in (40, 430):
        d.rectangle([lx, 330, lx + 14, 400], fill=WOOD_DARK)
    for k in range(8):
        bx = 44 + k * 52
        d.chord([bx, 282, bx + 34, 312], 0, 180, fill=(190, 170, 140), outline=INK)
    # The cook's slate: each vegetable beside its number.
    d.rectangle([30, 24, 300, 270], fill=(50, 56, 54), outline=WOOD, width=8)
    for k, (veg, roman) in enumerate(it["slate"]):
        sy = 58 + k * 56
        _vegetable(d, veg, (80, sy), 0.62)
        _txt(d, (190, sy), roman, 34, fill=(236, 236, 230), face="DejaVuSerif.ttf")
    # The hearth with its tin box, and the kitchen door at the back.
    d.rectangle([330, 120, 470, 270], fill=STONE_DARK, outline=INK, width=3)
    d.rectangle([350, 170, 450, 270], fill=(30, 24, 20))
    d.rectangle([370, 226, 430, 262], fill=(150, 154, 160), outline=INK, width=2)
    _door(d, [500, 60, 630, 300], (130, 90, 50), arch=False)


def draw_kitchen_door(d, it, c, img):
    x, y = c
    _door(d, [x - 200, y - 200, x + 200, y + 210], (130, 90, 50), arch=False)
    d.rectangle([x - 180, y - 40, x + 180, y + 110], fill=(70, 60, 50), outline=INK, width=3)
    _dials(d, (x, y + 30), it["wheels"], 88, 40, lambda kind, at: _vegetable(d, kind, at, 0.62))


def draw_kitchen(d, it, c, img):
    x, y = c
    d.rectangle([20, 40, 260, 360], fill=STONE_DARK, outline=INK, width=4)
    d.rectangle([50, 180, 230, 360], fill=(30, 24, 20))
    d.ellipse([90, 200, 190, 300], fill=(60, 60, 66), outline=INK, width=4)
    # The shelf: salt, honey, and the lamp oil between them.
    d.rectangle([300, 180, 640, 196], fill=WOOD)
    d.rectangle([330, 110, 390, 180], fill=(240, 240, 236), outline=INK, width=2)
    d.rounded_rectangle([540, 100, 610, 180], radius=16, fill=(220, 160, 50), outline=INK, width=2)
    d.polygon([(440, 180), (430, 120), (455, 96), (485, 96), (510, 120), (500, 180)], fill=(120, 140, 90),
              outline=INK)
    d.rectangle([458, 80, 482, 98], fill=(150, 110, 60))
    d.rectangle([300, 300, 640, 320], fill=WOOD)


def draw_oil_jar(d, it, c, img):
    x, y = c
    d.polygon([(x - 90, y + 160), (x - 120, y - 20), (x - 60, y - 100), (x + 60, y - 100), (x + 120, y - 20),
               (x + 90, y + 160)], fill=(120, 140, 90), outline=INK)
    d.rectangle([x - 40, y - 150, x + 40, y - 98], fill=(150, 110, 60), outline=INK, width=3)
    d.arc([x + 80, y - 80, x + 170, y + 40], 270, 90, fill=(90, 110, 70), width=14)
    # A drop of oil at the lip, and its flame painted on the label.
    d.rectangle([x - 60, y - 10, x + 60, y + 90], fill=(236, 226, 200), outline=INK, width=2)
    d.polygon([(x, y - 2), (x + 18, y + 40), (x, y + 80), (x - 18, y + 40)], fill=FLAME, outline=(200, 120, 20))


def draw_tower_map(d, it, c, img):
    """The tower in cross-section, as the ringers drew it: the hatch floor
    with its four ladders I to IV; one climbs through to the great bell, the
    others stop under the beams. At the foot, the low window and its number."""
    x, y = c
    ink = (70, 50, 40)
    paper = (246, 236, 206)
    d.rectangle([x - 310, y - 200, x + 310, y + 200], fill=paper, outline=(120, 90, 60), width=3)
    d.line([(x - 220, y + 190), (x - 220, y - 140), (x, y - 196), (x + 220, y - 140), (x + 220, y + 190)], fill=ink,
           width=5)
    bell_floor, beams, hatch = y - 70, y - 10, y + 100
    d.line([(x - 220, bell_floor), (x + 220, bell_floor)], fill=ink, width=4)
    d.line([(x - 220, hatch), (x + 220, hatch)], fill=ink, width=4)
    _bell(d, (x, y - 124), 0.7, fill=paper, outline=ink)
    roman = ["I", "II", "III", "IV"]
    xs = [x - 150 + k * 100 for k in range(4)]
    # The beams under the bell chamber: a gap only above the ladder that goes on.
    through = roman.index(it["reaches"])
    for k, lx in enumerate(xs):
        if k == through:
            _ladder(d, lx, bell_floor - 2, hatch, w=30, fill=ink)
        else:
            _ladder(d, lx, beams + 8, hatch, w=30, fill=ink)
    d.line([(x - 220, beams), (xs[through] - 26, beams)], fill=ink, width=10)
    d.line([(xs[through] + 26, beams), (x + 220, beams)], fill=ink, width=10)
    d.rectangle([xs[through] - 22, bell_floor - 6, xs[through] + 22, bell_floor + 6], fill=paper)
    for k, lx in enumerate(xs):
        d.ellipse([lx - 26, hatch + 12, lx + 26, hatch + 58], fill=paper, outline=ink, width=2)
        _txt(d, (lx, hatch + 35), roman[k], 27, fill=ink, face="DejaVuSerif.ttf")
    # The low window of the ringers' room, with its number beside it.
    d.rectangle([x + 224, y + 132, x + 250, y + 180], fill=(200, 220, 236), outline=ink, width=3)
    d.rectangle([x + 226, y + 70, x + 304, y + 118], fill=(236, 226, 200), outline=ink, width=2)
    _txt(d, (x + 265, y + 94), it["window"], 26, fill=ink, face="DejaVuSansMono-Bold.ttf")


def draw_abbot_cell(d, it, c, img):
    x, y = c
    d.rectangle([20, 300, 330, 350], fill=WOOD, outline=INK, width=3)
    d.rectangle([30, 350, 50, 410], fill=WOOD_DARK)
    d.rectangle([300, 350, 320, 410], fill=WOOD_DARK)
    # The journal on the desk.
    d.rectangle([90, 262, 230, 300], fill=(90, 40, 30), outline=INK, width=2)
    d.rectangle([100, 256, 220, 266], fill=PARCHMENT)
    _candle(d, (280, 300), 36, False, w=14)
    # The bed, and the portrait above it in its gilt frame.
    d.rectangle([380, 300, 640, 360], fill=(120, 100, 80), outline=INK, width=3)
    d.rectangle([390, 280, 450, 304], fill=(236, 230, 220))
    # A broad frame: the abbot had it gilded all round.
    # A broad frame, broadest at the foot where a nameplate would sit.
    d.rectangle([400, 12, 590, 282], fill=(200, 150, 60), outline=(120, 80, 20), width=4)
    d.rectangle([412, 24, 578, 270], outline=(226, 182, 90), width=3)
    d.rectangle([448, 60, 542, 196], fill=(70, 60, 60), outline=(120, 80, 20), width=3)
    _monk(d, (495, 156), 0.72, robe=(60, 50, 70))
    d.arc([476, 80, 514, 118], 200, 340, fill=BRASS, width=4)


def draw_chest(d, it, c, img):
    x, y = c
    d.rectangle([x - 250, y - 150, x + 250, y + 150], fill=(90, 84, 76), outline=INK, width=4)
    d.rectangle([x - 220, y - 110, x + 220, y + 130], fill=(110, 70, 40), outline=INK, width=4)
    d.rectangle([x - 220, y - 110, x + 220, y - 60], fill=(130, 86, 50), outline=INK, width=3)
    for bx in (x - 200, x + 200):
        d.rectangle([bx - 8, y - 110, bx + 8, y + 130], fill=IRON)
    _dials(d, (x, y + 22), it["dials"], 100, 42, lambda kind, at: _emblem(d, kind, at, 1.2))


def draw_clock_key(d, it, c, img):
    x, y = c
    d.ellipse([x - 230, y - 100, x - 30, y + 100], fill=BRASS, outline=(120, 80, 20), width=5)
    d.ellipse([x - 200, y - 70, x - 60, y + 70], fill=(250, 244, 226), outline=(120, 80, 20), width=3)
    for k in range(12):
        a = k * _m.pi / 6
        d.line([(x - 130 + _m.sin(a) * 56, y - _m.cos(a) * 56), (x - 130 + _m.sin(a) * 64, y - _m.cos(a) * 64)],
               fill=INK, width=3)
    d.rectangle([x - 36, y - 18, x + 210, y + 18], fill=BRASS, outline=(120, 80, 20), width=3)
    d.rectangle([x + 160, y + 18, x + 186, y + 60], fill=BRASS, outline=(120, 80, 20), width=3)


def draw_journal(d, it, c, img):
    x, y = c
    d.rectangle([x - 240, y - 160, x + 240, y + 170], fill=(90, 40, 30), outline=INK, width=4)
    d.polygon([(x - 226, y - 146), (x, y - 130), (x + 226, y - 146), (x + 226, y + 156), (x, y + 170),
               (x - 226, y + 156)], fill=PARCHMENT, outline=(120, 90, 60))
    d.line([(x, y - 130), (x, y + 170)], fill=(150, 120, 80), width=3)
    for k in range(7):
        ly = y - 100 + k * 36
        d.line([(x - 200, ly), (x - 24, ly + 2)], fill=(110, 90, 70), width=3)
        d.line([(x + 24, ly + 2), (x + 200 - (k == 6) * 90, ly)], fill=(110, 90, 70), width=3)
    d.rectangle([x + 140, y - 170, x + 160, y - 90], fill=(170, 40, 40))


def draw_clapper(d, it, c, img):
    x, y = c
    # The ring is a broad flat loop, so the two signs the text speaks of can be
    # stamped on it: one on its upper half, one on its lower half.
    rx, r_out, r_in = x - 150, 108, 38
    d.rectangle([rx + r_out - 12, y - 16, x + 150, y + 16], fill=IRON)
    d.ellipse([x + 110, y - 80, x + 270, y + 80], fill=(70, 70, 78), outline=INK, width=4)
    d.ellipse([rx - r_out, y - r_out, rx + r_out, y + r_out], fill=(176, 176, 184), outline=INK, width=4)
    d.ellipse([rx - r_in, y - r_in, rx + r_in, y + r_in], fill=(150, 138, 122), outline=INK, width=4)
    for k, (mark, number) in enumerate(it["marks"]):
        my = y - 72 if k == 0 else y + 72
        _sym(d, mark, (rx - 26, my), 44, (40, 40, 46), stroke=0)
        _txt(d, (rx + 26, my), number, 42, fill=(40, 40, 46))


DRAWERS_EXTRA = {}
for _name, _fn in list(globals().items()):
    if _name.startswith("draw_") and callable(_fn) and getattr(_fn, "__code__", None) is not None \
            and _fn.__code__.co_filename.endswith("Talmor.py"):
        DRAWERS_EXTRA["talmor-" + _name[5:].replace("_", "-")] = _fn
