# The drawings of Bruvane's cards: a harbour at night, the harbour office,
# the lighthouse and the smugglers' ship.
#
# Loaded by scripts/gen-cards.py, which hands this module all its names
# (font, colour, px, text_centered, SIZE, COLOURS, GAMEDATA, ...). Every
# drawer takes (d, it, c, img): the draw context, the deck item, its centre
# in pixels and the picture itself.
#
# The numbers a puzzle needs come from the deck item (the bollards' digits,
# the stones, the tide table) or, for the two machines, from the machine's
# own data file, so the card always shows what the screen will ask for.

W, H = SIZE
INK = (24, 20, 16)
CHALK = (236, 232, 220)
WOOD = (120, 80, 44)
DARK_WOOD = (70, 46, 26)
STONE = (112, 108, 100)
METAL = (92, 98, 106)
BRASS = (196, 156, 60)
SEA = (18, 36, 58)


def bruvane_machine(name):
    """A data-form machine of this adventure, as the game reads it."""
    with open(os.path.join(GAMEDATA, "Bruvane", "Machines", name + ".json"), encoding="utf-8") as f:
        return json.load(f)


def bv_font(size, face="DejaVuSans-Bold.ttf"):
    return font(face, size)


def bv_text(d, xy, text, size, fill=INK, face="DejaVuSans-Bold.ttf", anchor="mm", stroke=0, stroke_fill=None):
    d.text(xy, str(text), font=bv_font(size, face), fill=fill, anchor=anchor, stroke_width=stroke,
           stroke_fill=stroke_fill)


# ---------------------------------------------------------------- marks and flags

def bv_mark(d, kind, c, r, fill=INK, outline=None, width=3):
    """A shape that stands beside a colour (so the colour is never the only clue),
    or one of the dockers' chalk marks."""
    x, y = c
    if kind == "circle":
        d.ellipse([x - r, y - r, x + r, y + r], fill=fill, outline=outline, width=width)
    elif kind == "triangle":
        d.polygon([(x, y - r), (x + r, y + r * 0.8), (x - r, y + r * 0.8)], fill=fill, outline=outline)
    elif kind == "square":
        d.rectangle([x - r * 0.85, y - r * 0.85, x + r * 0.85, y + r * 0.85], fill=fill, outline=outline, width=width)
    elif kind == "diamond":
        d.polygon([(x, y - r), (x + r, y), (x, y + r), (x - r, y)], fill=fill, outline=outline)
    elif kind == "cross":
        d.line([(x - r, y - r), (x + r, y + r)], fill=fill, width=max(3, r // 3))
        d.line([(x - r, y + r), (x + r, y - r)], fill=fill, width=max(3, r // 3))
    elif kind == "ring":
        d.ellipse([x - r, y - r, x + r, y + r], outline=fill, width=max(3, r // 3))
    elif kind == "wedge":
        d.line([(x - r, y - r * 0.8), (x, y + r), (x + r, y - r * 0.8)], fill=fill, width=max(3, r // 3), joint="curve")
    elif kind == "box":
        d.rectangle([x - r * 0.85, y - r * 0.85, x + r * 0.85, y + r * 0.85], outline=fill, width=max(3, r // 3))


def bv_symbol(d, kind, c, r, fill=INK):
    """The four ships' emblems: gull, anchor, fish, star."""
    x, y = c
    w = max(2, r // 5)
    if kind == "gull":
        # A gull in flight: two swept wings meeting at a small body.
        for side in (-1, 1):
            d.line([(x, y + r * 0.15), (x + side * r * 0.45, y - r * 0.45), (x + side * r, y - r * 0.05)],
                   fill=fill, width=w + 2, joint="curve")
        d.ellipse([x - r * 0.16, y - r * 0.02, x + r * 0.16, y + r * 0.3], fill=fill)
    elif kind == "anchor":
        d.line([(x, y - r * 0.75), (x, y + r * 0.8)], fill=fill, width=w)
        d.line([(x - r * 0.45, y - r * 0.35), (x + r * 0.45, y - r * 0.35)], fill=fill, width=w)
        d.ellipse([x - r * 0.2, y - r, x + r * 0.2, y - r * 0.6], outline=fill, width=max(2, w - 1))
        d.arc([x - r * 0.8, y - r * 0.3, x + r * 0.8, y + r * 0.9], 20, 160, fill=fill, width=w)
    elif kind == "fish":
        d.ellipse([x - r * 0.8, y - r * 0.4, x + r * 0.4, y + r * 0.4], fill=fill)
        d.polygon([(x + r * 0.3, y), (x + r, y - r * 0.45), (x + r, y + r * 0.45)], fill=fill)
    elif kind == "star":
        pts = []
        for k in range(10):
            rr = r if k % 2 == 0 else r * 0.42
            a = k * math.pi / 5 - math.pi / 2
            pts.append((x + math.cos(a) * rr, y + math.sin(a) * rr))
        d.polygon(pts, fill=fill)


def bv_flag(d, kind, c, w, h, pole=True):
    """A ship's flag: white cloth, the emblem in black."""
    x, y = c
    if pole:
        d.line([(x - w // 2, y - h // 2 - 6), (x - w // 2, y + h)], fill=(60, 50, 40), width=4)
    d.rectangle([x - w // 2, y - h // 2, x + w // 2, y + h // 2], fill=COLOURS["white"], outline=INK, width=2)
    bv_symbol(d, kind, (x, y), int(min(w, h) * 0.38))


def bv_plate(d, box, fill=COLOURS["cream"], outline=INK):
    d.rounded_rectangle(box, radius=8, fill=fill, outline=outline, width=3)


# ---------------------------------------------------------------- scenery

def draw_backdrop(d, it, c, img):
    """The harbour under the night sky: a stone quay, the bay, or a wooden pier."""
    kind = it.get("kind", "quay")
    if kind == "quay":
        top = int(H * 0.7)
        d.rectangle([0, top, W, H], fill=SEA)
        d.rectangle([0, top - 14, W, top + 30], fill=STONE)
        for x in range(0, W, 60):
            d.line([(x, top - 14), (x, top + 30)], fill=(90, 86, 80), width=2)
        d.line([(0, top + 30), (W, top + 30)], fill=(60, 58, 54), width=3)
    elif kind == "bay":
        top = int(H * 0.62)
        d.rectangle([0, top, W, H], fill=SEA)
        for i in range(7):
            y = top + 14 + i * 18
            for x in range(-40 + (i % 2) * 30, W, 90):
                d.arc([x, y, x + 60, y + 14], 200, 340, fill=(52, 78, 104), width=2)
    elif kind == "pier":
        top = int(H * 0.66)
        d.rectangle([0, top, W, H], fill=SEA)
        d.polygon([(0, top - 10), (int(W * 0.62), top - 10), (int(W * 0.62), top + 16), (0, top + 16)], fill=WOOD)
        for x in range(0, int(W * 0.62), 26):
            d.line([(x, top - 10), (x, top + 16)], fill=DARK_WOOD, width=2)
        for x in range(30, int(W * 0.62), 120):
            d.rectangle([x, top + 16, x + 10, H], fill=DARK_WOOD)


def draw_bollards(d, it, c, img):
    n = len(it["bollards"])
    gap = 116
    for i, b in enumerate(it["bollards"]):
        x = c[0] - (n - 1) * gap // 2 + i * gap
        col = colour(b["colour"])
        d.rectangle([x - 30, c[1] - 20, x + 30, c[1] + 56], fill=col, outline=INK, width=3)
        d.ellipse([x - 38, c[1] - 40, x + 38, c[1] - 8], fill=col, outline=INK, width=3)
        # The colour's own mark on the cap, the digit on the body.
        bv_mark(d, b["mark"], (x, c[1] - 24), 11, fill=COLOURS["white"], outline=INK, width=2)
        bv_plate(d, [x - 22, c[1] + 2, x + 22, c[1] + 50], fill=COLOURS["white"])
        bv_text(d, (x, c[1] + 26), b["digit"], 38)


def draw_clocktower(d, it, c, img):
    x, y = c
    d.rectangle([x - 40, y - 110, x + 40, y + 110], fill=(96, 88, 78), outline=INK, width=3)
    d.polygon([(x - 50, y - 110), (x, y - 160), (x + 50, y - 110)], fill=(70, 50, 40), outline=INK)
    d.ellipse([x - 32, y - 96, x + 32, y - 32], fill=COLOURS["cream"], outline=INK, width=3)
    d.line([(x, y - 64), (x, y - 88)], fill=INK, width=4)
    d.line([(x, y - 64), (x + 14, y - 60)], fill=INK, width=4)
    bv_plate(d, [x - 38, y + 8, x + 38, y + 48])
    bv_text(d, (x, y + 28), it["text"], 26)


def draw_lighthouse(d, it, c, img):
    x, y = c
    d.polygon([(x - 34, y + 120), (x - 20, y - 90), (x + 20, y - 90), (x + 34, y + 120)], fill=COLOURS["white"],
              outline=INK)
    for k in range(3):
        yy = y - 40 + k * 55
        d.polygon([(x - 28 + k * 2, yy), (x + 28 - k * 2, yy), (x + 30 - k * 2, yy + 22), (x - 30 + k * 2, yy + 22)],
                  fill=COLOURS["red"])
    d.rectangle([x - 24, y - 128, x + 24, y - 90], fill=COLOURS["yellow"], outline=INK, width=3)
    d.polygon([(x - 30, y - 128), (x, y - 150), (x + 30, y - 128)], fill=INK)
    # The beam, across the bay.
    d.polygon([(x + 24, y - 120), (W, y - 170), (W, y - 60)], fill=(70, 70, 50))


def draw_signal(d, it, c, img):
    """Four rows of flashes, one row per group; a dark gap ends each group."""
    groups = it["groups"]
    y0 = c[1] - (len(groups) - 1) * 34
    for gi, group in enumerate(groups):
        y = y0 + gi * 68
        x = c[0] - 150
        for kind in group:
            length = 96 if kind == "long" else 30
            d.rounded_rectangle([x, y - 14, x + length, y + 14], radius=12, fill=COLOURS["yellow"], outline=INK, width=2)
            x += length + 18
        # The dark pause that ends the group.
        d.rounded_rectangle([c[0] + 168, y - 14, c[0] + 228, y + 14], radius=12, fill=(8, 10, 18),
                            outline=(120, 120, 120), width=2)


def draw_officedoor(d, it, c, img):
    x, y = c
    d.rectangle([x - 150, y - 170, x + 150, y + 200], fill=(150, 130, 100), outline=INK, width=3)
    d.rounded_rectangle([x - 60, y - 120, x + 60, y + 200], radius=14, fill=(40, 70, 120), outline=INK, width=4)
    d.rectangle([x - 110, y - 100, x - 74, y - 40], fill=(200, 210, 140), outline=INK, width=3)
    d.ellipse([x + 34, y + 30, x + 50, y + 46], fill=BRASS)
    # An anchor over the door: the harbour master's.
    bv_symbol(d, "anchor", (x, y - 146), 18)


def bv_padlock(d, c, n):
    """A padlock with n wheels; gives the centre of each wheel."""
    w = 70 * n + 40
    d.rounded_rectangle([c[0] - w // 2, c[1] - 90, c[0] + w // 2, c[1] + 70], radius=24, fill=(80, 80, 86),
                        outline=INK, width=4)
    d.arc([c[0] - 70, c[1] - 170, c[0] + 70, c[1] - 30], 180, 360, fill=(150, 150, 156), width=16)
    return [(c[0] - w // 2 + 55 + i * 70, c[1] - 10) for i in range(n)]


def draw_wheellock(d, it, c, img):
    """Coloured wheels, each with the mark of its colour."""
    wheels = it["wheels"]
    for (x, y), wh in zip(bv_padlock(d, c, len(wheels)), wheels):
        d.rounded_rectangle([x - 28, y - 50, x + 28, y + 50], radius=10, fill=colour(wh["colour"]), outline=INK, width=3)
        bv_mark(d, wh["mark"], (x, y), 16, fill=COLOURS["white"], outline=INK, width=2)


def draw_warehouse(d, it, c, img):
    x, y = c
    d.rectangle([x - 200, y - 140, x + 160, y + 100], fill=(110, 60, 44), outline=INK, width=3)
    d.polygon([(x - 210, y - 140), (x - 20, y - 200), (x + 170, y - 140)], fill=(80, 44, 34), outline=INK)
    d.rectangle([x - 110, y - 70, x + 60, y + 100], fill=(236, 200, 110), outline=INK, width=3)
    for k in range(3):
        fx = x - 90 + k * 50
        d.ellipse([fx - 10, y - 10, fx + 10, y + 10], fill=(60, 40, 30))
        d.polygon([(fx - 14, y + 70), (fx - 8, y + 10), (fx + 8, y + 10), (fx + 14, y + 70)], fill=(60, 40, 30))
    bv_plate(d, [x - 90, y - 126, x + 40, y - 84])
    bv_text(d, (x - 25, y - 105), it["text"], 30)


def draw_alley(d, it, c, img):
    x, y = c
    d.rectangle([x - 70, y - 160, x + 70, y + 100], fill=(34, 30, 34))
    d.rectangle([x - 70, y - 160, x - 56, y + 100], fill=(70, 50, 44))
    d.rectangle([x + 56, y - 160, x + 70, y + 100], fill=(70, 50, 44))
    # Bricks of the far wall, faint in the dark.
    for row in range(y - 140, y + 90, 22):
        off = 0 if ((row - y) // 22) % 2 == 0 else 16
        for bx in range(x - 56 + off, x + 56, 32):
            d.rectangle([bx, row, bx + 30, row + 20], outline=(48, 42, 46), width=1)


def draw_ship(d, it, c, img):
    s = it.get("size", 1.0)
    x, y = c

    def p(dx, dy):
        return (x + dx * s, y + dy * s)
    d.polygon([p(-250, -10), p(250, -40), p(200, 70), p(-210, 70)], fill=(20, 20, 24), outline=(110, 110, 110))
    d.rectangle([p(-120, -60), p(40, -10)], fill=(40, 40, 46), outline=(110, 110, 110))
    for k in range(3):
        wx = -100 + k * 45
        d.ellipse([p(wx, -48), p(wx + 20, -28)], fill=(236, 200, 110))
    d.line([p(100, -30), p(100, -190)], fill=(90, 80, 70), width=max(3, int(7 * s)))
    d.line([p(-170, -10), p(-170, -150)], fill=(90, 80, 70), width=max(3, int(6 * s)))
    if it.get("flag"):
        bv_flag(d, it["flag"], (int(x + 150 * s), int(y - 165 * s)), int(90 * s), int(56 * s), pole=False)
        d.line([p(100, -190), p(105, -190)], fill=(90, 80, 70), width=3)


def draw_hut(d, it, c, img):
    x, y = c
    d.rectangle([x - 60, y - 60, x + 60, y + 70], fill=(90, 70, 50), outline=INK, width=3)
    d.polygon([(x - 70, y - 60), (x, y - 110), (x + 70, y - 60)], fill=(60, 40, 30), outline=INK)
    d.rectangle([x - 20, y, x + 20, y + 70], fill=(50, 34, 24))
    d.rectangle([x - 50, y - 40, x - 26, y - 14], fill=(236, 200, 110), outline=INK)
    bv_plate(d, [x - 44, y + 76, x + 44, y + 112])
    bv_text(d, (x, y + 94), it["text"], 26)


def draw_lookout(d, it, c, img):
    x, y = c
    d.line([(x + 50, y + 100), (x + 50, y - 110)], fill=(50, 50, 56), width=8)
    d.ellipse([x + 32, y - 134, x + 68, y - 98], fill=(250, 230, 150))
    d.ellipse([x - 16, y - 70, x + 16, y - 38], fill=(230, 200, 170))
    d.polygon([(x - 28, y + 90), (x - 18, y - 38), (x + 18, y - 38), (x + 28, y + 90)], fill=(60, 60, 80))
    d.line([(x + 14, y - 20), (x + 46, y - 40)], fill=(60, 60, 80), width=10)
    bv_plate(d, [x - 46, y + 96, x + 46, y + 132])
    bv_text(d, (x, y + 114), it["text"], 26)


def draw_stairs(d, it, c, img):
    x, y = c
    for k in range(4):
        d.rectangle([x - 70 + k * 24, y - 40 + k * 14, x + 40 + k * 24, y - 28 + k * 14], fill=(60, 110, 60),
                    outline=(30, 50, 30))
    bv_plate(d, [x + 76, y - 44, x + 166, y - 8])
    bv_text(d, (x + 121, y - 26), it["text"], 26)


def draw_tally(d, it, c, img):
    """The dockers' chalk board: one row per mark, strokes in gates of five."""
    rows = it["rows"]
    d.rectangle([c[0] - 260, c[1] - 170, c[0] + 260, c[1] + 170], fill=(30, 40, 34), outline=WOOD, width=10)
    for i, (mark, count) in enumerate(rows):
        y = c[1] - 120 + i * 80
        bv_mark(d, mark, (c[0] - 200, y), 22, fill=CHALK)
        x = c[0] - 140
        left = count
        while left > 0:
            strokes = min(left, 5)
            for k in range(min(strokes, 4)):
                d.line([(x + k * 18, y - 26), (x + k * 18, y + 26)], fill=CHALK, width=5)
            if strokes == 5:
                d.line([(x - 10, y + 20), (x + 64, y - 20)], fill=CHALK, width=5)
            x += 110
            left -= strokes


def draw_netshed(d, it, c, img):
    x, y = c
    d.rectangle([x - 180, y - 110, x + 180, y + 100], fill=(90, 76, 60), outline=INK, width=3)
    d.polygon([(x - 200, y - 110), (x, y - 170), (x + 200, y - 110)], fill=(64, 50, 40), outline=INK)
    # Nets hung to dry on the wall.
    for k in range(0, 120, 16):
        d.line([(x - 170 + k, y - 90), (x - 150 + k, y + 60)], fill=(190, 180, 150), width=2)
    for k in range(0, 150, 16):
        d.line([(x - 170, y - 90 + k), (x - 50, y - 84 + k)], fill=(190, 180, 150), width=2)
    d.rectangle([x + 20, y - 40, x + 100, y + 100], fill=(60, 40, 28), outline=INK, width=3)
    bv_plate(d, [x + 10, y - 96, x + 150, y - 54])
    bv_text(d, (x + 80, y - 75), it["text"], 30)


def draw_rustykey(d, it, c, img):
    x, y = c
    col = COLOURS["rust"]
    d.ellipse([x - 150, y - 50, x - 50, y + 50], outline=col, width=20)
    d.rectangle([x - 56, y - 10, x + 140, y + 10], fill=col)
    d.rectangle([x + 100, y + 10, x + 116, y + 44], fill=col)
    d.rectangle([x + 126, y + 10, x + 140, y + 32], fill=col)
    # The tag on a string.
    d.line([(x - 100, y + 50), (x - 60, y + 110)], fill=(120, 100, 70), width=3)
    d.polygon([(x - 80, y + 100), (x + 70, y + 100), (x + 100, y + 140), (x + 70, y + 180), (x - 80, y + 180)],
              fill=COLOURS["cream"], outline=INK)
    bv_symbol(d, it["mark"], (x - 36, y + 140), 28)
    bv_text(d, (x + 40, y + 140), it["text"], 40)


def draw_letter(d, it, c, img):
    x, y = c
    d.rectangle([x - 220, y - 140, x + 220, y + 140], fill=(240, 232, 210), outline=INK, width=2)
    d.line([(x - 220, y - 140), (x, y + 10), (x + 220, y - 140)], fill=(150, 140, 120), width=2)
    for k in range(4):
        d.line([(x - 190, y + 40 + k * 20), (x - 40 - k * 20, y + 40 + k * 20)], fill=(160, 150, 130), width=3)
    sx, sy = px(it.get("seal", [0.7, 0.6]))
    # A thick wax seal with the keeper's lighthouse pressed into its rim.
    d.ellipse([sx - 64, sy - 64, sx + 64, sy + 64], fill=(30, 26, 26), outline=(70, 60, 60), width=6)
    d.polygon([(sx - 52, sy - 20), (sx - 46, sy - 50), (sx - 38, sy - 50), (sx - 32, sy - 20)], fill=(80, 72, 72))


def draw_slip(d, it, c, img):
    x, y = c
    d.polygon([(x - 200, y - 100), (x + 210, y - 110), (x + 200, y + 100), (x - 210, y + 110)], fill=(246, 240, 220),
              outline=INK)
    for k in range(5):
        d.line([(x - 170, y - 70 + k * 34), (x + 160 - (k % 2) * 60, y - 72 + k * 34)], fill=(70, 60, 90), width=3)
    # The stepping stones, sketched in the corner.
    for k in range(4):
        d.ellipse([x + 90 + (k % 2) * 24, y + 40 - k * 22, x + 110 + (k % 2) * 24, y + 52 - k * 22], fill=(90, 90, 100))


def draw_towerdoor(d, it, c, img):
    x, y = c
    d.rectangle([x - 130, y - 200, x + 130, y + 200], fill=COLOURS["white"], outline=INK, width=3)
    d.rounded_rectangle([x - 70, y - 130, x + 70, y + 200], radius=60, fill=(40, 90, 70), outline=INK, width=4)
    d.rectangle([x + 36, y + 10, x + 60, y + 70], fill=(60, 60, 64), outline=INK, width=2)
    for k in range(4):
        d.rectangle([x + 40, y + 14 + k * 14, x + 56, y + 24 + k * 14], fill=(200, 200, 200))
    # The scratches on the frame.
    for k in range(3):
        d.line([(x - 118, y - 40 + k * 16), (x - 84, y - 46 + k * 16)], fill=(110, 110, 110), width=2)


def draw_stones(d, it, c, img):
    """Four rows of four stones in the water, each with its number."""
    grid = it["grid"]
    d.rectangle([0, 0, W, H], fill=SEA)
    d.rectangle([0, H - 40, W, H], fill=(170, 150, 110))
    d.polygon([(W // 2 - 30, 0), (W // 2 + 30, 0), (W // 2 + 40, 30), (W // 2 - 40, 30)], fill=COLOURS["white"])
    rows = len(grid)
    for r, row in enumerate(grid):
        for k, value in enumerate(row):
            x = c[0] - 210 + k * 140
            y = 70 + r * 80
            d.ellipse([x - 44, y - 28, x + 44, y + 28], fill=(140, 136, 126), outline=(60, 58, 54), width=3)
            bv_text(d, (x, y), value, 34, fill=INK)


def draw_sailcloth(d, it, c, img):
    """The old sailor's drawing of the stones: the same grid, four crosses in tar."""
    crosses = {tuple(x) for x in it["crosses"]}
    d.polygon([(c[0] - 290, c[1] - 190), (c[0] + 290, c[1] - 180), (c[0] + 280, c[1] + 190), (c[0] - 280, c[1] + 185)],
              fill=(226, 214, 180), outline=(120, 100, 70))
    for r in range(4):
        for k in range(4):
            x = c[0] - 210 + k * 140
            y = 70 + r * 80
            d.ellipse([x - 44, y - 28, x + 44, y + 28], outline=(110, 96, 70), width=3)
            if (r, k) in crosses:
                bv_mark(d, "cross", (x, y), 22, fill=INK)
    d.polygon([(W // 2 - 30, 6), (W // 2 + 30, 6), (W // 2 + 40, 30), (W // 2 - 40, 30)], outline=(110, 96, 70))


def draw_lamproom(d, it, c, img):
    x, y = c
    d.rectangle([0, 0, W, H], fill=(40, 44, 60))
    for k in range(0, W, 110):
        d.line([(k, 0), (k, H)], fill=(90, 90, 100), width=6)
    d.ellipse([x - 120, y - 150, x + 120, y + 60], fill=(250, 230, 150), outline=BRASS, width=10)
    d.rectangle([x - 90, y + 60, x + 90, y + 90], fill=BRASS)
    d.rectangle([x + 150, y + 60, x + 300, y + 180], fill=WOOD, outline=INK, width=3)
    d.rectangle([x + 170, y + 40, x + 280, y + 66], fill=(240, 232, 210), outline=INK, width=2)


def draw_logbook(d, it, c, img):
    x, y = c
    d.rectangle([x - 260, y - 170, x + 260, y + 170], fill=(120, 40, 40))
    d.rectangle([x - 244, y - 156, x - 6, y + 156], fill=(244, 236, 214))
    d.rectangle([x + 6, y - 156, x + 244, y + 156], fill=(244, 236, 214))
    # The entries: a time, then a line of handwriting.
    # The two times of the night; the third entry is the letter he sealed.
    for k, t in enumerate(["23:40", "00:40", ""]):
        yy = y - 110 + k * 100
        if t:
            bv_text(d, (x - 180, yy), t, 28, fill=(40, 40, 90), anchor="mm")
        d.line([(x - 120, yy), (x - 20, yy)], fill=(70, 60, 90), width=3)
        d.line([(x + 30, yy), (x + 220, yy)], fill=(70, 60, 90), width=3)
    bv_symbol(d, "gull", (x + 130, y + 120), 30, fill=(40, 40, 90))


def draw_office(d, it, c, img):
    x, y = c
    d.rectangle([0, int(H * 0.62), W, H], fill=(90, 60, 36))
    # The desk with the radio and the blotter.
    d.rectangle([x - 220, y + 40, x + 120, y + 80], fill=WOOD, outline=INK, width=3)
    d.rectangle([x - 210, y + 80, x - 170, y + 200], fill=DARK_WOOD)
    d.rectangle([x + 70, y + 80, x + 110, y + 200], fill=DARK_WOOD)
    d.rectangle([x - 180, y - 30, x - 60, y + 40], fill=(60, 60, 66), outline=INK, width=3)
    d.ellipse([x - 160, y - 14, x - 128, y + 18], fill=(200, 200, 180))
    d.ellipse([x - 110, y - 14, x - 78, y + 18], fill=(200, 200, 180))
    d.rectangle([x - 10, y + 10, x + 110, y + 40], fill=(60, 90, 70), outline=INK, width=2)
    # The almanac and the cupboard on the wall.
    d.rectangle([x - 300, y - 170, x - 200, y - 50], fill=(240, 230, 200), outline=INK, width=3)
    d.line([(x - 250, y - 170), (x - 250, y - 50)], fill=(150, 140, 120), width=2)
    d.rectangle([x + 160, y - 170, x + 300, y + 150], fill=(130, 90, 56), outline=INK, width=4)
    d.line([(x + 230, y - 170), (x + 230, y + 150)], fill=INK, width=3)
    d.rectangle([x + 218, y - 20, x + 242, y + 10], fill=(70, 70, 76))


def draw_almanac(d, it, c, img):
    """The almanac's signal page: a long flash is five, a short one is one."""
    x, y = c
    d.rectangle([x - 250, y - 170, x + 250, y + 170], fill=(244, 236, 214), outline=INK, width=3)
    d.rounded_rectangle([x - 200, y - 120, x - 104, y - 92], radius=12, fill=COLOURS["yellow"], outline=INK, width=2)
    bv_text(d, (x - 40, y - 106), "=", 40)
    bv_text(d, (x + 20, y - 106), "5", 44)
    d.rounded_rectangle([x - 200, y - 50, x - 170, y - 22], radius=12, fill=COLOURS["yellow"], outline=INK, width=2)
    bv_text(d, (x - 40, y - 36), "=", 40)
    bv_text(d, (x + 20, y - 36), "1", 44)
    d.rounded_rectangle([x - 200, y + 20, x - 140, y + 48], radius=12, fill=(8, 10, 18), outline=INK, width=2)
    bv_text(d, (x - 40, y + 34), "=", 40)
    bv_text(d, (x + 20, y + 34), "|", 44)
    # The moon and a wave: the tide, told elsewhere.
    d.ellipse([x + 120, y + 70, x + 180, y + 130], fill=(220, 220, 200), outline=INK, width=2)
    for k in range(3):
        d.arc([x - 200 + k * 60, y + 100, x - 140 + k * 60, y + 130], 200, 340, fill=COLOURS["blue"], width=4)


def draw_desk(d, it, c, img):
    drawers = it["drawers"]
    x, y = c
    d.rectangle([x - 280, y - 150, x + 280, y - 120], fill=WOOD, outline=INK, width=3)
    d.rectangle([x - 270, y - 120, x + 270, y + 150], fill=(130, 88, 50), outline=INK, width=3)
    for i, (mark, number) in enumerate(drawers):
        dx = x - 180 + i * 180
        d.rectangle([dx - 80, y - 100, dx + 80, y + 120], fill=(150, 104, 62), outline=INK, width=3)
        bv_plate(d, [dx - 60, y - 80, dx + 60, y + 40], fill=BRASS)
        bv_symbol(d, mark, (dx, y - 50), 24)
        bv_text(d, (dx, y + 10), number, 40)
        d.ellipse([dx - 10, y + 70, dx + 10, y + 90], fill=(60, 60, 60))


def draw_cupboard(d, it, c, img):
    x, y = c
    d.rectangle([x - 170, y - 180, x + 170, y + 180], fill=(130, 90, 56), outline=INK, width=4)
    d.line([(x, y - 180), (x, y + 180)], fill=INK, width=3)
    d.rounded_rectangle([x - 56, y - 30, x + 56, y + 50], radius=10, fill=(70, 70, 76), outline=INK, width=3)
    for k in range(4):
        d.rectangle([x - 46 + k * 24, y - 10, x - 28 + k * 24, y + 30], fill=(210, 210, 210))


def draw_radiolist(d, it, c, img):
    """One row per flag: the flag, its band and its channel."""
    rows = it["rows"]
    x, y = c
    d.rectangle([x - 250, y - 180, x + 250, y + 180], fill=(244, 236, 214), outline=INK, width=3)
    for i, (flag, band, channel) in enumerate(rows):
        yy = y - 132 + i * 88
        bv_flag(d, flag, (x - 150, yy), 88, 58, pole=False)
        bv_text(d, (x + 10, yy), band, 48)
        bv_text(d, (x + 150, yy), channel, 48, face="DejaVuSansMono-Bold.ttf")
        if i:
            d.line([(x - 230, yy - 44), (x + 230, yy - 44)], fill=(180, 170, 150), width=2)


def draw_radio(d, it, c, img):
    """The radio as the machine builds it: its band switches in a row along the
    top, the channel dials under them, each with its step key."""
    m = bruvane_machine(it["machine"])
    x, y = c
    d.rounded_rectangle([x - 290, y - 190, x + 290, y + 190], radius=20, fill=(70, 60, 50), outline=INK, width=4)
    toggles = m.get("toggles", [])
    n = len(toggles)
    for i, t in enumerate(toggles):
        tx = x + int((i - (n - 1) / 2) * 150)
        d.rounded_rectangle([tx - 24, y - 170, tx + 24, y - 80], radius=16, fill=(30, 30, 34), outline=(200, 200, 200), width=3)
        d.ellipse([tx - 18, y - 122, tx + 18, y - 86], fill=COLOURS["grey"])
        bv_text(d, (tx + 52, y - 124), t.get("caption", str(i + 1)), 36, fill=COLOURS["white"], stroke=2, stroke_fill=INK)
    labels = m.get("labels", [])
    k = len(labels)
    for i, label in enumerate(labels):
        lx = x + int((i - (k - 1) / 2) * 190)
        d.rounded_rectangle([lx - 70, y - 56, lx + 70, y + 40], radius=10, fill=(16, 24, 18), outline=(200, 200, 200), width=3)
        bv_text(d, (lx, y - 8), label.get("resetValue", "0"), 60, fill=(120, 240, 140), face="DejaVuSansMono-Bold.ttf")
        d.rounded_rectangle([lx - 70, y + 60, lx + 70, y + 150], radius=10, fill=(40, 40, 44), outline=(200, 200, 200), width=3)
        step = label.get("increment", 1)
        bv_text(d, (lx, y + 105), ("+" if step >= 0 else "") + str(step), 40, fill=COLOURS["white"])


def draw_transcript(d, it, c, img):
    x, y = c
    d.rectangle([x - 250, y - 170, x + 250, y + 170], fill=(250, 248, 240), outline=INK, width=2)
    bv_flag(d, "gull", (x - 180, y - 120), 70, 46, pole=False)
    for k in range(6):
        yy = y - 60 + k * 36
        d.line([(x - 220, yy), (x + 210 - (k % 3) * 50, yy)], fill=(40, 40, 90), width=3)
    bv_text(d, (x + 150, y + 130), "..73", 40, fill=(40, 40, 90))


def draw_blotter(d, it, c, img):
    """The blotting paper: what was written last, back to front."""
    x, y = c
    d.rectangle([x - 260, y - 150, x + 260, y + 150], fill=(120, 160, 130), outline=INK, width=3)
    d.rectangle([x - 280, y - 170, x - 240, y + 170], fill=DARK_WOOD)
    d.rectangle([x + 240, y - 170, x + 280, y + 170], fill=DARK_WOOD)
    layer = Image.new("RGBA", (400, 140), (0, 0, 0, 0))
    ld = ImageDraw.Draw(layer)
    ld.text((200, 70), it["text"], font=bv_font(96, "DejaVuSerif.ttf"), fill=(30, 40, 80, 235), anchor="mm")
    layer = layer.transpose(Image.FLIP_LEFT_RIGHT)
    img.paste(layer, (x - 200, y - 70), layer)
    for k in range(4):
        d.line([(x - 200 + k * 30, y + 80 + k * 8), (x - 60 + k * 40, y + 84 + k * 8)], fill=(60, 80, 110), width=3)


def draw_lookouts(d, it, c, img):
    for k, dx in enumerate((-60, 60)):
        x, y = c[0] + dx, c[1]
        d.ellipse([x - 16, y - 90, x + 16, y - 58], fill=(230, 200, 170))
        d.polygon([(x - 30, y + 70), (x - 18, y - 58), (x + 18, y - 58), (x + 30, y + 70)], fill=(50, 50, 70))
    d.line([(c[0] - 20, c[1] - 20), (c[0] + 30, c[1] - 60)], fill=(250, 230, 150), width=4)
    d.ellipse([c[0] + 24, c[1] - 76, c[0] + 44, c[1] - 56], fill=(250, 230, 150))


def draw_sidedoor(d, it, c, img):
    x, y = c
    d.rectangle([x - 100, y - 180, x + 100, y + 180], fill=(110, 60, 44), outline=INK, width=3)
    d.rectangle([x - 60, y - 130, x + 60, y + 180], fill=(70, 44, 30), outline=INK, width=4)
    d.line([(x - 60, y - 40), (x + 60, y - 40)], fill=INK, width=3)
    d.rectangle([x + 30, y + 10, x + 50, y + 60], fill=(150, 150, 156))


def draw_marklock(d, it, c, img):
    """The dockers' chalk marks on dark wheels."""
    marks = it["marks"]
    for (x, y), mark in zip(bv_padlock(d, c, len(marks)), marks):
        d.rounded_rectangle([x - 28, y - 50, x + 28, y + 50], radius=10, fill=(30, 40, 34), outline=INK, width=3)
        bv_mark(d, mark, (x, y), 16, fill=CHALK)


def draw_stacks(d, it, c, img):
    for row in range(3):
        for k in range(4):
            x = 20 + k * 105 + (row % 2) * 30
            y = int(H * 0.9) - row * 95
            d.rectangle([x, y - 88, x + 96, y], fill=(150, 104, 58), outline=(60, 40, 20), width=3)
            bv_symbol(d, "gull", (x + 48, y - 44), 26)
    # The foreman's hut in its corner, a lit window.
    d.rectangle([W - 190, 150, W - 30, H - 30], fill=(90, 70, 50), outline=INK, width=3)
    d.polygon([(W - 200, 150), (W - 110, 100), (W - 20, 150)], fill=(64, 46, 34), outline=INK)
    d.rectangle([W - 160, 190, W - 90, 240], fill=(236, 200, 110), outline=INK, width=2)
    d.rectangle([W - 80, 250, W - 40, H - 30], fill=(60, 40, 28), outline=INK, width=2)


def draw_cargolist(d, it, c, img):
    """The foreman's list: one line per kind of goods, with its count of crates."""
    rows = it["rows"]
    x, y = c
    d.rectangle([x - 200, y - 180, x + 180, y + 180], fill=(244, 236, 214), outline=INK, width=3)
    bv_flag(d, "gull", (x - 130, y - 134), 64, 40, pole=False)
    for i, (goods, count) in enumerate(rows):
        yy = y - 70 + i * 66
        bv_goods(d, goods, (x - 110, yy))
        d.line([(x - 60, yy + 14), (x + 60, yy + 14)], fill=(160, 150, 130), width=2)
        bv_text(d, (x + 110, yy), count, 44, face="DejaVuSansMono-Bold.ttf")


def bv_goods(d, goods, c):
    x, y = c
    if goods == "fish":
        bv_symbol(d, "fish", (x, y), 26)
    elif goods == "salt":
        d.polygon([(x - 24, y + 20), (x, y - 22), (x + 24, y + 20)], fill=COLOURS["white"], outline=INK)
    elif goods == "rope":
        for k in range(3):
            d.ellipse([x - 24 + k * 4, y - 18 + k * 4, x + 24 - k * 4, y + 18 - k * 4], outline=(150, 120, 70), width=4)
    elif goods == "tar":
        d.rectangle([x - 18, y - 22, x + 18, y + 22], fill=(20, 20, 20), outline=INK)
        d.line([(x - 18, y - 8), (x + 18, y - 8)], fill=(90, 90, 90), width=3)


def draw_maptube(d, it, c, img):
    x, y = c
    d.rounded_rectangle([x - 30, y - 130, x + 30, y + 130], radius=28, fill=(160, 120, 70), outline=INK, width=3)
    d.ellipse([x - 30, y - 146, x + 30, y - 114], fill=(120, 86, 50), outline=INK, width=3)
    bv_plate(d, [x - 52, y - 24, x + 52, y + 24])
    bv_text(d, (x, y), it["text"], 26)


def draw_map(d, it, c, img):
    """The harbour: four docks with the ships moored at them by their flags,
    the fish market (the old tunnel under it), the fisherman's hut across the
    water, the far pier with its gauge."""
    d.rectangle([0, 0, W, H], fill=(232, 220, 186))
    d.polygon([(0, 150), (W, 120), (W, 330), (0, 360)], fill=(150, 190, 210))
    # The quay along the top with the fish market, four docks into the water.
    d.rectangle([150, 40, 380, 104], fill=(200, 170, 130), outline=INK, width=2)
    bv_symbol(d, "fish", (350, 72), 18)
    docks = it["docks"]
    for i, (letter, flag) in enumerate(docks):
        x = 90 + i * 150
        d.rectangle([x - 14, 120, x + 14, 230], fill=(170, 140, 100), outline=INK, width=2)
        bv_text(d, (x, 140), letter, 26)
        bv_flag(d, flag, (x + 52, 190), 50, 34, pole=False)
    # The fisherman's hut and the far pier on the other shore.
    d.rectangle([0, 360, W, H], fill=(232, 220, 186))
    d.rectangle([60, 330, 120, 380], fill=(120, 90, 60), outline=INK, width=2)
    d.polygon([(52, 330), (90, 305), (128, 330)], fill=(90, 60, 40))
    bv_plate(d, [134, 336, 230, 374])
    bv_text(d, (182, 355), it["boat"], 24)
    d.rectangle([470, 290, 500, 380], fill=(170, 140, 100), outline=INK, width=2)
    d.line([(486, 290), (486, 256)], fill=INK, width=4)
    for k in range(4):
        d.line([(480, 262 + k * 8), (492, 262 + k * 8)], fill=INK, width=2)
    # The dotted boat crossing.
    for k in range(8):
        d.ellipse([232 + k * 28, 340 - k * 4, 238 + k * 28, 346 - k * 4], fill=INK)


def draw_farpier(d, it, c, img):
    x, y = c
    d.rectangle([x - 300, y - 10, x + 120, y + 20], fill=WOOD)
    for k in range(-280, 120, 80):
        d.rectangle([x + k, y + 20, x + k + 10, H], fill=DARK_WOOD)
    # The gauge post with its marks, the glass case of the tide table.
    d.rectangle([x + 170, y - 190, x + 190, H], fill=COLOURS["white"], outline=INK)
    for k in range(5):
        d.line([(x + 160, y - 170 + k * 36), (x + 200, y - 170 + k * 36)], fill=COLOURS["red"], width=4)
    d.rectangle([x - 160, y - 150, x - 40, y - 10], fill=(170, 200, 210), outline=INK, width=4)
    d.rectangle([x - 148, y - 138, x - 52, y - 22], fill=(244, 236, 214))
    for k in range(5):
        d.line([(x - 140, y - 124 + k * 20), (x - 60, y - 124 + k * 20)], fill=(120, 110, 90), width=2)
    # The two ways back: the quay wall where the old tunnel comes out behind a
    # grating (its number hidden on the plain stone beside it), and the
    # fisherman's boat tied at the gauge.
    if it.get("tunnel"):
        d.rectangle([0, y + 20, 270, H], fill=STONE)
        d.line([(270, y + 20), (270, H)], fill=(60, 58, 54), width=3)
        d.chord([214, y + 70, 262, y + 130], 180, 360, fill=(20, 18, 16))
        d.rectangle([214, y + 100, 262, y + 150], fill=(20, 18, 16))
        for gx in range(220, 262, 10):
            d.line([(gx, y + 74), (gx, y + 150)], fill=METAL, width=3)
    if it.get("boat"):
        d.polygon([(x + 204, y + 76), (x + 326, y + 76), (x + 308, y + 110), (x + 222, y + 110)], fill=WOOD, outline=INK)
        bv_plate(d, [x + 210, y + 30, x + 320, y + 70])
        bv_text(d, (x + 265, y + 50), it["boat"], 28)


def draw_gangway(d, it, c, img):
    x, y = c
    d.polygon([(x + 40, y + 70), (x + 240, y - 80), (x + 256, y - 64), (x + 56, y + 86)], fill=(150, 120, 80), outline=INK)
    d.polygon([(x + 180, y - 60), (W, y - 90), (W, y + 40), (x + 200, y + 40)], fill=(20, 20, 24))
    # The harbour master, cap and lantern, and his post.
    d.ellipse([x - 60, y - 110, x - 28, y - 78], fill=(230, 200, 170))
    d.rectangle([x - 66, y - 120, x - 22, y - 106], fill=(30, 30, 60))
    d.polygon([(x - 76, y + 60), (x - 62, y - 78), (x - 26, y - 78), (x - 12, y + 60)], fill=(30, 30, 70))
    bv_symbol(d, "anchor", (x - 44, y - 40), 14, fill=BRASS)
    d.rectangle([x - 240, y - 60, x - 150, y + 70], fill=(90, 70, 50), outline=INK, width=3)
    # The number board, large enough to read its digits across the table.
    bv_plate(d, [x - 274, y - 116, x - 116, y - 64])
    bv_text(d, (x - 195, y - 90), it["text"], 36)


def draw_gauge(d, it, c, img):
    """The tide gauge: five marks, each with its height in metres."""
    marks = it["marks"]
    d.rectangle([0, int(H * 0.82), W, H], fill=SEA)
    x = c[0] - 60
    d.rectangle([x - 22, 20, x + 22, H], fill=COLOURS["white"], outline=INK, width=2)
    top, bottom = 50, int(H * 0.78)
    step = (bottom - top) / max(1, len(marks) - 1)
    for k, (roman, metres) in enumerate(marks):
        yy = int(bottom - k * step)
        d.line([(x - 30, yy), (x + 30, yy)], fill=COLOURS["red"], width=6)
        bv_text(d, (x - 80, yy), roman, 32, fill=COLOURS["white"], stroke=2, stroke_fill=INK)
        bv_text(d, (x + 110, yy), metres + " m", 32, fill=COLOURS["yellow"], stroke=2, stroke_fill=INK)


def draw_tidetable(d, it, c, img):
    """Time, height, and an arrow for rising or falling water."""
    rows = it["rows"]
    d.rectangle([30, 14, W - 30, H - 14], fill=(250, 246, 234), outline=INK, width=3)
    half = (len(rows) + 1) // 2
    for i, (time, metres, way) in enumerate(rows):
        col, r = divmod(i, half)
        x0 = 60 + col * 300
        y = 56 + r * 92
        bv_text(d, (x0 + 64, y), time, 40, face="DejaVuSansMono-Bold.ttf", anchor="mm")
        bv_text(d, (x0 + 190, y), metres, 40, anchor="mm")
        if way:
            tip = -24 if way == "up" else 24
            ax = x0 + 262
            d.line([(ax, y - tip), (ax, y + tip)], fill=COLOURS["blue"], width=6)
            d.polygon([(ax, y + tip * 1.4), (ax - 12, y + tip * 0.6), (ax + 12, y + tip * 0.6)], fill=COLOURS["blue"])
    d.line([(W // 2, 30), (W // 2, H - 30)], fill=(180, 170, 150), width=2)


def draw_deck(d, it, c, img):
    top = int(H * 0.45)
    d.polygon([(0, top), (W, top - 30), (W, H), (0, H)], fill=(130, 96, 60))
    for k in range(0, W + 200, 40):
        d.line([(k, top - k * 30 // W), (k - 160, H)], fill=(100, 70, 40), width=2)
    d.rectangle([40, top - 110, 240, top + 10], fill=(60, 44, 30), outline=INK, width=3)
    d.rectangle([110, top - 80, 170, top + 10], fill=(236, 200, 110), outline=INK, width=2)
    d.rectangle([380, top + 60, 520, top + 130], fill=(40, 30, 20), outline=INK, width=3)
    d.line([(560, 0), (560, top - 20)], fill=(90, 80, 70), width=10)


def draw_chest(d, it, c, img):
    x, y = c
    d.rectangle([x - 140, y - 60, x + 140, y + 90], fill=(110, 70, 40), outline=INK, width=4)
    d.chord([x - 140, y - 130, x + 140, y + 10], 180, 360, fill=(130, 84, 50), outline=INK, width=4)
    for bx in (x - 100, x + 100):
        d.rectangle([bx - 10, y - 110, bx + 10, y + 90], fill=(70, 70, 76))
    d.rounded_rectangle([x - 60, y - 40, x + 60, y + 20], radius=8, fill=(70, 70, 76), outline=INK, width=3)
    for k in range(4):
        d.rectangle([x - 50 + k * 26, y - 28, x - 32 + k * 26, y + 8], fill=(210, 210, 210))


def draw_frame(d, it, c, img):
    x, y = c
    d.rectangle([x - 110, y - 90, x + 110, y + 90], fill=(160, 120, 60), outline=INK, width=4)
    d.rectangle([x - 94, y - 74, x + 94, y + 40], fill=(244, 236, 214))
    d.polygon([(x - 80, y - 10), (x - 40, y - 50), (x + 70, y - 50), (x + 80, y - 10), (x + 70, y + 26), (x - 40, y + 26)],
              outline=(40, 40, 90), fill=None)
    bv_plate(d, [x - 60, y + 46, x + 60, y + 82])
    bv_text(d, (x, y + 64), it["text"], 26)


def draw_galley(d, it, c, img):
    x, y = c
    d.rectangle([0, int(H * 0.72), W, H], fill=(90, 60, 36))
    for k in range(0, W, 36):
        d.line([(k, 0), (k, int(H * 0.72))], fill=(170, 130, 80), width=2)
    d.rectangle([x - 110, y - 40, x + 110, y + 120], fill=(50, 50, 54), outline=INK, width=4)
    d.rectangle([x - 40, y - 190, x + 10, y - 40], fill=(60, 60, 64))
    for k in range(3):
        d.ellipse([x - 260 + k * 70, y - 120, x - 210 + k * 70, y - 70], fill=(170, 110, 60), outline=INK, width=2)
    # The lock half-hidden behind the stove: two wheels blank, two at 7.
    lx, ly = x + 180, y + 10
    d.rounded_rectangle([lx - 90, ly - 50, lx + 90, ly + 50], radius=12, fill=(70, 70, 76), outline=INK, width=3)
    for k, v in enumerate(["?", "?", "7", "7"]):
        bx = lx - 66 + k * 44
        d.rectangle([bx - 18, ly - 30, bx + 18, ly + 30], fill=(220, 220, 220), outline=INK, width=2)
        bv_text(d, (bx, ly), v, 34)


def draw_paper(d, it, c, img):
    x, y = c
    d.rectangle([x - 230, y - 150, x + 230, y + 150], fill=(230, 226, 214), outline=INK, width=2)
    d.rectangle([x - 210, y - 130, x + 210, y - 80], fill=(60, 56, 50))
    d.line([(x - 210, y - 66), (x + 210, y - 66)], fill=INK, width=4)
    for col in range(3):
        for k in range(6):
            d.line([(x - 200 + col * 140, y - 40 + k * 24), (x - 80 + col * 140, y - 40 + k * 24)], fill=(150, 146, 136), width=3)
    bv_plate(d, [x + 80, y + 96, x + 200, y + 136])
    bv_text(d, (x + 140, y + 116), it["text"], 28)


def draw_note(d, it, c, img):
    x, y = c
    d.polygon([(x - 200, y - 120), (x + 190, y - 130), (x + 200, y + 120), (x - 190, y + 130)], fill=(246, 240, 220),
              outline=INK)
    for k, flag in enumerate(["star", "gull", "fish", "anchor"]):
        bv_flag(d, flag, (x - 135 + k * 90, y - 50), 62, 42, pole=False)
    # The hold's lock: the crate count still to find, then the two sevens.
    d.line([(x - 170, y + 34), (x + 40, y + 32)], fill=(70, 60, 90), width=3)
    bv_text(d, (x + 110, y + 30), "..77", 34, fill=(40, 40, 90))
    d.line([(x - 170, y + 78), (x + 110, y + 76)], fill=(70, 60, 90), width=3)


def draw_plan(d, it, c, img):
    """The Alba seen from above; the galley's aft wall drawn in red."""
    x, y = c
    d.polygon([(x - 290, y), (x - 220, y - 120), (x + 240, y - 120), (x + 290, y), (x + 240, y + 120), (x - 220, y + 120)],
              outline=(40, 40, 90), fill=(240, 236, 222), width=4)
    for k in (-120, 0, 120):
        d.line([(x + k, y - 120), (x + k, y + 120)], fill=(40, 40, 90), width=3)
    d.rectangle([x, y - 70, x + 110, y + 70], outline=(40, 40, 90), width=3)
    d.line([(x, y - 70), (x, y + 70)], fill=COLOURS["red"], width=10)
    d.rectangle([x + 30, y - 30, x + 80, y + 30], fill=(120, 120, 126))
    for k in range(4):
        d.rectangle([x - 110 + k * 24, y - 40, x - 92 + k * 24, y - 22], fill=(150, 104, 58))


def draw_hold(d, it, c, img):
    x, y = c
    d.rectangle([0, 0, W, H], fill=(40, 30, 24))
    d.rectangle([x - 90, 0, x + 90, 60], fill=(30, 40, 70))
    d.line([(x, 0), (x, y - 60)], fill=(160, 160, 160), width=5)
    d.arc([x - 20, y - 80, x + 20, y - 40], 0, 180, fill=(160, 160, 160), width=6)
    for k in range(5):
        for r in range(2):
            bx = x - 200 + k * 84
            by = y + 100 - r * 80
            d.rectangle([bx, by - 74, bx + 78, by], fill=(150, 104, 58), outline=(60, 40, 20), width=3)
            bv_symbol(d, "gull", (bx + 39, by - 37), 20)
    for k in range(0, 440, 30):
        d.line([(x - 220 + k, y - 60), (x - 200 + k, y + 110)], fill=(200, 190, 150), width=2)


def draw_cargonet(d, it, c, img):
    x, y = c
    d.line([(x + 200, 0), (x + 60, y - 80)], fill=(90, 90, 100), width=18)
    d.line([(x + 60, y - 80), (x, y - 30)], fill=(180, 180, 180), width=4)
    d.ellipse([x - 130, y - 40, x + 130, y + 120], outline=(200, 190, 150), width=6)
    for k in range(4):
        bx = x - 100 + k * 52
        d.rectangle([bx, y + 10, bx + 48, y + 80], fill=(150, 104, 58), outline=(60, 40, 20), width=3)
    for k in range(3):
        fx = 60 + k * 60
        d.ellipse([fx - 12, y - 10, fx + 12, y + 14], fill=(230, 200, 170))
        d.polygon([(fx - 20, y + 100), (fx - 12, y + 14), (fx + 12, y + 14), (fx + 20, y + 100)], fill=(50, 50, 70))


def draw_chain(d, it, c, img):
    """The anchor chain up the bow: every link dark but four, painted and numbered."""
    links = it["links"]
    x, y = c
    d.polygon([(x + 60, 0), (x + 200, 0), (x + 200, int(H * 0.7)), (x + 20, int(H * 0.7))], fill=(20, 20, 24))
    d.rectangle([x + 80, 20, x + 150, 70], fill=(60, 60, 64), outline=(150, 150, 150), width=3)
    painted = {2 + i * 3: link for i, link in enumerate(links)}
    for k in range(14):
        ly = 40 + k * 26
        lx = x - 40 + k * 6
        link = painted.get(k)
        col = colour(link["colour"]) if link else (70, 70, 76)
        if k % 2 == 0:
            d.ellipse([lx - 34, ly - 16, lx + 34, ly + 16], outline=col, width=8 if link else 6)
        else:
            d.ellipse([lx - 12, ly - 18, lx + 12, ly + 18], outline=col, width=6)
        if link:
            bv_mark(d, link["mark"], (lx - 66, ly), 14, fill=col, outline=COLOURS["white"], width=2)
            bv_text(d, (lx + 64, ly), link["digit"], 34, fill=COLOURS["white"], stroke=3, stroke_fill=INK)


def draw_fuelcock(d, it, c, img):
    """The fuel cock's lock: four wheels, a flag painted on each."""
    wheels = it["wheels"]
    x, y = c
    d.rectangle([0, y - 20, W, y + 20], fill=(110, 110, 116))
    d.ellipse([x - 220, y - 120, x - 140, y - 40], fill=COLOURS["red"], outline=INK, width=4)
    d.line([(x - 180, y - 80), (x - 180, y - 20)], fill=INK, width=8)
    d.rounded_rectangle([x - 110, y - 90, x + 270, y + 110], radius=16, fill=(70, 70, 76), outline=INK, width=4)
    for k, flag in enumerate(wheels):
        wx = x - 60 + k * 92
        d.rounded_rectangle([wx - 36, y - 66, wx + 36, y + 86], radius=10, fill=(220, 220, 220), outline=INK, width=3)
        bv_flag(d, flag, (wx, y - 30), 56, 38, pole=False)
        bv_text(d, (wx, y + 44), "?", 40)


def draw_engine(d, it, c, img):
    x, y = c
    d.rectangle([x - 220, y - 80, x + 120, y + 140], fill=METAL, outline=INK, width=4)
    for k in range(4):
        d.rectangle([x - 200 + k * 80, y - 140, x - 150 + k * 80, y - 80], fill=(120, 126, 134), outline=INK, width=3)
    d.ellipse([x + 60, y - 40, x + 200, y + 100], fill=(70, 74, 80), outline=INK, width=4)
    d.line([(x + 130, y + 30), (x + 180, y - 10)], fill=(200, 200, 200), width=6)
    # Pipes along the ceiling: the captain's mark is up there.
    d.rectangle([0, 40, W, 70], fill=(130, 110, 80), outline=INK, width=2)
    d.rectangle([int(W * 0.74), 70, int(W * 0.92), 160], fill=(130, 110, 80), outline=INK, width=2)


def draw_crane(d, it, c, img):
    x, y = c
    d.rectangle([x - 30, y - 60, x + 30, y + 160], fill=(200, 150, 40), outline=INK, width=3)
    for k in range(6):
        d.line([(x - 30, y - 40 + k * 34), (x + 30, y - 20 + k * 34)], fill=INK, width=2)
    d.rectangle([x - 60, y - 110, x + 40, y - 50], fill=(200, 150, 40), outline=INK, width=3)
    d.rectangle([x - 44, y - 100, x + 4, y - 66], fill=(236, 200, 110), outline=INK, width=2)
    d.line([(x + 20, y - 90), (x + 200, y - 170)], fill=(200, 150, 40), width=14)
    d.line([(x + 190, y - 166), (x + 190, y - 40)], fill=(160, 160, 160), width=3)
    d.arc([x + 176, y - 54, x + 204, y - 26], 0, 180, fill=(160, 160, 160), width=5)


def draw_levers(d, it, c, img):
    """The crane's levers, as many, as labelled and as placed as the machine
    has them: up to three in a row, more in rows of two."""
    m = bruvane_machine(it["machine"])
    toggles = m.get("toggles", [])
    n = len(toggles)
    cols = n if n <= 3 else 2
    rows = (n + cols - 1) // cols
    gx, gy = 96, 120
    d.rounded_rectangle([c[0] - cols * gx // 2 - 20, c[1] - rows * gy // 2 - 20, c[0] + cols * gx // 2 + 20,
                         c[1] + rows * gy // 2 + 10], radius=14, fill=(60, 60, 66), outline=INK, width=3)
    for i, t in enumerate(toggles):
        x = c[0] + int((i % cols - (cols - 1) / 2) * gx)
        y = c[1] + int((i // cols - (rows - 1) / 2) * gy) - 14
        d.rectangle([x - 30, y + 16, x + 10, y + 30], fill=(30, 30, 30))
        d.line([(x - 10, y + 20), (x - 10, y - 36)], fill=(122, 70, 44), width=10)
        d.ellipse([x - 24, y - 54, x + 4, y - 26], fill=COLOURS["red"], outline=INK, width=2)
        bv_text(d, (x + 28, y + 6), t.get("caption", str(i + 1)), 32, fill=COLOURS["white"], stroke=2, stroke_fill=INK)


DRAWERS_EXTRA = {
    "bruvane-backdrop": draw_backdrop, "bruvane-bollards": draw_bollards, "bruvane-clocktower": draw_clocktower,
    "bruvane-lighthouse": draw_lighthouse, "bruvane-signal": draw_signal, "bruvane-officedoor": draw_officedoor,
    "bruvane-wheellock": draw_wheellock, "bruvane-warehouse": draw_warehouse, "bruvane-alley": draw_alley,
    "bruvane-ship": draw_ship, "bruvane-hut": draw_hut, "bruvane-lookout": draw_lookout, "bruvane-stairs": draw_stairs,
    "bruvane-tally": draw_tally, "bruvane-netshed": draw_netshed, "bruvane-rustykey": draw_rustykey,
    "bruvane-letter": draw_letter, "bruvane-slip": draw_slip, "bruvane-towerdoor": draw_towerdoor,
    "bruvane-stones": draw_stones, "bruvane-sailcloth": draw_sailcloth, "bruvane-lamproom": draw_lamproom,
    "bruvane-logbook": draw_logbook, "bruvane-office": draw_office, "bruvane-almanac": draw_almanac,
    "bruvane-desk": draw_desk, "bruvane-cupboard": draw_cupboard, "bruvane-radiolist": draw_radiolist,
    "bruvane-radio": draw_radio, "bruvane-transcript": draw_transcript, "bruvane-blotter": draw_blotter,
    "bruvane-lookouts": draw_lookouts, "bruvane-sidedoor": draw_sidedoor, "bruvane-marklock": draw_marklock,
    "bruvane-stacks": draw_stacks, "bruvane-cargolist": draw_cargolist, "bruvane-maptube": draw_maptube,
    "bruvane-map": draw_map, "bruvane-farpier": draw_farpier, "bruvane-gangway": draw_gangway,
    "bruvane-gauge": draw_gauge, "bruvane-tidetable": draw_tidetable, "bruvane-deck": draw_deck,
    "bruvane-chest": draw_chest, "bruvane-frame": draw_frame, "bruvane-galley": draw_galley,
    "bruvane-paper": draw_paper, "bruvane-note": draw_note, "bruvane-plan": draw_plan, "bruvane-hold": draw_hold,
    "bruvane-cargonet": draw_cargonet, "bruvane-chain": draw_chain, "bruvane-fuelcock": draw_fuelcock,
    "bruvane-engine": draw_engine, "bruvane-crane": draw_crane, "bruvane-levers": draw_levers,
}
