# The objects of Vosk, the polar station, drawn for its cards.
#
# Run through scripts/gen-cards.py, which lends this module its names (font,
# colour, text_centered, SIZE, COLOURS, machine_data, ...). Every drawer gets
# the draw context, its item from deck.json, the item's centre and the picture.
# The pictures hold no words (one picture serves every language): numbers,
# symbols and shapes only. Where a machine's layout shows, it comes from the
# machine's own data file, the one its screen is built from.
import math

INK = (24, 22, 20)
STEEL = (118, 126, 136)
DARK_STEEL = (62, 68, 76)
PAPER = (246, 238, 214)
WOOD = (132, 92, 56)
SNOW = (238, 244, 250)


def vk_symbol(d, kind, c, r, fill, outline=INK, width=3):
    """A crew or circuit symbol of radius r centred on c."""
    x, y = c
    if kind == "star":
        pts = []
        for k in range(10):
            rr = r if k % 2 == 0 else r * 0.45
            a = k * math.pi / 5 - math.pi / 2
            pts.append((x + math.cos(a) * rr, y + math.sin(a) * rr))
        d.polygon(pts, fill=fill, outline=outline)
    elif kind == "triangle":
        d.polygon([(x, y - r), (x + r * 0.95, y + r * 0.75), (x - r * 0.95, y + r * 0.75)], fill=fill, outline=outline)
    elif kind in ("circle", "disc"):
        d.ellipse([x - r * 0.9, y - r * 0.9, x + r * 0.9, y + r * 0.9], fill=fill, outline=outline, width=width)
    elif kind == "square":
        d.rectangle([x - r * 0.8, y - r * 0.8, x + r * 0.8, y + r * 0.8], fill=fill, outline=outline, width=width)
    elif kind == "diamond":
        d.polygon([(x, y - r), (x + r * 0.8, y), (x, y + r), (x - r * 0.8, y)], fill=fill, outline=outline)
    elif kind == "cross":
        t = r * 0.34
        d.polygon([(x - t, y - r), (x + t, y - r), (x + t, y - t), (x + r, y - t), (x + r, y + t), (x + t, y + t),
                   (x + t, y + r), (x - t, y + r), (x - t, y + t), (x - r, y + t), (x - r, y - t), (x - t, y - t)],
                  fill=fill, outline=outline)
    elif kind == "moon":
        d.ellipse([x - r, y - r, x + r, y + r], fill=fill, outline=outline, width=width)
        d.ellipse([x - r * 0.35, y - r * 1.05, x + r * 1.35, y + r * 0.75], fill=PAPER)
    elif kind == "sun":
        for k in range(8):
            a = k * math.pi / 4
            d.line([(x + math.cos(a) * r * 0.6, y + math.sin(a) * r * 0.6), (x + math.cos(a) * r, y + math.sin(a) * r)],
                   fill=outline, width=width)
        d.ellipse([x - r * 0.5, y - r * 0.5, x + r * 0.5, y + r * 0.5], fill=fill, outline=outline, width=width)


def vk_snowflake(d, c, r, fill=INK, width=3):
    for k in range(3):
        a = k * math.pi / 3
        dx, dy = math.cos(a) * r, math.sin(a) * r
        d.line([(c[0] - dx, c[1] - dy), (c[0] + dx, c[1] + dy)], fill=fill, width=width)
        for s in (-1, 1):
            bx, by = c[0] + s * dx * 0.6, c[1] + s * dy * 0.6
            for t in (-0.5, 0.5):
                b = a + t * 1.2 + (math.pi if s < 0 else 0)
                d.line([(bx, by), (bx + math.cos(b) * r * 0.3, by + math.sin(b) * r * 0.3)], fill=fill, width=width - 1)


def vk_plate(d, c, text, w=70, h=40, size=30, fill=PAPER, ink=INK):
    """A small plate with a number on it: a door number, a label."""
    d.rounded_rectangle([c[0] - w // 2, c[1] - h // 2, c[0] + w // 2, c[1] + h // 2], radius=6, fill=fill,
                        outline=ink, width=2)
    text_centered(d, c, text, size, ink)


def vk_door(d, box, col=WOOD, knob=True):
    d.rectangle(box, fill=col, outline=INK, width=3)
    d.rectangle([box[0] + 8, box[1] + 8, box[2] - 8, (box[1] + box[3]) // 2 - 4], outline=tuple(v - 25 for v in col), width=2)
    if knob:
        d.ellipse([box[2] - 18, (box[1] + box[3]) // 2, box[2] - 8, (box[1] + box[3]) // 2 + 10], fill=COLOURS["gold"])


def vk_owl(d, c, r):
    d.ellipse([c[0] - r * 0.7, c[1] - r * 0.5, c[0] + r * 0.7, c[1] + r], fill=(236, 236, 230), outline=INK, width=2)
    d.ellipse([c[0] - r * 0.55, c[1] - r, c[0] + r * 0.55, c[1] - r * 0.1], fill=(236, 236, 230), outline=INK, width=2)
    for s in (-1, 1):
        d.ellipse([c[0] + s * r * 0.25 - r * 0.14, c[1] - r * 0.68, c[0] + s * r * 0.25 + r * 0.14, c[1] - r * 0.4],
                  fill=COLOURS["yellow"], outline=INK)
    d.polygon([(c[0] - r * 0.08, c[1] - r * 0.4), (c[0] + r * 0.08, c[1] - r * 0.4), (c[0], c[1] - r * 0.25)], fill=INK)


# ---- act 1: outside and the shed ------------------------------------------------------

def draw_station(d, it, c, img):
    # The shed on the left, the main hut with its painted door, the bent mast on the right.
    d.rectangle([30, 230, 150, 330], fill=(150, 110, 70), outline=INK, width=3)
    d.polygon([(20, 232), (90, 180), (160, 232)], fill=SNOW, outline=INK)
    vk_door(d, [70, 260, 110, 330], (110, 76, 46), knob=False)
    d.rectangle([190, 170, 500, 340], fill=(176, 66, 52), outline=INK, width=4)
    d.polygon([(176, 174), (345, 110), (514, 174)], fill=SNOW, outline=INK)
    for x in (220, 430):
        d.rectangle([x, 210, x + 50, 250], fill=(250, 226, 150), outline=INK, width=3)
    vk_door(d, [310, 220, 380, 340], (96, 70, 50))
    vk_symbol(d, "star", (345, 250), 20, COLOURS["gold"])
    # The old sign: an owl, struck out.
    vk_owl(d, (345, 300), 16)
    d.line([(322, 322), (368, 280)], fill=COLOURS["red"], width=5)
    # The mast and its twisted antenna.
    d.line([(580, 340), (580, 90)], fill=DARK_STEEL, width=8)
    for y in range(110, 340, 30):
        d.line([(570, y), (590, y + 20)], fill=DARK_STEEL, width=2)
    d.line([(580, 96), (624, 70)], fill=DARK_STEEL, width=6)
    d.line([(580, 96), (548, 132)], fill=DARK_STEEL, width=6)
    d.rectangle([0, 336, SIZE[0], SIZE[1]], fill=SNOW)
    # Above the clouds, the supply plane looking for the station.
    for k in range(3):
        vk_cloud(d, 20 + k * 150, 40 - (k % 2) * 10, 200, (150, 166, 190))
    vk_plane(d, (300, 36), 0.35)


def draw_generator(d, it, c, img):
    x, y = c
    d.rounded_rectangle([x - 110, y - 70, x + 110, y + 90], radius=12, fill=(72, 110, 70), outline=INK, width=4)
    d.rectangle([x - 90, y - 50, x + 10, y + 10], fill=(44, 70, 44), outline=INK, width=2)
    for k in range(5):
        d.line([(x - 84, y - 42 + k * 12), (x + 4, y - 42 + k * 12)], fill=(30, 46, 30), width=3)
    d.ellipse([x + 30, y - 40, x + 80, y + 10], fill=(226, 226, 216), outline=INK, width=3)  # the fuel gauge, empty
    d.line([(x + 55, y - 15), (x + 38, y - 2)], fill=COLOURS["red"], width=4)
    d.rectangle([x + 60, y - 110, x + 80, y - 70], fill=DARK_STEEL, outline=INK, width=2)  # exhaust
    d.rectangle([x - 120, y + 90, x + 120, y + 104], fill=DARK_STEEL)


def draw_barrel(d, it, c, img):
    x, y = c
    d.rounded_rectangle([x - 60, y - 90, x + 60, y + 90], radius=18, fill=(40, 90, 150), outline=INK, width=4)
    for yy in (y - 50, y + 40):
        d.line([(x - 60, yy), (x + 60, yy)], fill=(24, 60, 110), width=6)
    # The chain across it and its padlock.
    for k in range(-5, 6):
        d.ellipse([x - 8 + k * 12, y - 8 + abs(k) * 2, x + 8 + k * 12, y + 4 + abs(k) * 2], outline=(170, 170, 176), width=4)
    d.rectangle([x - 18, y + 8, x + 18, y + 38], fill=COLOURS["gold"], outline=INK, width=2)
    d.arc([x - 14, y - 6, x + 14, y + 18], 180, 360, fill=(170, 170, 176), width=5)
    if "text" in it:
        vk_plate(d, (x, y - 66), it["text"], 46, 34, 26)


def draw_toolboard(d, it, c, img):
    x, y = c
    d.rectangle([x - 100, y - 110, x + 100, y + 110], fill=(196, 168, 118), outline=INK, width=4)
    # Painted outlines, each with its tool; one tool is missing from its outline.
    d.line([(x - 60, y - 80), (x - 60, y - 10)], fill=DARK_STEEL, width=8)  # screwdriver
    d.rectangle([x - 66, y - 20, x - 54, y + 10], fill=COLOURS["red"])
    d.arc([x - 10, y - 90, x + 40, y - 40], 200, 340, fill=DARK_STEEL, width=8)  # spanner head
    d.line([(x + 15, y - 50), (x + 15, y + 20)], fill=DARK_STEEL, width=8)
    d.polygon([(x + 45, y + 30), (x + 80, y + 30), (x + 80, y + 70), (x + 45, y + 70)], outline=INK)  # empty outline
    d.line([(x - 80, y + 40), (x - 20, y + 90)], fill=(140, 96, 50), width=10)  # hammer
    d.rectangle([x - 34, y + 70, x - 6, y + 94], fill=DARK_STEEL)


def draw_padlock(d, it, c, img):
    x, y = c
    d.rounded_rectangle([x - 230, y - 60, x + 230, y + 130], radius=28, fill=(206, 166, 64), outline=INK, width=5)
    d.arc([x - 150, y - 190, x + 150, y + 70], 180, 360, fill=(176, 176, 182), width=26)
    wheels = it["wheels"]
    for i, kind in enumerate(wheels):
        wx = x - 165 + i * 110
        d.rounded_rectangle([wx - 40, y + 20, wx + 40, y + 115], radius=10, fill=(40, 38, 36), outline=INK, width=3)
        for k, dy in enumerate((-28, 0, 28)):
            d.line([(wx - 30, y + 67 + dy), (wx + 30, y + 67 + dy)], fill=(90, 86, 80), width=2)
        text_centered(d, (wx, y + 67), "?", 44, (220, 220, 210))
        vk_symbol(d, kind, (wx, y - 18), 26, COLOURS["white"])
    # Élise's label, tied to the shackle.
    d.line([(x + 150, y - 40), (x + 250, y - 120)], fill=INK, width=2)
    d.polygon([(x + 230, y - 150), (x + 300, y - 160), (x + 310, y - 110), (x + 240, y - 100)], fill=PAPER, outline=INK)
    for k in range(3):
        d.line([(x + 244, y - 140 + k * 11), (x + 296, y - 148 + k * 11)], fill=(150, 140, 120), width=2)


CREW = {"star": COLOURS["gold"], "triangle": COLOURS["green"], "circle": COLOURS["blue"],
        "square": COLOURS["red"], "diamond": (150, 90, 170)}


def vk_role(d, role, c):
    x, y = c
    if role == "chief":  # a peaked cap
        d.rectangle([x - 30, y - 10, x + 30, y + 10], fill=(30, 40, 80), outline=INK, width=2)
        d.rectangle([x - 40, y + 8, x + 40, y + 16], fill=INK)
    elif role == "mechanic":  # a spanner
        d.line([(x - 30, y + 30), (x + 20, y - 20)], fill=STEEL, width=12)
        d.ellipse([x + 6, y - 40, x + 42, y - 4], fill=STEEL)
        d.ellipse([x + 18, y - 30, x + 32, y - 16], fill=(92, 70, 52))
    elif role == "radio":  # headphones
        d.arc([x - 34, y - 40, x + 34, y + 20], 180, 360, fill=INK, width=8)
        for s in (-1, 1):
            d.rounded_rectangle([x + s * 34 - 12, y - 14, x + s * 34 + 12, y + 22], radius=6, fill=DARK_STEEL)
    elif role == "cook":  # a ladle
        d.line([(x + 20, y - 40), (x - 6, y + 10)], fill=STEEL, width=8)
        d.ellipse([x - 30, y, x + 4, y + 30], fill=STEEL, outline=INK, width=2)
    elif role == "weather":  # a wind vane with its cups
        d.line([(x, y + 36), (x, y - 16)], fill=INK, width=5)
        for a in (0, 2.1, 4.2):
            ex, ey = x + math.cos(a) * 30, y - 16 + math.sin(a) * 12
            d.line([(x, y - 16), (ex, ey)], fill=INK, width=3)
            d.ellipse([ex - 8, ey - 8, ex + 8, ey + 8], fill=STEEL, outline=INK)


def vk_face(d, role, x, y):
    """What tells the five apart at a glance, besides their colour."""
    if role == "mechanic":  # a beard
        d.chord([x - 46, y - 70, x + 46, y + 2], 20, 160, fill=(150, 90, 50), outline=INK)
    elif role == "radio":  # glasses
        for s in (-1, 1):
            d.ellipse([x + s * 20 - 14, y - 88, x + s * 20 + 14, y - 60], outline=INK, width=3)
        d.line([(x - 6, y - 74), (x + 6, y - 74)], fill=INK, width=3)
    elif role == "cook":  # a moustache
        d.chord([x - 26, y - 58, x + 26, y - 36], 180, 360, fill=(90, 60, 40))
    elif role == "weather":  # a woollen hat with a pompom
        d.chord([x - 54, y - 150, x + 54, y - 60], 180, 360, fill=(196, 60, 60), outline=INK)
        d.ellipse([x - 14, y - 166, x + 14, y - 138], fill=COLOURS["white"], outline=INK)
    elif role == "chief":  # grey hair at the temples
        for s in (-1, 1):
            d.pieslice([x + s * 44 - 16, y - 112, x + s * 44 + 16, y - 60], 0, 360, fill=(200, 200, 196))


def draw_crew(d, it, c, img):
    x, y = c
    col = CREW[it["symbol"]]
    # A portrait in a parka on the left; on the right the symbol of the sleeve
    # badge, the bunk's number tag and what the job is about.
    d.rounded_rectangle([x - 300, y - 180, x - 20, y + 190], radius=20, fill=(228, 222, 206), outline=INK, width=4)
    px0 = x - 160
    d.pieslice([px0 - 120, y + 10, px0 + 120, y + 250], 180, 360, fill=col, outline=INK, width=3)
    d.ellipse([px0 - 74, y - 150, px0 + 74, y + 20], fill=(120, 110, 100), outline=INK, width=3)  # the hood
    d.ellipse([px0 - 52, y - 126, px0 + 52, y - 2], fill=(236, 200, 168), outline=INK, width=2)
    for s in (-1, 1):
        d.ellipse([px0 + s * 20 - 6, y - 80, px0 + s * 20 + 6, y - 68], fill=INK)
    d.arc([px0 - 18, y - 56, px0 + 18, y - 30], 20, 160, fill=INK, width=3)
    vk_face(d, it["role"], px0, y)
    d.rounded_rectangle([x + 10, y - 180, x + 300, y + 190], radius=20, fill=(70, 60, 52), outline=INK, width=3)
    d.ellipse([x + 40, y - 150, x + 150, y - 40], fill=col, outline=INK, width=3)
    vk_symbol(d, it["symbol"], (x + 95, y - 95), 38, COLOURS["white"])
    vk_plate(d, (x + 95, y + 60), str(it["bunk"]), 90, 80, 64)
    d.line([(x + 95, y + 20), (x + 95, y - 30)], fill=INK, width=3)  # the tag's string
    d.ellipse([x + 180, y - 40, x + 290, y + 70], fill=(228, 222, 206), outline=INK, width=3)
    vk_role(d, it["role"], (x + 235, y + 15))


def vk_breaker_places(data, c, scale):
    """Where the machine's breakers stand on the card: the panel's own layout, scaled."""
    places = []
    xs = [b["x"] for b in data["breakers"]]
    ys = [b["y"] for b in data["breakers"]]
    midy = (max(ys) + min(ys)) / 2
    for b in data["breakers"]:
        places.append((c[0] + b["x"] * scale, c[1] - (b["y"] - midy) * scale, b["label"]))
    return places


def vk_breaker(d, x, y, label, w, h, on=False):
    """A breaker as the panel shows it: its label at the top, its lever below."""
    d.rounded_rectangle([x - w / 2, y - h / 2, x + w / 2, y + h / 2], radius=10, fill=(36, 36, 40), outline=(200, 200, 200),
                        width=3)
    text_centered(d, (x, y - h * 0.28), label, 26, COLOURS["white"])
    ky = y + h * 0.05 if on else y + h * 0.22
    d.rectangle([x - w * 0.22, ky - h * 0.13, x + w * 0.22, ky + h * 0.13], fill=COLOURS["green"] if on else STEEL)


def draw_breakers(d, it, c, img):
    data = machine_data(it["data"])
    scale = 0.33
    w, h = data["size"][0] * scale, data["size"][1] * scale
    d.rounded_rectangle([c[0] - 185, c[1] - 150, c[0] + 185, c[1] + 150], radius=14, fill=(88, 96, 92), outline=INK, width=4)
    for x, y, label in vk_breaker_places(data, c, scale):
        vk_breaker(d, x, y, label, w, h)


def vk_cable(d, a, b, bulge=0.0, gap=False):
    """One stretch of cable from a to b, bent sideways by `bulge` (a share of
    its length), with an arrow halfway that shows which way the current runs."""
    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    nx, ny = -(b[1] - a[1]), b[0] - a[0]
    ctrl = (mx + nx * bulge, my + ny * bulge)
    pts = []
    for k in range(31):
        t = k / 30
        pts.append(((1 - t) ** 2 * a[0] + 2 * (1 - t) * t * ctrl[0] + t * t * b[0],
                    (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * ctrl[1] + t * t * b[1]))
    if gap:  # it crosses over another stretch: a paper-coloured border lifts it
        d.line(pts, fill=PAPER, width=15)
    d.line(pts, fill=INK, width=8)
    d.line(pts, fill=COLOURS["yellow"], width=4)
    (x0, y0), (x1, y1) = pts[14], pts[16]
    ang = math.atan2(y1 - y0, x1 - x0)
    tip = (pts[15][0] + math.cos(ang) * 12, pts[15][1] + math.sin(ang) * 12)
    left = (pts[15][0] + math.cos(ang + 2.5) * 14, pts[15][1] + math.sin(ang + 2.5) * 14)
    right = (pts[15][0] + math.cos(ang - 2.5) * 14, pts[15][1] + math.sin(ang - 2.5) * 14)
    d.polygon([tip, left, right], fill=INK)


def draw_startsheet(d, it, c, img):
    data = machine_data(it["data"])
    # The old sheet behind, struck out: the breakers in a plain row, I to V.
    d.rectangle([30, 30, 220, 390], fill=(232, 226, 206), outline=INK, width=2)
    for i, b in enumerate(data["breakers"]):
        text_centered(d, (125, 70 + i * 60), b["label"], 32, (110, 104, 96))
    d.line([(40, 40), (210, 380)], fill=COLOURS["red"], width=7)
    d.line([(210, 40), (40, 380)], fill=COLOURS["red"], width=7)
    # Pieter's sheet: the panel's layout, the cable from the pump (top right)
    # through the breakers to the lamp it lights.
    d.rectangle([200, 14, 646, 406], fill=PAPER, outline=INK, width=3)
    scale = 0.34
    places = vk_breaker_places(data, (430, 220), scale)
    bw, bh = data["size"][0] * scale * 0.62, data["size"][1] * scale * 0.5
    order = [(places[i][0], places[i][1]) for i in data["sequence"]]
    pump = (610, 60)
    lamp = (240, 370)
    path = [pump] + order + [lamp]
    for k, (a, b) in enumerate(zip(path, path[1:])):
        # A stretch that would run over another breaker bows around it.
        between = [p for p in places if (p[0], p[1]) not in (a, b)
                   and abs((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]))
                   / max(1.0, math.hypot(b[0] - a[0], b[1] - a[1])) < bh
                   and min(a[0], b[0]) - 5 <= p[0] <= max(a[0], b[0]) + 5
                   and min(a[1], b[1]) - 5 <= p[1] <= max(a[1], b[1]) + 5]
        vk_cable(d, a, b, bulge=0.75 if between else 0.0, gap=k > 0)
    # The fuel pump: its impeller, with a drop of fuel beside it, so that the
    # cable's start cannot be taken for the lamp (a crossed circle alone is
    # how a lamp is drawn on a wiring sheet).
    d.ellipse([pump[0] - 26, pump[1] - 26, pump[0] + 26, pump[1] + 26], fill=STEEL, outline=INK, width=3)
    for a in range(4):
        ang = a * math.pi / 2 + 0.4
        d.line([pump, (pump[0] + math.cos(ang) * 20, pump[1] + math.sin(ang) * 20)], fill=INK, width=4)
    dx, dy = pump[0] - 62, pump[1] - 4
    d.polygon([(dx, dy - 30), (dx - 15, dy - 2), (dx + 15, dy - 2)], fill=(214, 150, 40), outline=INK)
    d.ellipse([dx - 16, dy - 14, dx + 16, dy + 18], fill=(214, 150, 40), outline=INK, width=2)
    d.polygon([(dx, dy - 28), (dx - 13, dy - 2), (dx + 13, dy - 2)], fill=(214, 150, 40))
    # The lamp it lights: a bulb on its screw base.
    d.ellipse([lamp[0] - 22, lamp[1] - 30, lamp[0] + 22, lamp[1] + 14], fill=(250, 226, 120), outline=INK, width=3)
    d.rectangle([lamp[0] - 11, lamp[1] + 12, lamp[0] + 11, lamp[1] + 30], fill=STEEL, outline=INK, width=2)
    for k in range(2):
        d.line([(lamp[0] - 11, lamp[1] + 18 + k * 6), (lamp[0] + 11, lamp[1] + 18 + k * 6)], fill=INK, width=2)
    for x, y, label in places:
        d.rounded_rectangle([x - bw / 2, y - bh / 2, x + bw / 2, y + bh / 2], radius=6, fill=(60, 60, 66), outline=INK,
                            width=2)
        text_centered(d, (x, y), label, 26, COLOURS["white"])



# ---- act 2: the station ------------------------------------------------------------------

WALL = (150, 138, 120)


def vk_fuse_slot(d, box, picture, mark, amps, empty=False):
    x0, y0, x1, y1 = box
    cx = (x0 + x1) // 2
    d.rounded_rectangle(box, radius=8, fill=(52, 52, 58), outline=INK, width=3)
    # The circuit's picture above, then the fuse (or its empty socket), then its mark and amperes.
    vk_circuit_picture(d, picture, (cx, y0 + 34))
    if empty:
        d.rectangle([cx - 16, y0 + 70, cx + 16, y0 + 130], fill=(20, 20, 22), outline=(110, 110, 110), width=2)
    else:
        d.rounded_rectangle([cx - 16, y0 + 70, cx + 16, y0 + 130], radius=8, fill=(214, 214, 206), outline=INK, width=2)
    vk_symbol(d, mark[0], (cx - 18, y1 - 30), 14, colour(mark[1]))
    text_centered(d, (cx + 20, y1 - 30), f"{amps}A", 22, COLOURS["white"])


def vk_circuit_picture(d, picture, c):
    x, y = c
    if picture == "lamp":
        d.ellipse([x - 14, y - 18, x + 14, y + 10], fill=(250, 226, 120), outline=INK, width=2)
        d.rectangle([x - 7, y + 10, x + 7, y + 18], fill=STEEL)
    elif picture == "snowflake":
        vk_snowflake(d, c, 18, COLOURS["ice"], 3)
    elif picture == "radio":
        d.line([(x, y + 18), (x, y - 6)], fill=COLOURS["white"], width=3)
        for r in (10, 18):
            d.arc([x - r, y - 6 - r, x + r, y - 6 + r], 220, 320, fill=COLOURS["white"], width=3)
    elif picture == "flame":
        d.polygon([(x, y - 20), (x + 12, y), (x + 8, y + 16), (x - 8, y + 16), (x - 12, y)], fill=(236, 120, 40),
                  outline=INK)


FUSE_SLOTS = [("lamp", ("disc", "green"), 5), ("snowflake", ("diamond", "yellow"), 10),
              ("radio", ("triangle", "blue"), 5), ("flame", ("square", "red"), 15)]


def draw_fusebox(d, it, c, img):
    x, y = c
    d.rounded_rectangle([x - 250, y - 170, x + 250, y + 170], radius=16, fill=(170, 170, 160), outline=INK, width=5)
    for i, (picture, mark, amps) in enumerate(FUSE_SLOTS):
        x0 = x - 230 + i * 116
        vk_fuse_slot(d, [x0, y - 140, x0 + 104, y + 60], picture, mark, amps, empty=picture == "snowflake")
    # The burnt fuse, lying at the bottom of the box.
    d.rounded_rectangle([x - 60, y + 100, x + 30, y + 128], radius=10, fill=(60, 50, 44), outline=INK, width=2)
    d.line([(x - 40, y + 106), (x + 10, y + 122)], fill=INK, width=3)


SPARES = [(("diamond", "yellow"), 5, "4290"), (("disc", "green"), 10, "5716"),
          (("diamond", "yellow"), 10, "3871"), (("square", "red"), 15, "6348")]


def draw_fuses(d, it, c, img):
    x, y = c
    d.rectangle([x - 300, y - 150, x + 300, y + 160], fill=(196, 160, 110), outline=INK, width=4)
    for i, (mark, amps, stock) in enumerate(SPARES):
        fx = x - 225 + i * 150
        d.rounded_rectangle([fx - 40, y - 120, fx + 40, y + 40], radius=30, fill=(226, 224, 214), outline=INK, width=3)
        for cap in (y - 120, y + 20):
            d.rounded_rectangle([fx - 40, cap, fx + 40, cap + 20], radius=8, fill=STEEL, outline=INK, width=2)
        vk_symbol(d, mark[0], (fx, y - 66), 24, colour(mark[1]))
        text_centered(d, (fx, y - 14), f"{amps}A", 28, INK)
        vk_plate(d, (fx, y + 92), stock, 120, 48, 34)


def draw_corridor(d, it, c, img):
    d.rectangle([0, 0, SIZE[0], 320], fill=WALL)
    d.rectangle([0, 320, SIZE[0], SIZE[1]], fill=(96, 84, 70))
    d.line([(0, 320), (SIZE[0], 320)], fill=INK, width=3)
    for k, number in enumerate(it["doors"]):
        x0 = 130 + k * 115
        vk_door(d, [x0, 120, x0 + 90, 320])
        vk_plate(d, (x0 + 45, 100), str(number), 56, 32, 26)
    # The radio room door with its blank keypad, at the end.
    vk_door(d, [550, 120, 640, 320], (90, 96, 110))
    d.rectangle([558, 190, 580, 226], fill=(30, 34, 30), outline=INK, width=2)
    # The fuse box on the left wall.
    d.rectangle([20, 60, 110, 170], fill=(170, 170, 160), outline=INK, width=3)
    d.line([(30, 80), (100, 80)], fill=INK, width=2)
    vk_plate(d, (65, 130), str(it["fusebox"]), 50, 30, 24)
    # The ladder to the roof hatch, at the front.
    for x in (476, 520):
        d.line([(x, 30), (x + 8, 420)], fill=STEEL, width=8)
    for yy in range(60, 420, 50):
        d.line([(476 + yy / 52, yy), (528 + yy / 52, yy)], fill=STEEL, width=6)
    d.rectangle([456, 0, 550, 26], fill=(60, 60, 66), outline=INK, width=3)
    vk_plate(d, (590, 30), str(it["hatch"]), 50, 30, 24)
    # The lamps on the ceiling.
    for x in (200, 420):
        d.ellipse([x - 16, 6, x + 16, 26], fill=(250, 236, 170), outline=INK)


def draw_storeroom(d, it, c, img):
    d.rectangle([0, 0, SIZE[0], SIZE[1]], fill=(110, 96, 80))
    for y in (120, 240, 360):
        d.rectangle([30, y, 630, y + 14], fill=WOOD, outline=INK, width=2)
    boxes = [(60, 70, 60, 50), (150, 80, 70, 40), (360, 60, 90, 60), (500, 76, 60, 44),
             (70, 196, 80, 44), (420, 190, 70, 50), (530, 180, 80, 60), (90, 316, 60, 44), (240, 300, 120, 60)]
    for bx, by, bw, bh in boxes:
        d.rectangle([bx, by, bx + bw, by + bh], fill=(176, 140, 92), outline=INK, width=2)
    # The box of fuses and the runway plan's tube.
    d.rectangle([230, 180, 340, 240], fill=(200, 60, 50), outline=INK, width=3)
    d.rounded_rectangle([256, 196, 314, 226], radius=8, fill=(226, 224, 214), outline=INK, width=2)
    vk_plate(d, (285, 160), str(it["fuses"]), 56, 30, 24)
    d.rounded_rectangle([420, 306, 620, 346], radius=18, fill=(210, 190, 150), outline=INK, width=3)
    vk_plate(d, (520, 286), str(it["plan"]), 56, 30, 24)


def draw_office(d, it, c, img):
    d.rectangle([0, 0, SIZE[0], 300], fill=(128, 120, 108))
    d.rectangle([0, 300, SIZE[0], SIZE[1]], fill=(86, 70, 56))
    # The clock that stopped with the power: 9:45, the minute hand on a mark
    # (a hand between two marks reads a minute either way).
    draw_clock(d, {"time": [9, 45], "size": 0.9}, (90, 90))
    # The key board, the map.
    d.rectangle([180, 40, 290, 150], fill=WOOD, outline=INK, width=3)
    for k in range(4):
        d.line([(200 + k * 26, 60), (200 + k * 26, 110)], fill=STEEL, width=5)
    vk_plate(d, (235, 170), str(it["keys"]), 50, 30, 24)
    d.rectangle([330, 30, 600, 200], fill=PAPER, outline=INK, width=3)
    d.line([(465, 115), (560, 170)], fill=COLOURS["red"], width=3)
    d.line([(465, 115), (370, 60)], fill=COLOURS["blue"], width=3)
    d.ellipse([455, 105, 475, 125], fill=INK)
    vk_plate(d, (465, 220), str(it["map"]), 50, 30, 24)
    # The desk, its locked drawer, and the torn page on it.
    d.rectangle([120, 290, 560, 330], fill=WOOD, outline=INK, width=3)
    d.rectangle([150, 330, 300, 400], fill=(116, 80, 48), outline=INK, width=3)
    d.rectangle([200, 354, 250, 372], fill=COLOURS["gold"], outline=INK, width=2)
    d.polygon([(380, 260), (500, 250), (506, 292), (374, 296)], fill=PAPER, outline=INK)
    for k in range(3):
        d.line([(390, 266 + k * 9), (490, 258 + k * 9)], fill=(150, 140, 120), width=2)
    vk_plate(d, (530, 262), str(it["page"]), 50, 30, 24)


def vk_key(d, x, y, teeth, tag):
    """A key hanging from its hook: a ring, a blade whose teeth stand down by 1 to 4, its tag."""
    d.ellipse([x - 22, y, x + 22, y + 44], outline=STEEL, width=9)
    d.rectangle([x - 7, y + 42, x + 7, y + 170], fill=STEEL, outline=INK)
    for k, h in enumerate(teeth):
        ty = y + 80 + k * 22
        d.rectangle([x + 7, ty, x + 7 + h * 8, ty + 16], fill=STEEL, outline=INK)
    d.line([(x - 22, y + 20), (x - 36, y + 210)], fill=INK, width=2)
    vk_plate(d, (x - 40, y + 228), tag, 82, 34, 24, fill=(250, 236, 180))


def draw_keyboard(d, it, c, img):
    d.rectangle([20, 14, 640, 406], fill=WOOD, outline=INK, width=4)
    for k, key in enumerate(it["keys"]):
        x = 100 + k * 120
        d.ellipse([x - 6, 30, x + 6, 42], fill=INK)
        vk_key(d, x, 40, key["teeth"], key["tag"])


def vk_keyhole(d, c, teeth, plate=(214, 214, 206)):
    """A lock face whose keyhole shows the shape of the key that fits."""
    x, y = c
    d.rounded_rectangle([x - 110, y - 150, x + 110, y + 150], radius=22, fill=COLOURS["gold"], outline=INK, width=5)
    d.ellipse([x - 80, y - 130, x + 80, y + 130], fill=plate, outline=INK, width=3)
    d.rectangle([x - 9, y - 100, x + 9, y + 100], fill=INK)
    for k, h in enumerate(teeth):
        ty = y - 60 + k * 34
        d.rectangle([x + 9, ty, x + 9 + h * 12, ty + 24], fill=INK)


def draw_hatch(d, it, c, img):
    d.rectangle([0, 0, SIZE[0], SIZE[1]], fill=(96, 100, 106))
    d.rectangle([60, 40, 600, 380], fill=(120, 126, 134), outline=INK, width=5)
    for x in range(80, 600, 60):
        d.line([(x, 44), (x, 376)], fill=(104, 110, 118), width=2)
    vk_keyhole(d, (330, 210), it["teeth"])


def draw_bunks(d, it, c, img):
    d.rectangle([0, 0, SIZE[0], SIZE[1]], fill=(104, 92, 80))
    for k in range(3):
        x0 = 20 + k * 150
        for y0 in (60, 200):
            d.rectangle([x0, y0, x0 + 130, y0 + 40], fill=(70, 90, 130), outline=INK, width=3)
            d.rectangle([x0 + 6, y0 - 12, x0 + 50, y0 + 4], fill=COLOURS["white"], outline=INK)
        d.line([(x0, 40), (x0, 260)], fill=INK, width=4)
        d.line([(x0 + 130, 40), (x0 + 130, 260)], fill=INK, width=4)
    # The lockers, the cold heater with socks, the bin with its crumpled paper.
    for k in range(5):
        d.rectangle([480 + k * 34, 40, 510 + k * 34, 250], fill=STEEL, outline=INK, width=2)
    d.rectangle([40, 300, 300, 340], fill=(170, 170, 166), outline=INK, width=3)
    for x in (80, 150, 230):
        d.polygon([(x, 300), (x + 20, 300), (x + 24, 350), (x + 6, 356)], fill=COLOURS["red"], outline=INK)
    d.polygon([(500, 300), (640, 300), (620, 416), (520, 416)], fill=(70, 70, 76), outline=INK)
    # The crumpled paper, sticking out of the bin.
    # Large enough that the scribbled number on it has plain paper around it;
    # the creases keep to the scrap's ends.
    d.polygon([(496, 318), (504, 250), (540, 228), (600, 226), (644, 246), (650, 300), (640, 330), (506, 334)],
              fill=(236, 232, 216), outline=INK)
    for x0, y0, x1, y1 in ((508, 262, 516, 318), (516, 250, 524, 300), (628, 248, 636, 322), (638, 262, 642, 310)):
        d.line([(x0, y0), (x1, y1)], fill=(196, 190, 176), width=2)


def draw_mess(d, it, c, img):
    d.rectangle([0, 0, SIZE[0], SIZE[1]], fill=(166, 150, 120))
    # The frosted window over the sink.
    d.rectangle([60, 40, 260, 200], fill=(224, 236, 244), outline=INK, width=8)
    for k in range(14):
        d.line([(70 + k * 14, 50), (60 + k * 14 + 40, 190)], fill=(246, 250, 252), width=3)
    d.rectangle([40, 220, 290, 260], fill=(190, 190, 196), outline=INK, width=3)
    vk_plate(d, (160, 290), str(it["window"]), 56, 32, 26)
    # The shelf with the steel log box.
    d.rectangle([340, 120, 620, 134], fill=WOOD, outline=INK, width=2)
    d.rectangle([410, 60, 540, 120], fill=(120, 126, 134), outline=INK, width=3)
    d.rectangle([455, 78, 495, 102], fill=(40, 40, 44), outline=INK)
    vk_plate(d, (600, 90), str(it["box"]), 56, 32, 26)
    # The cold stove.
    d.rectangle([380, 240, 560, 400], fill=(60, 60, 64), outline=INK, width=4)
    for x in (420, 520):
        d.ellipse([x - 26, 226, x + 26, 250], fill=(40, 40, 44), outline=INK)


def draw_torn(d, it, c, img):
    """Half a page torn across, with the tops or the bottoms of the digits."""
    from PIL import Image, ImageDraw
    page = Image.new("RGBA", (560, 360), PAPER + (255,))
    pd = ImageDraw.Draw(page)
    for y in range(30, 360, 34):
        pd.line([(10, y), (550, y)], fill=(200, 190, 160), width=1)
    pd.text((280, 180), it["text"], font=font("DejaVuSans-Bold.ttf", 190), fill=(30, 40, 110), anchor="mm")
    # The tear: a ragged line through the middle of the digits.
    rag = [(x, 176 + (14 if (x // 20) % 2 else -10)) for x in range(0, 581, 20)]
    mask = Image.new("L", page.size, 0)
    md = ImageDraw.Draw(mask)
    if it["half"] == "top":
        md.polygon([(0, 0), (560, 0)] + rag[::-1], fill=255)
        y0 = 60
    else:
        md.polygon(rag + [(560, 360), (0, 360)], fill=255)
        y0 = -120
    img.paste(page, (50, y0), mask)


def draw_radioroom(d, it, c, img):
    d.rectangle([0, 0, SIZE[0], SIZE[1]], fill=(92, 98, 104))
    d.rectangle([0, 280, SIZE[0], 300], fill=WOOD)
    # The receiver, the telex with its paper, the coding machine.
    d.rectangle([30, 110, 230, 280], fill=(70, 74, 70), outline=INK, width=4)
    d.rectangle([50, 130, 150, 180], fill=(30, 60, 40), outline=INK, width=2)
    for k in range(3):
        d.ellipse([60 + k * 50, 210, 90 + k * 50, 240], fill=STEEL, outline=INK, width=2)
    vk_plate(d, (130, 90), str(it["receiver"]), 56, 32, 26)
    d.rectangle([260, 170, 400, 280], fill=(200, 196, 184), outline=INK, width=4)
    d.polygon([(290, 170), (370, 170), (380, 60), (300, 70)], fill=PAPER, outline=INK)
    for k in range(4):
        d.line([(305, 84 + k * 20), (370, 80 + k * 20)], fill=(140, 130, 110), width=3)
    vk_plate(d, (330, 40), str(it["telex"]), 56, 32, 26)
    d.rectangle([430, 180, 630, 280], fill=(56, 60, 66), outline=INK, width=4)
    for r in range(3):
        for k in range(6):
            d.rectangle([446 + k * 30, 192 + r * 28, 468 + k * 30, 212 + r * 28], fill=(214, 210, 196), outline=INK)
    vk_plate(d, (530, 150), str(it["coder"]), 56, 32, 26)


def draw_roof(d, it, c, img):
    d.rectangle([0, 300, SIZE[0], SIZE[1]], fill=(176, 66, 52))
    d.rectangle([0, 300, SIZE[0], 316], fill=SNOW)
    # The mast and its antenna, twisted and cased in ice.
    d.line([(200, 310), (200, 50)], fill=DARK_STEEL, width=12)
    for y in range(70, 300, 36):
        d.line([(188, y), (212, y + 24)], fill=DARK_STEEL, width=3)
    d.polygon([(200, 60), (300, 20), (310, 44), (206, 84)], fill=DARK_STEEL, outline=INK)
    d.polygon([(196, 56), (306, 14), (320, 50), (204, 92)], outline=(220, 236, 250), fill=None)
    for x in (230, 260, 290):
        d.polygon([(x, 40 - (x - 230) // 3), (x + 8, 40 - (x - 230) // 3), (x + 4, 70 - (x - 230) // 3)],
                  fill=(220, 236, 250), outline=(160, 190, 210))
    d.rectangle([180, 230, 220, 270], fill=(60, 64, 70), outline=INK, width=2)  # the handwheel's box
    # The windsock on its pole, with its number.
    d.line([(480, 310), (480, 110)], fill=INK, width=6)
    d.polygon([(480, 110), (600, 120), (600, 146), (480, 150)], fill=COLOURS["red"], outline=INK)
    for x in (520, 560):
        d.polygon([(x, 113), (x + 20, 115), (x + 20, 147), (x, 148)], fill=COLOURS["white"])
    vk_plate(d, (480, 360), str(it["sock"]), 56, 32, 26, fill=SNOW)


def draw_receiver(d, it, c, img):
    d.rounded_rectangle([20, 20, 640, 400], radius=18, fill=(70, 74, 70), outline=INK, width=5)
    for i, freq in enumerate(it["channels"]):
        col, row = i % 4, i // 4
        x, y = 100 + col * 150, 120 + row * 180
        d.ellipse([x - 40, y - 74, x + 40, y + 6], fill=(214, 210, 196), outline=INK, width=3)
        text_centered(d, (x, y - 34), str(i + 1), 44, INK)
        d.rectangle([x - 62, y + 20, x + 62, y + 66], fill=(30, 60, 40), outline=INK, width=2)
        text_centered(d, (x, y + 43), freq, 30, (140, 250, 160), face="DejaVuSansMono-Bold.ttf")


def vk_bearing_point(c, r, bearing):
    a = math.radians(bearing)
    return c[0] + math.sin(a) * r, c[1] - math.cos(a) * r


def vk_mast(d, base, h, light):
    x, y = base
    d.line([(x, y), (x, y - h)], fill=INK, width=4)
    d.line([(x - 10, y), (x, y - h)], fill=INK, width=2)
    d.line([(x + 10, y), (x, y - h)], fill=INK, width=2)
    if light:
        d.ellipse([x - 7, y - h - 7, x + 7, y - h + 7], fill=COLOURS["red"], outline=INK)
    else:  # a weather mast: a vane on top, no light
        d.polygon([(x, y - h), (x + 22, y - h - 6), (x + 22, y - h + 6)], fill=INK)


def draw_map(d, it, c, img):
    centre = (330, 210)
    d.rectangle([16, 12, 644, 408], fill=(236, 232, 214), outline=INK, width=3)
    d.ellipse([380, 60, 560, 150], fill=(190, 216, 236), outline=(120, 150, 180), width=2)  # the lake
    for k in range(0, 360, 30):
        p0, p1 = vk_bearing_point(centre, 176, k), vk_bearing_point(centre, 190, k)
        d.line([p0, p1], fill=INK, width=3)
        text_centered(d, vk_bearing_point(centre, 160, k), str(k), 18, (90, 80, 70))
    d.ellipse([centre[0] - 190, centre[1] - 190, centre[0] + 190, centre[1] + 190], outline=INK, width=2)
    for bearing, light in ((it["relay"], True), (it["weather"], False)):
        end = vk_bearing_point(centre, 100, bearing)
        d.line([centre, end], fill=(120, 110, 100), width=3)
        vk_mast(d, (end[0], end[1] + 20), 44, light)
    d.rectangle([centre[0] - 14, centre[1] - 10, centre[0] + 14, centre[1] + 10], fill=(176, 66, 52), outline=INK, width=2)
    # The ridge under the relay mast.
    rx, ry = vk_bearing_point(centre, 100, it["relay"])
    d.line([(rx - 60, ry + 26), (rx - 20, ry + 10), (rx + 20, ry + 18), (rx + 60, ry + 4)], fill=WOOD, width=5)


def draw_windsock(d, it, c, img):
    centre = (330, 220)
    d.ellipse([centre[0] - 190, centre[1] - 190, centre[0] + 190, centre[1] + 190], fill=(176, 66, 52), outline=INK,
              width=3)
    d.ellipse([centre[0] - 176, centre[1] - 176, centre[0] + 176, centre[1] + 176], outline=SNOW, width=3)
    for k in range(0, 360, 30):
        p0, p1 = vk_bearing_point(centre, 150, k), vk_bearing_point(centre, 176, k)
        d.line([p0, p1], fill=SNOW, width=4)
        text_centered(d, vk_bearing_point(centre, 130, k), str(k), 24, SNOW)
    # North: the arrow at 0.
    n = vk_bearing_point(centre, 192, 0)
    d.polygon([(n[0], n[1] - 18), (n[0] - 12, n[1] + 4), (n[0] + 12, n[1] + 4)], fill=SNOW, outline=INK)
    # The sock, from its pole in the middle toward the bearing it points at.
    a = math.radians(it["points"])
    ux, uy = math.sin(a), -math.cos(a)
    vx, vy = -uy, ux
    pts_len = 110
    for k in range(4):
        t0, t1 = k / 4, (k + 1) / 4
        w0, w1 = 26 - 10 * t0, 26 - 10 * t1
        quad = [(centre[0] + ux * pts_len * t0 + vx * w0, centre[1] + uy * pts_len * t0 + vy * w0),
                (centre[0] + ux * pts_len * t1 + vx * w1, centre[1] + uy * pts_len * t1 + vy * w1),
                (centre[0] + ux * pts_len * t1 - vx * w1, centre[1] + uy * pts_len * t1 - vy * w1),
                (centre[0] + ux * pts_len * t0 - vx * w0, centre[1] + uy * pts_len * t0 - vy * w0)]
        d.polygon(quad, fill=COLOURS["red"] if k % 2 == 0 else COLOURS["white"], outline=INK)
    d.ellipse([centre[0] - 10, centre[1] - 10, centre[0] + 10, centre[1] + 10], fill=INK)


def draw_runways(d, it, c, img):
    centre = (330, 214)
    d.rectangle([16, 12, 644, 408], fill=(236, 240, 244), outline=INK, width=3)
    # North, for reading the headings.
    d.polygon([(600, 40), (588, 74), (612, 74)], fill=INK)
    text_centered(d, (600, 92), "0°", 20, INK)
    ends = {e["name"]: e for e in it["ends"]}
    for a, b in (("06", "24"), ("12", "30")):
        h = math.radians(ends[b]["heading"])
        ux, uy = math.sin(h), -math.cos(h)
        p0 = (centre[0] - ux * 170, centre[1] - uy * 170)  # the threshold of runway b (the plane flies from here toward b's heading)
        p1 = (centre[0] + ux * 170, centre[1] + uy * 170)
        d.line([p0, p1], fill=(90, 96, 104), width=34)
        d.line([p0, p1], fill=COLOURS["white"], width=3)
    for e in it["ends"]:
        h = math.radians(e["heading"])
        ux, uy = math.sin(h), -math.cos(h)
        # A runway's number stands beside the end it starts from, with an arrow
        # the way the plane flies along it.
        side = (-uy * 46, ux * 46)
        label = (centre[0] - ux * 130 + side[0], centre[1] - uy * 130 + side[1])
        text_centered(d, label, e["name"], 30, INK)
        a0 = (label[0] + ux * 26, label[1] + uy * 26)
        a1 = (label[0] + ux * 76, label[1] + uy * 76)
        d.line([a0, a1], fill=INK, width=4)
        d.polygon([(a1[0] + ux * 12, a1[1] + uy * 12), (a1[0] - uy * 8, a1[1] + ux * 8), (a1[0] + uy * 8, a1[1] - ux * 8)],
                  fill=INK)
        lamp = (centre[0] - ux * 196, centre[1] - uy * 196)
        d.ellipse([lamp[0] - 20, lamp[1] - 20, lamp[0] + 20, lamp[1] + 20], fill=(40, 40, 44), outline=INK)
        vk_symbol(d, e["mark"], lamp, 15, colour(e["colour"]), outline=COLOURS["white"], width=2)



# ---- the radio, the frost and the landing -------------------------------------------------

def vk_hill(u):
    """The skyline around the station, as the antenna's screen draws it (0 = ground, 1 = sky top)."""
    return 0.34 + 0.06 * math.sin(2 * math.pi * 3 * u) + 0.035 * math.sin(2 * math.pi * 7 * u + 1) + \
        0.02 * math.sin(2 * math.pi * 13 * u + 2)


def vk_handwheel(d, c, r):
    d.ellipse([c[0] - r, c[1] - r, c[0] + r, c[1] + r], outline=(200, 60, 50), width=8)
    for k in range(6):
        a = k * math.pi / 3
        d.line([c, (c[0] + math.cos(a) * r, c[1] + math.sin(a) * r)], fill=(200, 60, 50), width=5)
    d.ellipse([c[0] - 10, c[1] - 10, c[0] + 10, c[1] + 10], fill=DARK_STEEL, outline=INK)
    d.line([(c[0] + r * 0.7, c[1] - r * 0.7), (c[0] + r * 0.7 + 14, c[1] - r * 0.7 - 20)], fill=INK, width=8)


def draw_horizon(d, it, c, img):
    data = machine_data(it["data"])
    vk_handwheel(d, (580, 66), 36)
    x0, x1 = 40, 640
    top, bottom = c[1] - 100, c[1] + 60
    w = x1 - x0
    d.rectangle([x0, top, x1, bottom], fill=(22, 28, 52), outline=INK, width=3)
    pts = [(x0, bottom)]
    for k in range(w + 1):
        u = k / w
        pts.append((x0 + k, bottom - vk_hill(u) * (bottom - top) * 0.8))
    pts.append((x1, bottom))
    d.polygon(pts, fill=(196, 206, 220))
    for lm in data["landmarks"]:
        x = x0 + lm["bearing"] / 360 * w
        base = bottom - vk_hill(lm["bearing"] / 360) * (bottom - top) * 0.8 + 4
        vk_mast(d, (x, base), 60, lm["kind"] == "relay")
    step = data["labelEvery"]
    for b in range(0, 360, step):
        x = x0 + b / 360 * w
        d.line([(x, bottom), (x, bottom + 10)], fill=COLOURS["white"], width=3)
        text_centered(d, (x, bottom + 28), str(b), 20, COLOURS["white"], stroke=2, stroke_fill=INK)


def draw_aligned(d, it, c, img):
    # The antenna, straight again, facing the far relay mast with its red light.
    d.rectangle([0, 330, SIZE[0], SIZE[1]], fill=SNOW)
    d.line([(120, 340), (120, 90)], fill=DARK_STEEL, width=12)
    d.polygon([(120, 90), (250, 70), (250, 110)], fill=DARK_STEEL, outline=INK)
    for r in (30, 55, 80):
        d.arc([250 - r, 90 - r, 250 + r, 90 + r], -30, 30, fill=COLOURS["yellow"], width=4)
    d.line([(470, 250), (520, 220), (580, 240)], fill=(150, 160, 176), width=6)
    vk_mast(d, (520, 220), 70, True)
    # The receiver's screen, waking.
    d.rectangle([300, 260, 430, 360], fill=(70, 74, 70), outline=INK, width=3)
    d.rectangle([314, 274, 416, 320], fill=(30, 60, 40))
    for k, h in enumerate((10, 24, 18, 36, 14)):
        d.rectangle([320 + k * 19, 316 - h, 332 + k * 19, 316], fill=(140, 250, 160))
    vk_plate(d, (365, 390), str(it["receiver"]), 60, 30, 24, fill=SNOW)


def vk_plane(d, c, scale=1.0, lights=False):
    x, y = c
    s = scale
    d.polygon([(x - 150 * s, y), (x + 130 * s, y - 10 * s), (x + 160 * s, y), (x + 130 * s, y + 12 * s),
               (x - 150 * s, y + 14 * s)], fill=(220, 224, 230), outline=INK)
    d.polygon([(x - 20 * s, y), (x + 30 * s, y), (x - 60 * s, y - 90 * s), (x - 80 * s, y - 90 * s)],
              fill=(196, 60, 52), outline=INK)
    d.polygon([(x - 20 * s, y + 12 * s), (x + 30 * s, y + 12 * s), (x - 60 * s, y + 90 * s), (x - 80 * s, y + 90 * s)],
              fill=(196, 60, 52), outline=INK)
    d.polygon([(x - 150 * s, y), (x - 130 * s, y), (x - 160 * s, y - 40 * s), (x - 170 * s, y - 40 * s)],
              fill=(196, 60, 52), outline=INK)
    for k in range(5):
        d.ellipse([x + (30 + k * 18) * s, y - 4 * s, x + (40 + k * 18) * s, y + 4 * s], fill=(60, 80, 110))
    if lights:
        d.polygon([(x + 160 * s, y + 4 * s), (x + 320 * s, y + 70 * s), (x + 320 * s, y - 40 * s)], fill=(250, 240, 180))


def vk_cloud(d, x, y, w, col=(120, 130, 150)):
    for k in range(5):
        d.ellipse([x + k * w / 6, y - (k % 2) * 14, x + k * w / 6 + w / 3, y + 40 - (k % 2) * 14], fill=col)


def draw_plane(d, it, c, img):
    if it.get("clouds"):
        for k in range(4):
            vk_cloud(d, -40 + k * 180, 300 - (k % 2) * 20, 260)
        vk_plane(d, (c[0], c[1] - 40), 0.9)
        for r in (40, 70):
            d.arc([c[0] + 140 - r, c[1] - 80 - r, c[0] + 140 + r, c[1] - 80 + r], 300, 360, fill=COLOURS["yellow"], width=4)
    else:
        # Out of the clouds, landing lights on, coming in over the snow.
        vk_cloud(d, -40, 20, 300)
        vk_cloud(d, 380, 10, 300)
        d.rectangle([0, 340, SIZE[0], SIZE[1]], fill=SNOW)
        vk_plane(d, c, 0.8, lights=it.get("lining", False))


def draw_mic_plate(d, it, c, img):
    x, y = c
    d.ellipse([x - 22, y - 60, x + 22, y - 10], fill=DARK_STEEL, outline=INK, width=2)
    d.rectangle([x - 4, y - 10, x + 4, y + 10], fill=INK)
    vk_plate(d, (x, y + 32), it["text"], 60, 30, 24)


def draw_hangar_plate(d, it, c, img):
    x, y = c
    d.polygon([(x - 50, y), (x - 50, y - 40), (x, y - 70), (x + 50, y - 40), (x + 50, y)], fill=(120, 126, 134),
              outline=INK)
    vk_plate(d, (x, y + 24), it["text"], 64, 30, 24, fill=SNOW)


def draw_frost(d, it, c, img):
    import random as _r
    x, y = c
    d.rectangle([x - 200, y - 150, x + 200, y + 150], fill=(214, 228, 238), outline=INK, width=10)
    rnd = _r.Random(53)
    for _ in range(90):
        fx, fy = rnd.randrange(x - 190, x + 190), rnd.randrange(y - 140, y + 140)
        r = rnd.randrange(4, 16)
        for k in range(3):
            a = rnd.random() * math.pi
            d.line([(fx - math.cos(a) * r, fy - math.sin(a) * r), (fx + math.cos(a) * r, fy + math.sin(a) * r)],
                   fill=(248, 252, 255), width=2)
    d.line([(x, y - 150), (x, y + 150)], fill=INK, width=6)


def vk_hut(d, x, y, plate=None):
    d.rectangle([x - 50, y - 60, x + 50, y + 30], fill=(244, 244, 240), outline=INK, width=3)
    for k in range(5):
        d.line([(x - 42, y - 50 + k * 16), (x + 42, y - 44 + k * 16)], fill=(170, 170, 170), width=3)
    d.line([(x + 30, y - 60), (x + 30, y - 140)], fill=INK, width=4)
    for a in (0, 2.1, 4.2):
        ex, ey = x + 30 + math.cos(a) * 26, y - 140 + math.sin(a) * 9
        d.line([(x + 30, y - 140), (ex, ey)], fill=INK, width=3)
        d.ellipse([ex - 8, ey - 7, ex + 8, ey + 7], fill=STEEL, outline=INK)
    if plate:
        vk_plate(d, (x - 10, y + 56), plate, 56, 30, 24, fill=SNOW)


def draw_clearpane(d, it, c, img):
    number = machine_data(it["data"])["number"]
    x, y = c
    d.rectangle([x - 230, y - 170, x + 230, y + 170], fill=(26, 34, 64), outline=INK, width=12)
    d.rectangle([x - 224, y + 90, x + 224, y + 164], fill=(200, 212, 226))
    vk_hut(d, x + 150, y + 70, str(it["hut"]))
    # The frost left at the edges, the number written in the cleared glass.
    for k in range(0, 460, 18):
        d.ellipse([x - 230 + k, y - 180, x - 210 + k, y - 150], fill=(236, 244, 250))
    text_centered(d, (x - 60, y - 30), number, 96, (250, 226, 160), stroke=3, stroke_fill=(60, 60, 80))


def draw_logbox(d, it, c, img):
    x, y = c
    d.rectangle([x - 200, y - 110, x + 200, y + 110], fill=(120, 126, 134), outline=INK, width=5)
    d.line([(x - 200, y - 60), (x + 200, y - 60)], fill=INK, width=3)
    d.rectangle([x - 120, y - 20, x + 120, y + 60], fill=(40, 40, 44), outline=INK, width=3)
    for k in range(4):
        d.rectangle([x - 110 + k * 58, y - 10, x - 70 + k * 58, y + 50], fill=(214, 210, 196), outline=INK, width=2)
    d.rectangle([x - 180, y - 100, x - 60, y - 70], fill=PAPER, outline=INK)
    d.line([(x - 170, y - 85), (x - 70, y - 85)], fill=(140, 130, 110), width=3)


def draw_anemometer(d, it, c, img):
    vk_hut(d, 230, 300)
    d.rectangle([0, 350, SIZE[0], SIZE[1]], fill=SNOW)
    # Its counter, large.
    d.rounded_rectangle([360, 80, 620, 240], radius=14, fill=(40, 44, 40), outline=INK, width=5)
    text_centered(d, (490, 150), it["reading"], 96, (140, 250, 160), face="DejaVuSansMono-Bold.ttf")
    for a in (0, 2.1, 4.2):
        ex, ey = 490 + math.cos(a) * 40, 214 + math.sin(a) * 8
        d.line([(490, 214), (ex, ey)], fill=COLOURS["white"], width=2)
        d.ellipse([ex - 6, ey - 5, ex + 6, ey + 5], fill=COLOURS["white"])
    d.line([(300, 200), (360, 170)], fill=INK, width=2)


def draw_telexprinter(d, it, c, img):
    x, y = c
    d.rectangle([x - 160, y, x + 160, y + 140], fill=(200, 196, 184), outline=INK, width=4)
    d.polygon([(x - 110, y), (x + 110, y), (x + 120, y - 200), (x - 100, y - 190)], fill=PAPER, outline=INK)
    for k in range(7):
        d.line([(x - 90, y - 170 + k * 24), (x + 60 + (k % 3) * 14, y - 172 + k * 24)], fill=(120, 110, 96), width=4)
    for r in (30, 50):
        d.arc([x + 200 - r, y - 150 - r, x + 200 + r, y - 150 + r], 200, 340, fill=COLOURS["yellow"], width=4)
    d.line([(x + 200, y - 150), (x + 200, y)], fill=INK, width=4)


def vk_pair(d, c, pair, struck):
    text_centered(d, c, pair, 44, (24, 30, 60), face="DejaVuSansMono-Bold.ttf")
    if struck:
        d.line([(c[0] - 46, c[1] + 16), (c[0] + 46, c[1] - 16)], fill=COLOURS["red"], width=7)


def draw_codebook(d, it, c, img):
    book = machine_data(it["data"])["codebook"]
    d.rectangle([40, 20, 620, 400], fill=(120, 40, 36), outline=INK, width=3)
    for k, (side, sym) in enumerate((("day", "sun"), ("night", "moon"))):
        x0 = 56 + k * 286
        d.rectangle([x0, 32, x0 + 276, 388], fill=PAPER, outline=INK, width=2)
        vk_symbol(d, sym, (x0 + 138, 76), 30, COLOURS["gold"] if sym == "sun" else (190, 200, 230))
        for j, entry in enumerate(book[side]):
            vk_pair(d, (x0 + 138, 140 + j * 66), entry["pair"], entry.get("struck", False))


def draw_telexstrip(d, it, c, img):
    d.rectangle([20, 140, 640, 280], fill=PAPER, outline=INK, width=3)
    for x in range(30, 640, 24):
        d.ellipse([x, 150, x + 8, 158], fill=(210, 200, 170))
        d.ellipse([x, 262, x + 8, 270], fill=(210, 200, 170))
    vk_symbol(d, it["header"], (70, 210), 34, (190, 200, 230))
    groups = ["QRT", "ZUV", "WYB", "HCF", "JPI", "GUQ"]
    for k, g in enumerate(groups):
        text_centered(d, (170 + k * 86, 210), g, 34, (40, 40, 50), face="DejaVuSansMono-Bold.ttf")


def draw_coder(d, it, c, img):
    data = machine_data(it["data"])
    x0, y0 = 220, 30
    d.rounded_rectangle([x0, y0, 640, 400], radius=16, fill=(56, 60, 66), outline=INK, width=4)
    for k in range(data["fields"]):
        fx = x0 + 30 + k * 130
        d.rectangle([fx, y0 + 20, fx + 110, y0 + 80], fill=(20, 24, 30), outline=INK, width=2)
    rows = data["keys"]
    for r, row in enumerate(rows):
        for k, key in enumerate(row):
            kx, ky = x0 + 40 + k * 96, y0 + 110 + r * 82
            d.rounded_rectangle([kx, ky, kx + 80, ky + 66], radius=8, fill=(214, 210, 196), outline=INK, width=2)
            text_centered(d, (kx + 40, ky + 33), key, 36, INK)


def draw_decoded(d, it, c, img):
    d.rectangle([60, 60, 600, 360], fill=PAPER, outline=INK, width=3)
    for k in range(6):
        for j in range(8):
            w = 30 + (k * 7 + j * 13) % 30
            d.rectangle([90 + j * 62, 100 + k * 40, 90 + j * 62 + w, 112 + k * 40], fill=(60, 60, 70))
    vk_symbol(d, "moon", (560, 320), 22, (190, 200, 230))


def draw_logbook(d, it, c, img):
    d.rectangle([40, 30, 620, 390], fill=(40, 60, 90), outline=INK, width=3)
    for k in range(2):
        x0 = 56 + k * 286
        d.rectangle([x0, 42, x0 + 276, 378], fill=PAPER, outline=INK, width=2)
        for j in range(9):
            yy = 70 + j * 32
            d.line([(x0 + 16, yy), (x0 + 200 + (j * 37) % 60, yy)], fill=(40, 50, 110), width=3)
    # A sketch of the anemometer's cups in the margin.
    for a in (0, 2.1, 4.2):
        ex, ey = 560 + math.cos(a) * 34, 320 + math.sin(a) * 12
        d.line([(560, 320), (ex, ey)], fill=(40, 50, 110), width=3)
        d.ellipse([ex - 9, ey - 7, ex + 9, ey + 7], outline=(40, 50, 110), width=3)


def draw_microphone(d, it, c, img):
    x, y = c
    d.rounded_rectangle([x - 60, y - 150, x + 60, y + 20], radius=56, fill=DARK_STEEL, outline=INK, width=4)
    for k in range(6):
        d.line([(x - 44, y - 120 + k * 24), (x + 44, y - 120 + k * 24)], fill=(30, 32, 36), width=4)
    d.rectangle([x - 10, y + 20, x + 10, y + 110], fill=STEEL, outline=INK)
    d.rounded_rectangle([x - 110, y + 110, x + 110, y + 150], radius=12, fill=STEEL, outline=INK, width=3)
    d.rectangle([x + 30, y + 80, x + 70, y + 110], fill=COLOURS["red"], outline=INK, width=2)  # press to talk


def draw_onair(d, it, c, img):
    x, y = c
    d.rounded_rectangle([x - 220, y - 40, x + 40, y + 140], radius=12, fill=(70, 74, 70), outline=INK, width=4)
    d.ellipse([x - 200, y - 20, x - 140, y + 40], fill=(250, 80, 60), outline=INK, width=3)  # the lamp, lit
    d.rectangle([x - 120, y, x + 20, y + 50], fill=(30, 60, 40), outline=INK, width=2)
    text_centered(d, (x - 50, y + 25), "50.49", 30, (140, 250, 160), face="DejaVuSansMono-Bold.ttf")
    d.line([(x + 20, y - 40), (x + 60, y - 140)], fill=INK, width=5)
    for r in (40, 70, 100):
        d.arc([x + 60 - r, y - 140 - r, x + 60 + r, y - 140 + r], 290, 350, fill=COLOURS["yellow"], width=5)
    vk_plane(d, (x + 200, y - 130), 0.35)


def draw_hangar(d, it, c, img):
    d.polygon([(30, 380), (30, 170), (230, 60), (430, 170), (430, 380)], fill=(120, 126, 134), outline=INK)
    d.rectangle([90, 200, 370, 380], fill=(96, 100, 106), outline=INK, width=3)
    d.line([(230, 200), (230, 380)], fill=INK, width=3)
    d.rectangle([0, 330, SIZE[0], SIZE[1]], fill=SNOW)
    d.rectangle([216, 296, 244, 330], fill=COLOURS["gold"], outline=INK, width=2)
    d.line([(244, 312), (440, 240)], fill=(40, 40, 40), width=2)
    vk_keyhole(d, (540, 200), it["teeth"])


def draw_switchboard(d, it, c, img):
    d.rounded_rectangle([20, 20, 640, 400], radius=16, fill=(70, 74, 80), outline=INK, width=5)
    for k, circ in enumerate(it["circuits"]):
        x = 100 + k * 154
        d.ellipse([x - 40, 50, x + 40, 130], fill=(40, 40, 44), outline=INK, width=3)
        vk_symbol(d, circ["mark"], (x, 90), 28, colour(circ["colour"]), outline=COLOURS["white"], width=2)
        d.ellipse([x - 46, 160, x + 46, 252], fill=(36, 36, 40), outline=COLOURS["white"], width=3)
        d.line([(x, 206), (x, 166)], fill=COLOURS["white"], width=8)
        vk_plate(d, (x, 320), circ["code"], 120, 50, 34)


def draw_chart(d, it, c, img):
    values = it["values"]
    d.rounded_rectangle([30, 20, 630, 400], radius=14, fill=(30, 40, 34), outline=INK, width=5)
    top = max(values)
    bw = 520 / len(values)
    for k, v in enumerate(values):
        bx = 70 + k * bw
        h = v / top * 260
        d.rectangle([bx + 8, 330 - h, bx + bw - 8, 330], fill=(140, 250, 160))
        text_centered(d, (bx + bw / 2, 362), str(k + 1), 30, (140, 250, 160))
    d.line([(60, 332), (600, 332)], fill=(140, 250, 160), width=2)


DRAWERS_EXTRA = {
    "vosk-station": draw_station,
    "vosk-generator": draw_generator,
    "vosk-barrel": draw_barrel,
    "vosk-toolboard": draw_toolboard,
    "vosk-padlock": draw_padlock,
    "vosk-crew": draw_crew,
    "vosk-breakers": draw_breakers,
    "vosk-startsheet": draw_startsheet,
    "vosk-corridor": draw_corridor,
    "vosk-storeroom": draw_storeroom,
    "vosk-fusebox": draw_fusebox,
    "vosk-fuses": draw_fuses,
    "vosk-office": draw_office,
    "vosk-keyboard": draw_keyboard,
    "vosk-hatch": draw_hatch,
    "vosk-bunks": draw_bunks,
    "vosk-mess": draw_mess,
    "vosk-torn": draw_torn,
    "vosk-radioroom": draw_radioroom,
    "vosk-roof": draw_roof,
    "vosk-receiver": draw_receiver,
    "vosk-map": draw_map,
    "vosk-windsock": draw_windsock,
    "vosk-runways": draw_runways,
    "vosk-horizon": draw_horizon,
    "vosk-aligned": draw_aligned,
    "vosk-plane": draw_plane,
    "vosk-mic-plate": draw_mic_plate,
    "vosk-hangar-plate": draw_hangar_plate,
    "vosk-frost": draw_frost,
    "vosk-clearpane": draw_clearpane,
    "vosk-logbox": draw_logbox,
    "vosk-anemometer": draw_anemometer,
    "vosk-telexprinter": draw_telexprinter,
    "vosk-codebook": draw_codebook,
    "vosk-telexstrip": draw_telexstrip,
    "vosk-coder": draw_coder,
    "vosk-decoded": draw_decoded,
    "vosk-logbook": draw_logbook,
    "vosk-microphone": draw_microphone,
    "vosk-onair": draw_onair,
    "vosk-hangar": draw_hangar,
    "vosk-switchboard": draw_switchboard,
    "vosk-chart": draw_chart,
}
