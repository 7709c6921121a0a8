#!/usr/bin/python3
"""Draw the picture of every card of every adventure deck.

Run with the system python (it has PIL): /usr/bin/python3 scripts/gen-cards.py [ADVENTURE ...]

Each deck, assets/content/GameData/{ID}/Deck/deck.json, describes its cards;
a card's "art" says what its picture shows and its "reveals" say which
numbers it hides. The picture is written beside the deck under the card's
"picture" name. Everything is drawn here from shapes; the only lettering
uses the bundled DejaVu fonts, and the clues a player must read (numbers,
colours, symbols) are drawn large enough to read at arm's length. A hidden
number is hard to notice but easy to read once noticed: at least 3 mm tall at
print size, in a colour of the same hue as what lies under it but of another
lightness, at least 3 : 1 against it (`kavrin-tools deck` measures both on the
picture and refuses a deck that breaks them). Wherever a colour matters, the
shape carries a "mark" too (a letter or symbol), so that the puzzle does not
rest on telling colours apart.
"""
import json
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAMEDATA = os.path.join(ROOT, "assets", "content", "GameData")
RES = os.path.join(ROOT, "assets", "resources")
SIZE = (660, 420)  # 55 x 35 mm at 300 dpi
PX_PER_MM = SIZE[0] / 55

# A hidden number's digits are drawn this tall and at least this far from
# what lies around them, a little over the 3 mm and 3 : 1 the deck asks.
HIDDEN_MM = 3.4
HIDDEN_CONTRAST = 3.3

COLOURS = {
    "blue": (58, 104, 190), "red": (196, 58, 48), "green": (64, 150, 74), "yellow": (236, 196, 40),
    "white": (244, 240, 230), "black": (24, 22, 20), "grey": (130, 130, 128), "gold": (232, 182, 64),
    "brown": (120, 80, 44), "cream": (246, 234, 212), "ice": (200, 226, 240), "rust": (150, 70, 40),
}

# The symbol each colour carries when a drawer is given "mark": true, the
# same on every card, so that matching colours can be done by shape alone.
SYMBOLS = {
    "blue": "\u25b2", "red": "\u25cf", "green": "\u25a0", "yellow": "\u2605", "white": "\u25c6",
    "black": "\u271a", "grey": "\u25bc", "gold": "\u2666", "brown": "\u2663", "cream": "\u2665",
    "ice": "\u2660", "rust": "\u2716",
}

# Background of each scene: sky/wall colour at the top, floor colour at the bottom.
SCENES = {
    "room": ((92, 70, 52), (58, 40, 28)),
    "cave": ((48, 44, 40), (24, 20, 18)),
    "snow": ((120, 150, 182), (226, 236, 244)),
    "stone": ((150, 140, 126), (98, 90, 80)),
    "night": ((16, 24, 48), (30, 44, 60)),
    "paper": ((236, 222, 190), (222, 204, 168)),
}


def font(name, size):
    return ImageFont.truetype(os.path.join(RES, "Fonts", name), size)


def colour(name):
    if isinstance(name, (list, tuple)):
        return tuple(name)
    return COLOURS.get(name, COLOURS["grey"])


def px(at):
    return int(at[0] * SIZE[0]), int(at[1] * SIZE[1])


def background(scene, seed):
    top, bottom = SCENES.get(scene, SCENES["room"])
    img = Image.new("RGB", SIZE)
    d = ImageDraw.Draw(img)
    for y in range(SIZE[1]):
        t = y / (SIZE[1] - 1)
        d.line([(0, y), (SIZE[0], y)], fill=tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)))
    rnd = random.Random(seed)
    if scene == "night":
        for _ in range(60):
            x, y = rnd.randrange(SIZE[0]), rnd.randrange(SIZE[1] // 2)
            d.point((x, y), fill=(220, 220, 200))
        d.rectangle([0, int(SIZE[1] * 0.72), SIZE[0], SIZE[1]], fill=(18, 34, 52))
        for i in range(8):
            y = int(SIZE[1] * 0.75) + i * 12
            d.arc([rnd.randrange(-40, SIZE[0]), y, rnd.randrange(SIZE[0], SIZE[0] + 200), y + 20], 180, 360,
                  fill=(50, 76, 100), width=2)
    elif scene == "cave":
        for _ in range(14):
            x = rnd.randrange(SIZE[0])
            d.polygon([(x - 14, 0), (x + 14, 0), (x, rnd.randrange(20, 60))], fill=(36, 32, 30))
    elif scene == "snow":
        for _ in range(120):
            x, y = rnd.randrange(SIZE[0]), rnd.randrange(SIZE[1])
            d.ellipse([x, y, x + 3, y + 3], fill=(250, 252, 255))
    elif scene == "stone":
        for row in range(0, SIZE[1], 40):
            off = 0 if (row // 40) % 2 == 0 else 40
            for x in range(-off, SIZE[0], 80):
                d.rectangle([x, row, x + 78, row + 38], outline=(120, 112, 100), width=2)
    elif scene == "paper":
        for y in range(30, SIZE[1], 34):
            d.line([(20, y), (SIZE[0] - 20, y)], fill=(200, 184, 150), width=1)
    return img


def text_centered(d, xy, text, size, fill, face="DejaVuSans-Bold.ttf", stroke=0, stroke_fill=None):
    f = font(face, size)
    d.text(xy, str(text), font=f, fill=fill, anchor="mm", stroke_width=stroke, stroke_fill=stroke_fill)


def luminance(rgb):
    """The relative luminance of an sRGB colour, 0 (black) to 1 (white)."""
    def lin(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(v) for v in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def mark_of(it, index, colour_name):
    """The mark of shape `index` of an item: "mark": true gives each colour its
    own symbol, a text the same mark on every shape, a list one per shape."""
    mark = it.get("mark")
    if isinstance(mark, list):
        mark = mark[index] if index < len(mark) else None
    if mark is True:
        return SYMBOLS.get(colour_name) if isinstance(colour_name, str) else None
    return mark or None


def draw_mark(d, c, mark, size, under):
    """A mark on a coloured shape, dark on a light colour and light on a dark one."""
    if not mark:
        return
    light = luminance(under) > 0.3
    text_centered(d, c, mark, size, (20, 16, 12) if light else (250, 248, 240),
                  stroke=2, stroke_fill=(250, 248, 240) if light else (20, 16, 12))


# One function per kind of item; each gets the draw context, the item and its centre.

def draw_label(d, it, c):
    text_centered(d, c, it["text"], it.get("size", 60), colour(it.get("colour", "white")),
                  stroke=3, stroke_fill=(0, 0, 0))


def draw_door(d, it, c):
    s = it.get("size", 1.0)
    w, h = int(110 * s), int(190 * s)
    x0, y0 = c[0] - w // 2, c[1] - h // 2
    d.rounded_rectangle([x0, y0, x0 + w, y0 + h], radius=int(20 * s), fill=colour(it.get("colour", "brown")),
                        outline=(30, 20, 12), width=4)
    d.ellipse([x0 + w - 26, c[1], x0 + w - 12, c[1] + 14], fill=COLOURS["gold"])
    if "text" in it:
        plate = [c[0] - int(50 * s), y0 + 14, c[0] + int(50 * s), y0 + 14 + int(44 * s)]
        d.rectangle(plate, fill=COLOURS["cream"], outline=(30, 20, 12), width=2)
        text_centered(d, ((plate[0] + plate[2]) // 2, (plate[1] + plate[3]) // 2), it["text"], int(32 * s),
                      (20, 16, 12))


def draw_lamp(d, it, c):
    name = it.get("colour", "yellow")
    col = colour(name)
    r = int(it.get("size", 1.0) * 46)
    glow = int(r * it.get("halo", 2.0))  # how far its light reaches
    halo = tuple(min(255, v + 30) for v in col)
    d.ellipse([c[0] - glow, c[1] - glow, c[0] + glow, c[1] + glow], fill=tuple(v // 2 + 40 for v in halo))
    if it.get("cord", True):  # a hanging lamp; a puddle or a pane lies flat
        d.line([(c[0], 0), (c[0], c[1] - r)], fill=(20, 20, 20), width=3)
    d.ellipse([c[0] - r, c[1] - r, c[0] + r, c[1] + r], fill=col, outline=(30, 24, 16), width=3)
    if "text" in it:
        text_centered(d, c, it["text"], int(r * 0.9), (20, 16, 12))
    else:
        draw_mark(d, c, mark_of(it, 0, name), int(r * 0.9), col)


def draw_lock(d, it, c):
    cols = it["colours"]
    w = 90 * len(cols) + 30
    d.rounded_rectangle([c[0] - w // 2, c[1] - 70, c[0] + w // 2, c[1] + 70], radius=24, fill=(70, 70, 76),
                        outline=(20, 20, 24), width=4)
    for i, name in enumerate(cols):
        x = c[0] - w // 2 + 30 + i * 90 + 30
        d.ellipse([x - 34, c[1] - 34, x + 34, c[1] + 34], fill=colour(name), outline=(10, 10, 10), width=3)
        draw_mark(d, (x, c[1]), mark_of(it, i, name), 38, colour(name))


def draw_swatches(d, it, c):
    pairs = it["pairs"]
    w = 120 * len(pairs)
    for i, (name, digit) in enumerate(pairs):
        x = c[0] - w // 2 + 60 + i * 120
        d.rounded_rectangle([x - 48, c[1] - 70, x + 48, c[1] + 10], radius=14, fill=colour(name),
                            outline=(10, 10, 10), width=3)
        draw_mark(d, (x, c[1] - 30), mark_of(it, i, name), 44, colour(name))
        d.rounded_rectangle([x - 40, c[1] + 18, x + 40, c[1] + 86], radius=10, fill=COLOURS["cream"])
        text_centered(d, (x, c[1] + 52), digit, 52, (20, 16, 12))


def draw_switches(d, it, c):
    states = it["states"]
    labels = it.get("labels", [chr(ord("A") + i) for i in range(len(states))])
    gap = it.get("gap", 110)
    w = gap * len(states)
    for i, on in enumerate(states):
        x = c[0] - w // 2 + gap // 2 + i * gap
        d.rounded_rectangle([x - 26, c[1] - 60, x + 26, c[1] + 60], radius=20, fill=(40, 40, 44),
                            outline=(200, 200, 200), width=3)
        ky = c[1] - 30 if on else c[1] + 30
        knob = COLOURS["green"] if on else COLOURS["grey"]
        d.ellipse([x - 22, ky - 22, x + 22, ky + 22], fill=knob)
        # "mark": true writes I on a switch that is on and O on one that is off.
        mark = it.get("mark")
        mark = ("I" if on else "O") if mark is True else mark_of(it, i, None)
        draw_mark(d, (x, ky), mark, 26, knob)
        text_centered(d, (x, c[1] + 88), labels[i], 34, COLOURS["white"], stroke=2, stroke_fill=(0, 0, 0))


def draw_counters(d, it, c):
    values = it["values"]
    w = 170 * len(values)
    for i, v in enumerate(values):
        x = c[0] - w // 2 + 85 + i * 170
        d.rounded_rectangle([x - 70, c[1] - 44, x + 70, c[1] + 44], radius=12, fill=(16, 24, 18),
                            outline=(200, 200, 200), width=3)
        text_centered(d, (x, c[1]), v, 58, (120, 240, 140), face="DejaVuSansMono-Bold.ttf")


def draw_clock(d, it, c):
    r = int(it.get("size", 1.0) * 60)
    d.ellipse([c[0] - r, c[1] - r, c[0] + r, c[1] + r], fill=COLOURS["cream"], outline=(40, 30, 20), width=5)
    for k in range(12):
        a = k * math.pi / 6
        d.line([(c[0] + math.sin(a) * r * 0.8, c[1] - math.cos(a) * r * 0.8),
                (c[0] + math.sin(a) * r * 0.92, c[1] - math.cos(a) * r * 0.92)], fill=(40, 30, 20), width=3)
    h, m = it.get("time", [10, 10])
    for value, length, width in ((((h % 12) + m / 60) / 12, 0.5, 7), (m / 60, 0.78, 4)):
        a = value * 2 * math.pi
        d.line([c, (c[0] + math.sin(a) * r * length, c[1] - math.cos(a) * r * length)], fill=(30, 20, 14), width=width)


def draw_icons(d, it, c, img):
    names = it["names"]
    w = 130 * len(names)
    for i, name in enumerate(names):
        x = c[0] - w // 2 + 65 + i * 130
        if it.get("lamps", False):
            d.line([(x, 0), (x, c[1] - 60)], fill=(20, 20, 20), width=3)
            d.ellipse([x - 60, c[1] - 60, x + 60, c[1] + 60], fill=(236, 200, 110), outline=(40, 30, 20), width=4)
        icon = Image.open(os.path.join(RES, "Icons", name + ".png")).convert("RGBA").resize((92, 92))
        dark = Image.new("RGBA", icon.size, (30, 24, 16, 255))
        img.paste(dark, (x - 46, c[1] - 46), icon)


def draw_bars(d, it, c):
    values = it["values"]
    labels = it.get("labels", [""] * len(values))
    w, h = 540, 260
    x0, y0 = c[0] - w // 2, c[1] + h // 2
    d.rectangle([x0 - 10, y0 - h - 10, x0 + w + 10, y0 + 30], fill=(236, 240, 236), outline=(40, 40, 40), width=2)
    bw = w / len(values)
    top = max(values)
    for i, v in enumerate(values):
        bh = int(v / top * (h - 40))
        bx = x0 + i * bw
        bar = colour(it["colours"][i]) if "colours" in it else COLOURS["blue"]
        d.rectangle([bx + 6, y0 - bh, bx + bw - 6, y0], fill=bar)
        if bh > 40:
            draw_mark(d, (int(bx + bw / 2), y0 - 24), mark_of(it, i, it["colours"][i] if "colours" in it else "blue"),
                      28, bar)
        if labels[i]:
            text_centered(d, (int(bx + bw / 2), y0 - bh - 20), labels[i], 30, (20, 20, 20))


def draw_bells(d, it, c):
    n = it.get("count", 3)
    for i in range(n):
        x = c[0] - (n - 1) * 75 + i * 150
        d.polygon([(x - 50, c[1] + 50), (x - 34, c[1] - 30), (x, c[1] - 52), (x + 34, c[1] - 30), (x + 50, c[1] + 50)],
                  fill=COLOURS["gold"], outline=(80, 56, 20))
        d.ellipse([x - 10, c[1] + 44, x + 10, c[1] + 64], fill=(80, 56, 20))
        if n > 1:  # a row of bells is numbered from the left
            text_centered(d, (x, c[1] + 4), str(i + 1), 40, (60, 40, 14))


def draw_notes(d, it, c):
    notes = it["notes"]
    d.rectangle([c[0] - 220, c[1] - 50, c[0] + 220, c[1] + 50], fill=COLOURS["cream"], outline=(60, 40, 20), width=3)
    for k in range(5):
        y = c[1] - 32 + k * 16
        d.line([(c[0] - 200, y), (c[0] + 200, y)], fill=(90, 70, 50), width=2)
    for i, n in enumerate(notes):
        x = c[0] - 120 + i * 120
        y = c[1] + 24 - (n - 1) * 24
        d.ellipse([x - 16, y - 12, x + 16, y + 12], fill=(30, 20, 14))
        d.line([(x + 14, y), (x + 14, y - 54)], fill=(30, 20, 14), width=4)
        # The number of the bell each note rings, painted under it.
        text_centered(d, (x, c[1] + 78), str(n), 36, COLOURS["gold"], stroke=2, stroke_fill=(0, 0, 0))


def draw_flashes(d, it, c):
    d.polygon([(c[0] - 40, c[1] + 150), (c[0] - 24, c[1] - 40), (c[0] + 24, c[1] - 40), (c[0] + 40, c[1] + 150)],
              fill=COLOURS["white"], outline=(40, 40, 40))
    d.rectangle([c[0] - 34, c[1] - 80, c[0] + 34, c[1] - 40], fill=COLOURS["yellow"])
    draw_mark(d, (c[0], c[1] - 60), mark_of(it, 0, "yellow"), 28, COLOURS["yellow"])
    x = c[0] + 70
    for kind in it["pattern"]:
        length = 90 if kind == "long" else 30
        d.rounded_rectangle([x, c[1] - 72, x + length, c[1] - 48], radius=10, fill=COLOURS["yellow"])
        x += length + 24


def draw_star(d, it, c):
    r = int(it.get("size", 1.0) * 50)
    pts = []
    for k in range(10):
        rr = r if k % 2 == 0 else r * 0.42
        a = k * math.pi / 5 - math.pi / 2
        pts.append((c[0] + math.cos(a) * rr, c[1] + math.sin(a) * rr))
    d.polygon(pts, fill=colour(it.get("colour", "gold")), outline=(40, 30, 10))
    draw_mark(d, c, mark_of(it, 0, it.get("colour", "gold")), int(r * 0.6), colour(it.get("colour", "gold")))


def draw_crate(d, it, c):
    s = it.get("size", 1.0)
    w = int(130 * s)
    d.rectangle([c[0] - w // 2, c[1] - w // 2, c[0] + w // 2, c[1] + w // 2], fill=(150, 104, 58),
                outline=(60, 40, 20), width=4)
    d.line([(c[0] - w // 2, c[1] - w // 2), (c[0] + w // 2, c[1] + w // 2)], fill=(90, 60, 30), width=5)
    if "text" in it:
        text_centered(d, c, it["text"], int(40 * s), COLOURS["white"], stroke=3, stroke_fill=(0, 0, 0))


def draw_machine(d, it, c):
    r = 54
    teeth = []
    for k in range(24):
        a = k * math.pi / 12
        rr = r if k % 2 == 0 else r * 0.8
        teeth.append((c[0] + math.cos(a) * rr, c[1] + math.sin(a) * rr))
    d.polygon(teeth, fill=(90, 96, 104), outline=(20, 20, 24))
    d.ellipse([c[0] - 34, c[1] - 34, c[0] + 34, c[1] + 34], fill=COLOURS["cream"])
    text_centered(d, c, it["text"], 34 if len(str(it["text"])) < 3 else 26, (20, 16, 12))


def draw_levers(d, it, c):
    n = it.get("count", 4)
    shine = it.get("shine", -1)
    for i in range(n):
        x = c[0] - (n - 1) * 65 + i * 130
        col = (210, 214, 220) if i == shine else (122, 70, 44)
        if i == shine:
            d.ellipse([x - 50, c[1] - 110, x + 50, c[1] - 10], fill=(130, 130, 90))
        d.line([(x, c[1] + 60), (x, c[1] - 60)], fill=col, width=16)
        d.ellipse([x - 20, c[1] - 80, x + 20, c[1] - 40], fill=col)
        d.rectangle([x - 36, c[1] + 56, x + 36, c[1] + 76], fill=(50, 50, 50))


def draw_arrows(d, it, c):
    dirs = {"up": (0, -1), "right": (1, 0), "left": (-1, 0), "down": (0, 1)}
    for i, name in enumerate(it["dirs"]):
        x = c[0] - (len(it["dirs"]) - 1) * 60 + i * 120
        dx, dy = dirs[name]
        tip = (x + dx * 40, c[1] + dy * 40)
        tail = (x - dx * 40, c[1] - dy * 40)
        d.line([tail, tip], fill=COLOURS["white"], width=10)
        nx, ny = -dy, dx
        d.polygon([(tip[0] + dx * 16, tip[1] + dy * 16), (tip[0] + nx * 22, tip[1] + ny * 22),
                   (tip[0] - nx * 22, tip[1] - ny * 22)], fill=COLOURS["white"])


def draw_figures(d, it, c):
    n = it.get("count", 5)
    turned = it.get("turned", -1)
    for i in range(n):
        x = c[0] - (n - 1) * 50 + i * 100
        col = (110, 70, 50) if i != turned else (150, 60, 60)
        d.ellipse([x - 16, c[1] - 90, x + 16, c[1] - 58], fill=(230, 200, 170))
        d.polygon([(x - 30, c[1] + 60), (x - 18, c[1] - 60), (x + 18, c[1] - 60), (x + 30, c[1] + 60)], fill=col)
        if i == turned:
            d.line([(x + 16, c[1] - 30), (x + 70, c[1] - 70)], fill=col, width=10)


def draw_ship(d, it, c):
    d.polygon([(c[0] - 220, c[1]), (c[0] + 220, c[1]), (c[0] + 170, c[1] + 70), (c[0] - 170, c[1] + 70)],
              fill=(20, 20, 24), outline=(90, 90, 90))
    d.line([(c[0], c[1]), (c[0], c[1] - 160)], fill=(60, 50, 40), width=8)
    d.polygon([(c[0], c[1] - 160), (c[0] + 110, c[1] - 140), (c[0], c[1] - 110)], fill=COLOURS["white"])
    if it.get("flag"):
        text_centered(d, (c[0] + 40, c[1] - 138), "V", 26, (10, 10, 10))


def draw_key(d, it, c):
    col = colour(it.get("colour", "grey"))
    d.ellipse([c[0] - 90, c[1] - 40, c[0] - 10, c[1] + 40], outline=col, width=16)
    d.rectangle([c[0] - 14, c[1] - 8, c[0] + 150, c[1] + 8], fill=col)
    d.rectangle([c[0] + 110, c[1] + 8, c[0] + 124, c[1] + 36], fill=col)
    d.rectangle([c[0] + 134, c[1] + 8, c[0] + 148, c[1] + 28], fill=col)
    if "text" in it:
        text_centered(d, (c[0] - 50, c[1]), it["text"], 26, COLOURS["white"], stroke=2, stroke_fill=(0, 0, 0))
    else:
        draw_mark(d, (c[0] - 50, c[1]), mark_of(it, 0, it.get("colour", "grey")), 30, (60, 50, 40))


def draw_window(d, it, c):
    d.rectangle([c[0] - 90, c[1] - 80, c[0] + 90, c[1] + 80], fill=COLOURS["ice"], outline=(60, 60, 70), width=8)
    d.line([(c[0], c[1] - 80), (c[0], c[1] + 80)], fill=(60, 60, 70), width=6)
    d.line([(c[0] - 90, c[1]), (c[0] + 90, c[1])], fill=(60, 60, 70), width=6)


def draw_pairs(d, it, c):
    d.rectangle([c[0] - 240, c[1] - 150, c[0] + 240, c[1] + 150], fill=COLOURS["cream"], outline=(60, 50, 40),
                width=3)
    for i, pair in enumerate(it["pairs"]):
        x = c[0] - 150 + (i % 3) * 150
        y = c[1] - 80 + (i // 3) * 90
        text_centered(d, (x, y), pair["text"], 56, (20, 20, 30), face="DejaVuSansMono-Bold.ttf")
        if pair.get("struck"):
            d.line([(x - 60, y + 20), (x + 60, y - 20)], fill=COLOURS["red"], width=8)


def draw_rope(d, it, c):
    for k in range(4):
        d.arc([c[0] - 120 + k * 12, c[1] - 60 + k * 8, c[0] + 120 - k * 12, c[1] + 60 - k * 8], 0, 360,
              fill=(200, 170, 110), width=10)
    if "text" in it:
        d.rectangle([c[0] + 100, c[1] - 30, c[0] + 190, c[1] + 30], fill=COLOURS["cream"], outline=(60, 40, 20), width=3)
        text_centered(d, (c[0] + 145, c[1]), it["text"], 40, (20, 16, 12))


def draw_cart(d, it, c):
    d.polygon([(c[0] - 140, c[1] - 60), (c[0] + 140, c[1] - 60), (c[0] + 110, c[1] + 40), (c[0] - 110, c[1] + 40)],
              fill=(110, 60, 40), outline=(40, 20, 10))
    for x in (c[0] - 70, c[0] + 70):
        d.ellipse([x - 44, c[1] + 10, x + 44, c[1] + 98], fill=(70, 48, 36), outline=(30, 20, 14), width=6)
    d.line([(0, c[1] + 100), (SIZE[0], c[1] + 100)], fill=(90, 80, 70), width=6)


def draw_net(d, it, c):
    w, h = int(it.get("size", 1.0) * 220), int(it.get("size", 1.0) * 150)
    for k in range(0, w + 1, 22):
        d.line([(c[0] - w // 2 + k, c[1] - h // 2), (c[0] - w // 2 + k + 30, c[1] + h // 2)], fill=(170, 160, 130), width=3)
    for k in range(0, h + 1, 22):
        d.line([(c[0] - w // 2, c[1] - h // 2 + k), (c[0] + w // 2, c[1] - h // 2 + k + 8)], fill=(170, 160, 130), width=3)


def draw_maze(d, it, c):
    rnd = random.Random(it.get("seed", 7))
    cell, n = 40, it.get("cells", 7)
    x0, y0 = c[0] - cell * n // 2, c[1] - cell * n // 2
    d.rectangle([x0, y0, x0 + cell * n, y0 + cell * n], outline=COLOURS["white"], width=5)
    for i in range(n):
        for j in range(n):
            if rnd.random() < 0.5:
                d.line([(x0 + i * cell, y0 + j * cell), (x0 + i * cell + cell, y0 + j * cell)], fill=COLOURS["white"], width=4)
            else:
                d.line([(x0 + i * cell, y0 + j * cell), (x0 + i * cell, y0 + j * cell + cell)], fill=COLOURS["white"], width=4)


DRAWERS = {
    "label": draw_label, "door": draw_door, "lamp": draw_lamp, "lock": draw_lock, "swatches": draw_swatches,
    "switches": draw_switches, "counters": draw_counters, "clock": draw_clock, "bars": draw_bars,
    "bells": draw_bells, "notes": draw_notes, "flashes": draw_flashes, "star": draw_star, "crate": draw_crate,
    "machine": draw_machine, "levers": draw_levers, "arrows": draw_arrows, "figures": draw_figures,
    "ship": draw_ship, "key": draw_key, "window": draw_window, "pairs": draw_pairs, "rope": draw_rope,
    "cart": draw_cart, "net": draw_net, "maze": draw_maze,
}


def hidden_font(text):
    """The font whose digits stand HIDDEN_MM tall at print size."""
    want = HIDDEN_MM * PX_PER_MM
    size = int(want)
    while True:
        f = font("DejaVuSans-Bold.ttf", size)
        box = f.getbbox(text, anchor="mm")
        if box[3] - box[1] >= want:
            return f, box
        size += 1


def shade_for(around):
    """A colour of the same hue as what lies around the number, with another
    lightness, as close to it as the contrast asked allows against every part
    of it: darker on a light ground, lighter on a dark one, the other way when
    that one cannot reach it."""
    import colorsys
    ordered = sorted(around, key=luminance)
    base = ordered[len(ordered) // 2]
    # The parts of the ground nearest each way the number may go.
    darkest, lightest = ordered[len(ordered) // 20], ordered[-1 - len(ordered) // 20]
    h, l, s = colorsys.rgb_to_hls(*(v / 255 for v in base[:3]))
    first = -1 if luminance(base) > 0.18 else 1
    for direction in (first, -first):
        worst = darkest if direction < 0 else lightest
        for step in range(1, 101):
            nl = l + direction * step / 100
            if not 0 <= nl <= 1:
                break
            rgb = tuple(int(round(v * 255)) for v in colorsys.hls_to_rgb(h, nl, s))
            if contrast(rgb, worst) >= HIDDEN_CONTRAST:
                return rgb
    return (0, 0, 0) if luminance(base) > 0.18 else (255, 255, 255)


def draw_hidden(img, reveal):
    """A number drawn into the picture where the reveal's "at" says, tilted
    by its "tilt" (degrees, counter-clockwise), in a shade of what lies under it."""
    at = px(reveal.get("at", [0.5, 0.5]))
    text = str(reveal.get("card", reveal.get("code")))
    f, box = hidden_font(text)
    # What lies under and around the whole number, not under one pixel of it.
    margin = 8
    area = img.crop((at[0] + box[0] - margin, at[1] + box[1] - margin, at[0] + box[2] + margin, at[1] + box[3] + margin))
    layer = Image.new("RGBA", SIZE, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    d.text(at, text, font=f, fill=shade_for(list(area.getdata())) + (255,), anchor="mm")
    layer = layer.rotate(reveal.get("tilt", 12), center=at, resample=Image.BICUBIC)
    img.paste(layer, (0, 0), layer)


def machine_data(name):
    """The data file a machine's screen is built from (the maze's crossings, the
    bells, the switches), so that its card is drawn from the same numbers."""
    with open(os.path.join(RES, "MachineData", name + ".json"), encoding="utf-8") as f:
        return json.load(f)


# Drawers that take the picture itself as a fourth argument.
WITH_IMAGE = set()


def load_art_modules():
    """Each adventure may keep the drawings of its own objects in
    scripts/cards/{ID}.py: the module sees everything defined here and adds
    its drawers with DRAWERS_EXTRA = {"name": function(d, it, c, img)}."""
    folder = os.path.join(ROOT, "scripts", "cards")
    if not os.path.isdir(folder):
        return
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".py"):
            continue
        path = os.path.join(folder, name)
        ns = dict(globals())
        with open(path, encoding="utf-8") as f:
            exec(compile(f.read(), path, "exec"), ns)
        for key, fn in ns.get("DRAWERS_EXTRA", {}).items():
            if key in DRAWERS:
                sys.exit(f"{path}: the drawer {key!r} exists already")
            DRAWERS[key] = fn
            WITH_IMAGE.add(key)


def draw_card(card, out_dir, seed):
    art = card.get("art", {})
    img = background(art.get("scene", "room"), seed)
    d = ImageDraw.Draw(img)
    for it in art.get("items", []):
        fn = DRAWERS[it["draw"]]
        c = px(it.get("at", [0.5, 0.5]))
        if it["draw"] in WITH_IMAGE:
            fn(d, it, c, img)
        else:
            fn(d, it, c)
    img = img.filter(ImageFilter.SMOOTH)
    # The hidden numbers come last, unsoftened: once noticed they read crisply.
    for reveal in card.get("reveals", []):
        if reveal.get("hidden"):
            draw_hidden(img, reveal)
    img.save(os.path.join(out_dir, card["picture"]), optimize=True)


DRAWERS["icons"] = draw_icons
WITH_IMAGE.add("icons")


def main(names):
    load_art_modules()
    adventures = names or sorted(n for n in os.listdir(GAMEDATA)
                                 if os.path.isfile(os.path.join(GAMEDATA, n, "Deck", "deck.json")))
    for name in adventures:
        deck_dir = os.path.join(GAMEDATA, name, "Deck")
        with open(os.path.join(deck_dir, "deck.json"), encoding="utf-8") as f:
            deck = json.load(f)
        for card in deck["cards"]:
            if card.get("picture"):
                draw_card(card, deck_dir, sum(map(ord, name)) * 1000 + card["number"])
        print(f"{name}: {len(deck['cards'])} cards")


if __name__ == "__main__":
    main(sys.argv[1:])
