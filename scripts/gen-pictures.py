#!/usr/bin/python3
"""Draw every picture of the app and copy its fonts.

Run with the system python (it has PIL): /usr/bin/python3 scripts/gen-pictures.py
Everything is drawn here from shapes, gradients and noise; the only lettering
uses the bundled DejaVu fonts.

Writes:
  assets/resources/Fonts/    the four DejaVu faces + their licence
  assets/resources/Icons/    white-on-transparent 128x128 icons
  assets/resources/Cards/    take / discard card pictures
  assets/resources/Flags/    160x106 language flags (our own simple designs)
  assets/resources/Covers/   512x512 cover sprites
  assets/resources/Skin/     the built-in game-screen look
  assets/resources/UI/       panels, buttons, keys, knob, logo, small extras
  assets/resources/Parts/    machine parts: switches and levers in both states, a wire's end, the symbol door's symbols
  assets/content/Covers/     cover pictures (.jpg) read by the box view
  assets/content/Skins/      alternative game-screen looks ("Ry", "Vosk")
  assets/content/GameData/Locale/*/Title.png, Subtitle.png
"""
import math
import os
import random
import shutil
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "assets", "resources")
CONTENT = os.path.join(ROOT, "assets", "content")
DEJAVU = "/usr/share/fonts/truetype/dejavu"
DEJAVU_LICENCE = "/usr/share/doc/fonts-dejavu-core/copyright"
FONT_FILES = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf"]

# A dark, warm palette for a table lit by a lamp at night.
INK = (18, 13, 10)          # deepest background
NIGHT = (31, 23, 18)        # background
PANEL = (50, 37, 29)        # panels
PANEL_HI = (72, 54, 41)     # raised surfaces
EDGE = (128, 92, 60)        # borders
AMBER = (232, 160, 72)      # accent, buttons
GOLD = (246, 204, 118)      # highlights, stars
CREAM = (246, 234, 212)     # text, paper
RUST = (184, 82, 56)        # warnings, red
TEAL = (76, 140, 136)       # cool accent
MOSS = (112, 146, 84)       # green
BLUE = (70, 108, 168)
YELLOW = (232, 196, 64)


def out(*parts):
    path = os.path.join(*parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def save_png(img, *parts):
    path = out(*parts)
    img.save(path, optimize=True)
    return path


def font(name, size):
    local = os.path.join(RES, "Fonts", name)
    return ImageFont.truetype(local if os.path.exists(local) else os.path.join(DEJAVU, name), size)


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def vgradient(size, stops):
    """Vertical gradient through colour stops [(t, colour), ...]."""
    w, h = size
    col = Image.new("RGB", (1, h))
    px = col.load()
    for y in range(h):
        t = y / max(1, h - 1)
        for i in range(len(stops) - 1):
            t0, c0 = stops[i]
            t1, c1 = stops[i + 1]
            if t0 <= t <= t1:
                px[0, y] = lerp(c0, c1, (t - t0) / max(1e-6, t1 - t0))
                break
    return col.resize((w, h), Image.NEAREST)


def radial(size):
    """0 at the centre rising to 255 at the middle of each edge (and beyond)."""
    g = Image.radial_gradient("L")          # reaches 255 only in the corners
    g = g.point(lambda v: min(255, int(v * 255 / 128)))
    return g.resize(size, Image.BILINEAR)


def glow(img, centre, radius, colour, strength=1.0):
    """Add a soft radial light."""
    g = radial((radius * 2, radius * 2))
    g = g.point(lambda v: int((255 - v) ** 2 / 255 * strength))
    layer = Image.new("RGB", img.size, colour)
    mask = Image.new("L", img.size, 0)
    mask.paste(g, (int(centre[0] - radius), int(centre[1] - radius)))
    lit = ImageChops.screen(img, Image.composite(layer, Image.new("RGB", img.size, 0), mask))
    img.paste(lit)


def vignette(img, amount=0.6):
    w, h = img.size
    g = radial((int(w * 1.5), int(h * 1.5)))
    g = g.crop((int(w * 0.25), int(h * 0.25), int(w * 0.25) + w, int(h * 0.25) + h))
    g = g.point(lambda v: int(255 - min(255, max(0, v - 120) * 1.8) * amount))
    dark = Image.new("RGB", img.size, (0, 0, 0))
    img.paste(Image.composite(img, dark, g))


def noise(size, sigma, seed):
    """Grey noise around mid-grey, the same on every run (so regenerating changes nothing)."""
    rng = random.Random(seed)
    n = Image.frombytes("L", size, rng.randbytes(size[0] * size[1]))
    return n.point(lambda v: max(0, min(255, int(128 + (v - 128) * sigma / 74.0))))


def grain(img, sigma=10, alpha=0.08, seed=0):
    n = noise(img.size, sigma, seed).convert("RGB")
    img.paste(Image.blend(img, ImageChops.overlay(img, n), alpha))


def rounded_mask(size, radius, scale=4):
    w, h = size
    m = Image.new("L", (w * scale, h * scale), 0)
    ImageDraw.Draw(m).rounded_rectangle((0, 0, w * scale - 1, h * scale - 1), radius * scale, fill=255)
    return m.resize(size, Image.LANCZOS)


class SS:
    """Draw at a larger scale, then shrink: smooth edges without anti-aliasing support."""

    def __init__(self, size, scale=4, mode="RGBA", fill=(0, 0, 0, 0)):
        self.size = size
        self.k = scale
        self.img = Image.new(mode, (size[0] * scale, size[1] * scale), fill)
        self.d = ImageDraw.Draw(self.img)

    def p(self, *xy):
        return [v * self.k for v in xy]

    def done(self):
        return self.img.resize(self.size, Image.LANCZOS)


# ---------------------------------------------------------------- fonts
def copy_fonts():
    dest = os.path.join(RES, "Fonts")
    os.makedirs(dest, exist_ok=True)
    for f in FONT_FILES:
        shutil.copy(os.path.join(DEJAVU, f), os.path.join(dest, f))
    shutil.copy(DEJAVU_LICENCE, os.path.join(dest, "LICENSE-DejaVu.txt"))


# ---------------------------------------------------------------- icons
ICON = 128
K = 4                       # icons are drawn on a 512 grid
W = (255, 255, 255, 255)


def icon_canvas():
    m = Image.new("L", (ICON * K, ICON * K), 0)
    return m, ImageDraw.Draw(m)


def icon_save(mask, name):
    mask = mask.resize((ICON, ICON), Image.LANCZOS)
    img = Image.new("RGBA", (ICON, ICON), (255, 255, 255, 0))
    img.putalpha(mask)
    save_png(img, RES, "Icons", name + ".png")


def slash(m, d):
    d.line((96, 96, 416, 416), fill=0, width=72)
    d.line((96, 96, 416, 416), fill=255, width=34)


def star_points(cx, cy, r_out, r_in, n=5):
    pts = []
    for i in range(n * 2):
        a = -math.pi / 2 + i * math.pi / n
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def draw_note(d):
    d.ellipse((96, 330, 216, 420), fill=255)
    d.ellipse((300, 290, 420, 380), fill=255)
    d.rectangle((190, 120, 220, 380), fill=255)
    d.rectangle((394, 80, 424, 340), fill=255)
    d.polygon([(190, 120), (424, 80), (424, 150), (190, 190)], fill=255)


def draw_stopwatch(d):
    d.ellipse((96, 136, 416, 456), outline=255, width=34)
    d.rectangle((226, 60, 286, 100), fill=255)
    d.rectangle((244, 96, 268, 140), fill=255)
    d.line((256, 296, 256, 196), fill=255, width=30)
    d.line((256, 296, 320, 340), fill=255, width=30)
    d.ellipse((236, 276, 276, 316), fill=255)
    d.line((384, 150, 420, 114), fill=255, width=28)


def draw_gear(d, cx, cy, r_out, r_in, teeth, hole):
    pts = []
    for i in range(teeth * 4):
        a = i * 2 * math.pi / (teeth * 4)
        r = r_out if (i % 4) in (1, 2) else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d.polygon(pts, fill=255)
    d.ellipse((cx - hole, cy - hole, cx + hole, cy + hole), fill=0)


ICONS = {}


def icon(fn):
    ICONS[fn.__name__[5:]] = fn
    return fn


@icon
def icon_play(d):
    d.polygon([(150, 90), (150, 422), (420, 256)], fill=255)


@icon
def icon_pause(d):
    d.rounded_rectangle((130, 96, 220, 416), 16, fill=255)
    d.rounded_rectangle((292, 96, 382, 416), 16, fill=255)


@icon
def icon_music_on(d):
    draw_note(d)


@icon
def icon_music_off(d):
    draw_note(d)
    slash(None, d)


@icon
def icon_timer_on(d):
    draw_stopwatch(d)


@icon
def icon_timer_off(d):
    draw_stopwatch(d)
    slash(None, d)


@icon
def icon_quit(d):
    # an open door frame and an arrow leaving it
    d.line([(300, 140), (300, 80), (100, 80), (100, 432), (300, 432), (300, 372)], fill=255, width=34,
           joint="curve")
    d.rectangle((190, 230, 380, 282), fill=255)
    d.polygon([(360, 170), (460, 256), (360, 342)], fill=255)


@icon
def icon_penalty(d):
    # an hourglass with a minus sign
    d.polygon([(110, 70), (330, 70), (240, 250), (330, 430), (110, 430), (200, 250)], fill=255)
    d.polygon([(150, 110), (290, 110), (220, 230)], fill=0)
    d.polygon([(220, 290), (280, 395), (160, 395)], fill=0)
    d.polygon([(220, 330), (262, 395), (178, 395)], fill=255)
    d.rounded_rectangle((340, 236, 470, 282), 12, fill=255)


@icon
def icon_hint(d):
    # a light bulb
    d.ellipse((126, 60, 386, 320), fill=255)
    d.polygon([(170, 270), (342, 270), (316, 356), (196, 356)], fill=255)
    d.rounded_rectangle((196, 372, 316, 400), 10, fill=255)
    d.rounded_rectangle((206, 414, 306, 440), 10, fill=255)
    d.arc((170, 104, 300, 234), 180, 260, fill=0, width=20)


@icon
def icon_next_hint(d):
    # the bulb of a hint with a "2" badge: the second help
    d.ellipse((70, 90, 310, 330), fill=255)
    d.polygon([(110, 286), (270, 286), (246, 366), (134, 366)], fill=255)
    d.rounded_rectangle((134, 380, 246, 406), 10, fill=255)
    d.rounded_rectangle((146, 418, 234, 444), 10, fill=255)
    d.ellipse((272, 40, 472, 240), fill=0)
    d.ellipse((292, 60, 452, 220), fill=255)
    f = ImageFont.truetype(os.path.join(DEJAVU, "DejaVuSans-Bold.ttf"), 130)
    d.text((372, 142), "2", font=f, fill=0, anchor="mm")


@icon
def icon_answer(d):
    # a key: the answer opens the lock
    d.ellipse((60, 150, 260, 350), fill=255)
    d.ellipse((115, 205, 205, 295), fill=0)
    d.rectangle((240, 228, 460, 272), fill=255)
    d.rectangle((380, 272, 410, 330), fill=255)
    d.rectangle((430, 272, 460, 350), fill=255)


@icon
def icon_bell(d):
    d.ellipse((236, 48, 276, 88), fill=255)
    d.chord((126, 78, 386, 338), 180, 360, fill=255)
    d.polygon([(126, 208), (386, 208), (420, 380), (92, 380)], fill=255)
    d.rounded_rectangle((70, 376, 442, 410), 16, fill=255)
    d.ellipse((222, 400, 290, 468), fill=255)


@icon
def icon_code(d):
    # a padlock with four digit slots
    d.arc((156, 60, 356, 260), 180, 360, fill=255, width=40)
    d.rectangle((156, 158, 196, 230), fill=255)
    d.rectangle((316, 158, 356, 230), fill=255)
    d.rounded_rectangle((96, 220, 416, 450), 30, fill=255)
    for i in range(4):
        x = 140 + i * 62
        d.rounded_rectangle((x, 300, x + 46, 372), 8, fill=0)


@icon
def icon_machine(d):
    draw_gear(d, 210, 290, 150, 118, 9, 50)
    draw_gear(d, 380, 140, 86, 66, 7, 26)


@icon
def icon_hint_list(d):
    for i in range(3):
        y = 110 + i * 120
        d.ellipse((80, y - 6, 152, y + 66), fill=255)
        d.rounded_rectangle((190, y + 10, 440, y + 50), 16, fill=255)


@icon
def icon_hidden_object(d):
    # a magnifying glass over a question mark
    d.ellipse((70, 70, 350, 350), outline=255, width=38)
    d.line((310, 310, 440, 440), fill=255, width=56)
    f = ImageFont.truetype(os.path.join(DEJAVU, "DejaVuSans-Bold.ttf"), 200)
    d.text((210, 212), "?", font=f, fill=255, anchor="mm")


@icon
def icon_settings(d):
    for i, x in enumerate((170, 330, 230)):
        y = 120 + i * 136
        d.rounded_rectangle((70, y - 14, 442, y + 14), 14, fill=255)
        d.ellipse((x - 44, y - 44, x + 44, y + 44), fill=0)
        d.ellipse((x - 32, y - 32, x + 32, y + 32), fill=255)


@icon
def icon_star_full(d):
    d.polygon(star_points(256, 272, 220, 92), fill=255)


@icon
def icon_star_empty(d):
    d.polygon(star_points(256, 272, 220, 92), fill=255)
    d.polygon(star_points(256, 272, 160, 62), fill=0)


@icon
def icon_back(d):
    d.line([(330, 80), (150, 256), (330, 432)], fill=255, width=60, joint="curve")
    d.ellipse((300, 50, 360, 110), fill=255)
    d.ellipse((300, 402, 360, 462), fill=255)
    d.ellipse((120, 226, 180, 286), fill=255)


@icon
def icon_ok(d):
    d.line([(90, 270), (200, 380), (430, 130)], fill=255, width=64, joint="curve")
    d.ellipse((58, 238, 122, 302), fill=255)
    d.ellipse((398, 98, 462, 162), fill=255)


@icon
def icon_clear(d):
    # a backspace key
    d.polygon([(40, 256), (170, 106), (460, 106), (460, 406), (170, 406)], fill=255)
    d.line((230, 186, 370, 326), fill=0, width=40)
    d.line((370, 186, 230, 326), fill=0, width=40)


@icon
def icon_share(d):
    pts = [(140, 256), (370, 120), (370, 392)]
    d.line([pts[1], pts[0], pts[2]], fill=255, width=30)
    for x, y in pts:
        d.ellipse((x - 70, y - 70, x + 70, y + 70), fill=255)


def make_icons():
    for name, fn in ICONS.items():
        m, d = icon_canvas()
        fn(d)
        icon_save(m, name)


# ---------------------------------------------------------------- cards
CARD = (240, 360)


def card(face, border, band=None, mark=None, back=False):
    s = SS(CARD, 3)
    d = s.d
    w, h = CARD
    d.rounded_rectangle(s.p(4, 6, w - 2, h - 1), 22 * s.k, fill=(0, 0, 0, 110))       # shadow
    d.rounded_rectangle(s.p(2, 2, w - 6, h - 6), 22 * s.k, fill=border + (255,))
    d.rounded_rectangle(s.p(12, 12, w - 16, h - 16), 14 * s.k, fill=face + (255,))
    if back:
        # a lattice of small diamonds around a clear centre for the number
        for yy in range(22, h - 20, 26):
            for xx in range(22 + (yy // 26 % 2) * 13, w - 20, 26):
                if 28 < xx < w - 32 and 110 < yy < h - 110:
                    continue
                d.polygon([tuple(s.p(xx, yy - 8)), tuple(s.p(xx + 8, yy)), tuple(s.p(xx, yy + 8)),
                           tuple(s.p(xx - 8, yy))], fill=lerp(face, border, 0.45) + (255,))
        # wide enough for a two-digit number with air on both sides
        d.rounded_rectangle(s.p(30, 110, w - 34, h - 110), 12 * s.k, fill=CREAM + (255,),
                            outline=border + (255,), width=3 * s.k)
    if band:
        d.rectangle(s.p(12, 28, w - 16, 72), fill=band + (255,))
        d.rectangle(s.p(12, h - 60, w - 16, h - 44), fill=band + (255,))
    if mark:
        mark(d, s)
    return s.done()


def cross_mark(colour):
    """A discard cross centred in the top band; the middle stays clear for the card number."""
    def draw(d, s):
        w, _ = CARD
        cx, cy, r = (w - 4) / 2, 50, 13
        d.line(s.p(cx - r, cy - r, cx + r, cy + r), fill=colour + (255,), width=7 * s.k)
        d.line(s.p(cx + r, cy - r, cx - r, cy + r), fill=colour + (255,), width=7 * s.k)
    return draw


def make_cards():
    save_png(card((214, 168, 96), (108, 70, 40), back=True), RES, "Cards", "card_take.png")
    grey_face, grey_edge = (214, 206, 194), (92, 84, 76)
    save_png(card(grey_face, grey_edge, band=(150, 140, 128), mark=cross_mark(CREAM)), RES, "Cards", "discard.png")
    for suffix, colour in (("B", BLUE), ("R", RUST), ("J", YELLOW), ("V", MOSS)):
        img = card(CREAM, lerp(colour, (0, 0, 0), 0.35), band=colour, mark=cross_mark(CREAM))
        save_png(img, RES, "Cards", "discard_%s.png" % suffix)


# ---------------------------------------------------------------- flags
FLAG = (160, 106)


def flag_canvas():
    return SS(FLAG, 4, "RGB", (255, 255, 255))


def stripes_h(s, colours):
    w, h = FLAG
    for i, c in enumerate(colours):
        s.d.rectangle(s.p(0, h * i / len(colours), w, h * (i + 1) / len(colours)), fill=c)


def stripes_v(s, colours):
    w, h = FLAG
    for i, c in enumerate(colours):
        s.d.rectangle(s.p(w * i / len(colours), 0, w * (i + 1) / len(colours), h), fill=c)


def star(s, cx, cy, r, colour, rot=0):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + rot + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.4
        pts.append((s.k * (cx + rr * math.cos(a)), s.k * (cy + rr * math.sin(a))))
    s.d.polygon(pts, fill=colour)


def flag_finish(s, name):
    img = s.done()
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, FLAG[0] - 1, FLAG[1] - 1), outline=(40, 30, 24))
    save_png(img, RES, "Flags", name + ".png")


F_RED, F_BLUE, F_WHITE = (200, 40, 46), (28, 52, 130), (250, 250, 250)


def make_flags():
    w, h = FLAG
    s = flag_canvas()                                   # English: a red cross on white
    s.d.rectangle(s.p(0, h / 2 - 11, w, h / 2 + 11), fill=F_RED)
    s.d.rectangle(s.p(w / 2 - 11, 0, w / 2 + 11, h), fill=F_RED)
    flag_finish(s, "English")

    s = flag_canvas()                                   # American: stripes and a starred canton
    stripes_h(s, [F_RED if i % 2 == 0 else F_WHITE for i in range(13)])
    s.d.rectangle(s.p(0, 0, 68, h * 7 / 13), fill=F_BLUE)
    for r in range(5):
        for c in range(6 if r % 2 == 0 else 5):
            star(s, 7 + c * 11 + (5.5 if r % 2 else 0), 7 + r * 11.5, 3.6, F_WHITE)
    flag_finish(s, "American")

    s = flag_canvas()
    stripes_v(s, [(0, 60, 150), F_WHITE, (225, 40, 50)])
    flag_finish(s, "French")

    s = flag_canvas()
    stripes_h(s, [(20, 20, 20), (210, 20, 30), (250, 200, 20)])
    flag_finish(s, "German")

    s = flag_canvas()
    stripes_h(s, [(175, 30, 40), F_WHITE, (30, 70, 140)])
    flag_finish(s, "Dutch")

    s = flag_canvas()
    stripes_h(s, [F_WHITE, (20, 60, 170), (210, 30, 40)])
    flag_finish(s, "Russian")

    s = flag_canvas()                                   # Portuguese: green and red with a gold disc
    s.d.rectangle(s.p(0, 0, w * 0.4, h), fill=(0, 110, 60))
    s.d.rectangle(s.p(w * 0.4, 0, w, h), fill=(215, 30, 40))
    cx, cy = w * 0.4, h / 2
    s.d.ellipse(s.p(cx - 24, cy - 24, cx + 24, cy + 24), outline=(250, 210, 40), width=6 * s.k)
    s.d.rounded_rectangle(s.p(cx - 12, cy - 14, cx + 12, cy + 14), 5 * s.k, fill=F_WHITE, outline=(215, 30, 40),
                          width=3 * s.k)
    flag_finish(s, "Portuguese")

    s = flag_canvas()                                   # Brazilian: green, gold diamond, blue disc
    s.d.rectangle(s.p(0, 0, w, h), fill=(0, 150, 60))
    s.d.polygon([tuple(s.p(14, h / 2)), tuple(s.p(w / 2, 10)), tuple(s.p(w - 14, h / 2)), tuple(s.p(w / 2, h - 10))],
                fill=(255, 210, 0))
    s.d.ellipse(s.p(w / 2 - 27, h / 2 - 27, w / 2 + 27, h / 2 + 27), fill=(20, 40, 120))
    s.d.arc(s.p(w / 2 - 60, h / 2 - 16, w / 2 + 40, h / 2 + 90), 220, 300, fill=F_WHITE, width=4 * s.k)
    flag_finish(s, "Brazilian")

    s = flag_canvas()                                   # Chinese: red with gold stars
    s.d.rectangle(s.p(0, 0, w, h), fill=(220, 30, 30))
    star(s, 28, 28, 17, (255, 220, 0))
    for i, (x, y) in enumerate([(54, 10), (64, 22), (64, 38), (54, 50)]):
        star(s, x, y, 5.5, (255, 220, 0), rot=0.4 * (i - 1.5))
    flag_finish(s, "Chinese")

    s = flag_canvas()                                   # traditional script: our own emblem, red and gold
    s.d.rectangle(s.p(0, 0, w, h), fill=(180, 28, 36))
    s.d.rectangle(s.p(0, 0, 34, h), fill=(236, 190, 60))
    s.d.ellipse(s.p(w / 2 - 8, h / 2 - 30, w / 2 + 52, h / 2 + 30), outline=(236, 190, 60), width=5 * s.k)
    star(s, w / 2 + 22, h / 2, 16, (236, 190, 60))
    flag_finish(s, "ChineseT")

    s = flag_canvas()
    stripes_h(s, [F_WHITE, (215, 20, 60)])
    flag_finish(s, "Polish")


# ---------------------------------------------------------------- covers
COVER = 512


def ridge(rng, n, rough, base, amp):
    """A 1-D midpoint-displacement ridge of n+1 heights."""
    pts = [base + rng.uniform(-amp, amp), base + rng.uniform(-amp, amp)]
    size = amp
    while len(pts) < n + 1:
        nxt = []
        for i in range(len(pts) - 1):
            nxt += [pts[i], (pts[i] + pts[i + 1]) / 2 + rng.uniform(-size, size)]
        nxt.append(pts[-1])
        pts = nxt
        size *= rough
    return pts[:n + 1]


def stars(img, rng, count, ymax, colour=(255, 246, 226)):
    d = ImageDraw.Draw(img)
    w = img.size[0]
    for _ in range(count):
        x, y = rng.uniform(0, w), rng.uniform(0, ymax) ** 1.0
        b = rng.uniform(0.3, 1.0)
        c = lerp((0, 0, 0), colour, b)
        r = 1.4 if b > 0.85 else 0.8
        d.ellipse((x - r, y - r, x + r, y + r), fill=c)


def cover_bruvane():
    """A harbour at night: moonlit water, warehouses, a crane, a lighthouse, one red lantern."""
    rng = random.Random(8)
    S = COVER
    horizon = int(S * 0.56)
    img = vgradient((S, S), [(0, (8, 12, 30)), (0.45, (28, 36, 66)), (0.56, (50, 52, 78)),
                             (0.57, (30, 38, 62)), (1, (6, 10, 22))])
    stars(img, rng, 140, horizon - 60)
    glow(img, (380, 100), 120, (70, 80, 116), 0.9)
    d = ImageDraw.Draw(img)
    d.ellipse((355, 75, 405, 125), fill=(240, 232, 206))
    d.ellipse((368, 86, 380, 98), fill=(222, 214, 190))
    # moon path and ripples on the water
    for i in range(70):
        y = horizon + 3 + i * 2.6
        half = 4 + i * 0.9 + rng.uniform(-3, 3)
        x = 380 + rng.uniform(-8, 8)
        d.line((x - half, y, x + half, y), fill=lerp((150, 146, 132), (30, 36, 58), i / 70.0), width=1)
    for _ in range(160):
        x, y = rng.uniform(0, S), rng.uniform(horizon + 4, S - 50)
        d.line((x, y, x + rng.uniform(6, 24), y), fill=(38, 48, 78), width=1)
    # far shore with a lighthouse on the point
    far = ridge(rng, 64, 0.55, horizon - 8, 6)
    d.polygon([(0, horizon + 1)] + [(i * S / 64, far[i]) for i in range(65)] + [(S, horizon + 1)], fill=(16, 18, 34))
    beam = Image.new("L", (S, S), 0)
    ImageDraw.Draw(beam).polygon([(58, 196), (300, 150), (300, 214)], fill=60)
    beam = beam.filter(ImageFilter.GaussianBlur(12))
    img.paste(Image.composite(Image.new("RGB", (S, S), (250, 230, 170)), img, beam))
    d = ImageDraw.Draw(img)
    q = (10, 10, 18)
    d.polygon([(48, horizon - 2), (68, horizon - 2), (63, 204), (53, 204)], fill=q)
    d.rectangle((50, 190, 66, 204), fill=(255, 228, 150))
    d.polygon([(48, 190), (58, 180), (68, 190)], fill=q)
    glow(img, (58, 197), 34, (255, 200, 120), 0.9)
    d = ImageDraw.Draw(img)
    # warehouses and a crane on the far quay
    lit = []
    for x0, x1, top in ((200, 280, 232), (276, 372, 246), (372, 440, 226), (436, 512, 240)):
        d.rectangle((x0, top, x1, horizon), fill=q)
        d.polygon([(x0, top), ((x0 + x1) / 2, top - 20), (x1, top)], fill=q)
        for wx in range(x0 + 10, x1 - 12, 18):
            for wy in (top + 10, top + 28):
                if rng.random() < 0.3:
                    d.rectangle((wx, wy, wx + 7, wy + 9), fill=(246, 186, 96))
                    lit.append(wx + 3)
    d.line((170, horizon, 170, 170), fill=q, width=7)
    d.line((120, 176, 262, 176), fill=q, width=6)
    d.line((170, 172, 250, 176), fill=q, width=2)
    d.line((240, 176, 240, 214), fill=(40, 40, 52), width=1)
    d.rectangle((234, 214, 246, 222), fill=q)
    # reflections of the lit windows and the lighthouse
    for x in lit + [58]:
        for k in range(14):
            y = horizon + 3 + k * 4
            w2 = rng.uniform(2, 6)
            d.line((x - w2, y, x + w2, y), fill=lerp((190, 140, 80), (30, 36, 58), k / 14.0), width=2)
    # a moored boat
    d.polygon([(60, 380), (170, 380), (155, 398), (76, 398)], fill=q)
    d.line((110, 380, 110, 300), fill=q, width=3)
    d.line((110, 306, 150, 376), fill=(30, 32, 46), width=1)
    # the quay in front, a bollard, a rope and the red lantern
    d.rectangle((0, 460, S, S), fill=(14, 12, 18))
    d.line((0, 460, S, 460), fill=(52, 50, 66), width=2)
    for x in range(0, S, 46):
        d.line((x, 462, x - 10, S), fill=(24, 22, 30), width=1)
    d.rounded_rectangle((130, 434, 154, 462), 6, fill=(20, 18, 24))
    d.line([(142, 444), (120, 430), (104, 400)], fill=(36, 34, 44), width=2)
    d.rectangle((452, 372, 458, 462), fill=(20, 18, 24))
    d.line((455, 372, 476, 372), fill=(20, 18, 24), width=3)
    d.rectangle((468, 376, 484, 396), fill=(230, 60, 40), outline=(20, 18, 24))
    glow(img, (476, 386), 80, (255, 70, 30), 1.0)
    d = ImageDraw.Draw(img)
    for k in range(10):
        y = 420 + k * 4
        d.line((470, y, 482, y), fill=lerp((150, 40, 30), (20, 20, 30), k / 10.0), width=2)
    grain(img, 14, 0.1)
    vignette(img, 0.7)
    return img


def cover_talmor():
    """A mountain monastery at dusk: layered ridges, mist, lit windows on a peak."""
    rng = random.Random(3)
    S = COVER
    img = vgradient((S, S), [(0, (40, 28, 54)), (0.35, (132, 72, 70)), (0.55, (226, 148, 86)),
                             (0.7, (150, 92, 78)), (1, (30, 22, 30))])
    glow(img, (300, 270), 160, (255, 190, 110), 0.7)
    stars(img, rng, 40, 120)
    d = ImageDraw.Draw(img)
    layers = [((110, 70, 88), 250, 40, 0.6), ((84, 52, 72), 300, 60, 0.55), ((58, 38, 56), 350, 50, 0.55),
              ((34, 24, 36), 420, 40, 0.5)]
    for i, (c, base, amp, rough) in enumerate(layers):
        r = ridge(rng, 128, rough, base, amp)
        if i == 1:
            # a high peak for the monastery
            for k in range(128 + 1):
                r[k] -= max(0, 110 - abs(k - 44) * 3.2)
            plateau = min(r[40:49]) + 6
            for k in range(40, 49):
                r[k] = plateau
        poly = [(0, S)] + [(k * S / 128, r[k]) for k in range(129)] + [(S, S)]
        d.polygon(poly, fill=c)
        if i == 1:
            peak_x = 44 * S / 128
            peak_y = plateau
            # monastery: walls, roofs, tower
            bx, by = peak_x - 40, peak_y - 10
            wall = (44, 30, 40)
            d.rectangle((bx, by - 30, bx + 80, by + 12), fill=wall)
            d.polygon([(bx - 8, by - 30), (bx + 40, by - 52), (bx + 88, by - 30)], fill=(30, 20, 28))
            d.rectangle((bx + 56, by - 74, bx + 72, by - 30), fill=wall)
            d.polygon([(bx + 52, by - 74), (bx + 64, by - 96), (bx + 76, by - 74)], fill=(30, 20, 28))
            for wx in (bx + 10, bx + 26, bx + 42):
                d.rectangle((wx, by - 18, wx + 7, by - 6), fill=(255, 200, 110))
            d.rectangle((bx + 61, by - 64, bx + 67, by - 54), fill=(255, 200, 110))
            glow(img, (bx + 36, by - 12), 50, (255, 170, 80), 0.6)
            d = ImageDraw.Draw(img)
        # mist between the layers
        mist = Image.new("L", (S, S), 0)
        md = ImageDraw.Draw(mist)
        for _ in range(6):
            x = rng.uniform(-50, S)
            y = base + rng.uniform(10, 40)
            md.ellipse((x, y - 10, x + rng.uniform(120, 260), y + 14), fill=60)
        mist = mist.filter(ImageFilter.GaussianBlur(14))
        img.paste(Image.composite(Image.new("RGB", (S, S), (220, 170, 160)), img, mist))
        d = ImageDraw.Draw(img)
    # prayer flags on a line
    for k in range(9):
        x = 330 + k * 18
        y = 432 + (k - 4) ** 2 * 1.2
        c = [RUST, GOLD, TEAL, CREAM, MOSS][k % 5]
        d.polygon([(x, y), (x + 12, y), (x + 6, y + 14)], fill=lerp(c, (30, 20, 30), 0.3))
    d.line([(330 + k * 18, 432 + (k - 4) ** 2 * 1.2) for k in range(10)], fill=(20, 14, 20), width=1)
    grain(img, 12, 0.08)
    vignette(img, 0.6)
    return img


def maze_cells(rng, n):
    """A random spanning-tree maze on an n x n grid; returns the set of open walls."""
    seen = {(0, 0)}
    stack = [(0, 0)]
    opened = set()
    while stack:
        x, y = stack[-1]
        nb = [(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
              if 0 <= x + dx < n and 0 <= y + dy < n and (x + dx, y + dy) not in seen]
        if not nb:
            stack.pop()
            continue
        nx, ny = rng.choice(nb)
        opened.add(frozenset(((x, y), (nx, ny))))
        seen.add((nx, ny))
        stack.append((nx, ny))
    return opened


def cover_ostravel():
    """An underground maze seen from above, lit by one torch."""
    rng = random.Random(2)
    S = COVER
    n = 12
    cell = S / n
    floor = noise((S, S), 40, 11).convert("RGB")
    floor = Image.blend(Image.new("RGB", (S, S), (70, 56, 44)), floor, 0.18)
    mask = Image.new("L", (S, S), 0)
    md = ImageDraw.Draw(mask)
    opened = maze_cells(rng, n)
    t = cell * 0.32
    for x in range(n):
        for y in range(n):
            cx, cy = (x + 0.5) * cell, (y + 0.5) * cell
            md.rectangle((cx - t, cy - t, cx + t, cy + t), fill=255)
            for dx, dy in ((1, 0), (0, 1)):
                if frozenset(((x, y), (x + dx, y + dy))) in opened:
                    md.rectangle((cx - t, cy - t, cx + t + dx * cell, cy + t + dy * cell), fill=255)
    walls = noise((S, S), 30, 12).convert("RGB")
    walls = Image.blend(Image.new("RGB", (S, S), (36, 30, 28)), walls, 0.12)
    img = Image.composite(floor, walls, mask)
    # wall tops cast a soft shadow into the corridors
    shadow = mask.filter(ImageFilter.GaussianBlur(5))
    shadow = ImageChops.offset(shadow, 4, 5)
    img = Image.composite(img, lerp_img(img, (0, 0, 0), 0.6), ImageChops.multiply(mask, shadow))
    # stone block edges on wall tops
    d = ImageDraw.Draw(img)
    for y in range(0, S, 16):
        d.line((0, y, S, y), fill=(28, 24, 22))
    # torchlight
    light = radial((S * 2, S * 2)).crop((S - 250, S - 250, 2 * S - 250, 2 * S - 250))
    light = light.point(lambda v: 255 - min(255, int(v * 1.6)))
    warm = Image.new("RGB", (S, S), (255, 170, 80))
    lit = ImageChops.multiply(img, Image.composite(warm, Image.new("RGB", (S, S), (40, 40, 60)), light))
    img = ImageChops.add(lit, ImageChops.multiply(img, Image.new("RGB", (S, S), (96, 82, 76))))
    # the torch itself in the centre cell
    tc = (5.5 * cell, 5.5 * cell)
    d = ImageDraw.Draw(img)
    glow(img, tc, 60, (255, 160, 60), 1.0)
    d = ImageDraw.Draw(img)
    d.ellipse((tc[0] - 7, tc[1] - 7, tc[0] + 7, tc[1] + 7), fill=(255, 236, 180))
    # an exit marked by a faint cold glow in a corner
    glow(img, (S - cell / 2, S - cell / 2), 50, (80, 140, 150), 0.8)
    grain(img, 14, 0.08)
    vignette(img, 0.8)
    return img


def lerp_img(img, colour, t):
    return Image.blend(img, Image.new("RGB", img.size, colour), t)


def cover_vosk():
    """A frozen radio station: aurora, snowfield, a lattice mast with a red light, a lit hut."""
    rng = random.Random(7)
    S = COVER
    img = vgradient((S, S), [(0, (6, 12, 28)), (0.55, (20, 42, 70)), (0.7, (60, 86, 110)), (1, (150, 170, 190))])
    stars(img, rng, 160, S * 0.6, (230, 240, 255))
    # aurora: blurred wavy bands
    aur = Image.new("L", (S, S), 0)
    ad = ImageDraw.Draw(aur)
    for band in range(3):
        pts = []
        for x in range(0, S + 8, 8):
            pts.append((x, 120 + band * 34 + 30 * math.sin(x / 70.0 + band) + 12 * math.sin(x / 23.0)))
        for dy in range(0, 40, 4):
            ad.line([(x, y + dy) for x, y in pts], fill=max(0, 90 - dy * 2), width=4)
    aur = aur.filter(ImageFilter.GaussianBlur(9))
    img.paste(ImageChops.screen(img, Image.composite(Image.new("RGB", (S, S), (70, 220, 170)),
                                                     Image.new("RGB", (S, S), 0), aur)))
    d = ImageDraw.Draw(img)
    # snow hills
    for c, base, amp in (((120, 140, 165), 360, 20), ((170, 186, 206), 400, 16), ((214, 224, 236), 440, 12)):
        r = ridge(rng, 64, 0.5, base, amp)
        d.polygon([(0, S)] + [(k * S / 64, r[k]) for k in range(65)] + [(S, S)], fill=c)
    # lattice mast
    mx, top, bot = 160, 110, 392
    dark = (16, 22, 34)
    d.line((mx - 22, bot, mx, top), fill=dark, width=3)
    d.line((mx + 22, bot, mx, top), fill=dark, width=3)
    steps = 12
    for i in range(steps):
        y0 = bot - (bot - top) * i / steps
        y1 = bot - (bot - top) * (i + 1) / steps
        hw0 = 22 * (1 - i / steps)
        hw1 = 22 * (1 - (i + 1) / steps)
        d.line((mx - hw0, y0, mx + hw1, y1), fill=dark, width=1)
        d.line((mx + hw0, y0, mx - hw1, y1), fill=dark, width=1)
        d.line((mx - hw1, y1, mx + hw1, y1), fill=dark, width=1)
    for a in (-1, 1):
        d.line((mx, top + 40, mx + a * 120, bot + 10), fill=(40, 50, 66), width=1)
    d.ellipse((mx - 5, top - 12, mx + 5, top - 2), fill=(255, 70, 60))
    glow(img, (mx, top - 7), 30, (255, 60, 40), 1.0)
    d = ImageDraw.Draw(img)
    # radio waves
    for r in (30, 52, 74):
        d.arc((mx - r, top - 7 - r, mx + r, top - 7 + r), 300, 350, fill=(180, 210, 240), width=2)
        d.arc((mx - r, top - 7 - r, mx + r, top - 7 + r), 190, 240, fill=(180, 210, 240), width=2)
    # hut with snow roof and lit window
    hx, hy = 330, 392
    d.rectangle((hx, hy, hx + 110, hy + 50), fill=(40, 44, 56))
    d.polygon([(hx - 12, hy + 4), (hx + 55, hy - 34), (hx + 122, hy + 4)], fill=(230, 236, 244))
    d.rectangle((hx + 20, hy + 14, hx + 44, hy + 32), fill=(255, 196, 110))
    d.rectangle((hx + 72, hy + 14, hx + 92, hy + 50), fill=(26, 28, 36))
    d.line((hx + 96, hy - 20, hx + 96, hy - 60), fill=dark, width=2)
    d.line((hx + 80, hy - 60, hx + 112, hy - 60), fill=dark, width=2)
    glow(img, (hx + 32, hy + 23), 44, (255, 170, 80), 0.8)
    d = ImageDraw.Draw(img)
    # drifting snow
    for _ in range(260):
        x, y = rng.uniform(0, S), rng.uniform(0, S)
        r = rng.choice((0.6, 0.9, 1.3))
        d.ellipse((x - r, y - r, x + r, y + r), fill=(236, 242, 250))
    grain(img, 10, 0.06)
    vignette(img, 0.6)
    return img


def cover_tuto():
    """A friendly desk under a lamp: cards, a notebook, a pencil and the phone with its keypad."""
    rng = random.Random(1)
    S = COVER
    # wood: horizontal streaks
    img = Image.new("RGB", (S, S), (112, 70, 40))
    d = ImageDraw.Draw(img)
    for y in range(0, S, 2):
        c = lerp((96, 58, 32), (140, 92, 54), 0.5 + 0.5 * math.sin(y / 9.0 + math.sin(y / 37.0) * 3))
        d.line((0, y, S, y), fill=c, width=2)
    for _ in range(50):
        y = rng.uniform(0, S)
        d.line((0, y, S, y + rng.uniform(-6, 6)), fill=(80, 48, 26), width=1)
    img = img.filter(ImageFilter.GaussianBlur(0.8))
    d = ImageDraw.Draw(img, "RGBA")

    def shadowed(box, radius, fill, angle_shadow=(8, 10)):
        x0, y0, x1, y1 = box
        d.rounded_rectangle((x0 + angle_shadow[0], y0 + angle_shadow[1], x1 + angle_shadow[0], y1 + angle_shadow[1]),
                            radius, fill=(0, 0, 0, 90))
        d.rounded_rectangle(box, radius, fill=fill)

    # notebook
    shadowed((40, 60, 230, 300), 10, (60, 86, 100))
    d.rounded_rectangle((52, 70, 222, 290), 6, fill=(238, 226, 200))
    for y in range(100, 285, 18):
        d.line((64, y, 212, y), fill=(150, 170, 190), width=1)
    d.line((80, 72, 80, 288), fill=(200, 110, 90), width=1)
    # pencil
    d.polygon([(240, 330), (400, 250), (410, 268), (250, 348)], fill=(236, 188, 60))
    d.polygon([(240, 330), (250, 348), (222, 350)], fill=(230, 200, 160))
    d.polygon([(228, 344), (232, 351), (222, 350)], fill=(40, 40, 40))
    d.polygon([(400, 250), (420, 240), (430, 258), (410, 268)], fill=(220, 120, 120))
    # cards fanned
    for i, (cx, cy, colour) in enumerate(((300, 110, RUST), (350, 100, BLUE), (400, 112, MOSS))):
        card_img = Image.new("RGBA", (80, 116), (0, 0, 0, 0))
        cd = ImageDraw.Draw(card_img)
        cd.rounded_rectangle((0, 0, 79, 115), 8, fill=CREAM + (255,), outline=colour + (255,), width=5)
        cd.text((40, 58), str(12 + i * 3), font=font("DejaVuSans-Bold.ttf", 30), fill=colour + (255,), anchor="mm")
        card_img = card_img.rotate((i - 1) * -14, expand=True, resample=Image.BICUBIC)
        sh = Image.new("RGBA", card_img.size, (0, 0, 0, 0))
        sh.putalpha(card_img.getchannel("A").point(lambda v: v * 90 // 255))
        img.paste(sh, (cx - card_img.width // 2 + 6, cy - card_img.height // 2 + 8), sh)
        img.paste(card_img, (cx - card_img.width // 2, cy - card_img.height // 2), card_img)
    d = ImageDraw.Draw(img, "RGBA")
    # the phone with the keypad
    px, py = 270, 300
    shadowed((px, py, px + 150, py + 210), 18, (24, 20, 20))
    d.rounded_rectangle((px + 10, py + 12, px + 140, py + 200), 10, fill=(40, 30, 26))
    d.rounded_rectangle((px + 18, py + 20, px + 132, py + 52), 6, fill=(20, 14, 12))
    d.text((px + 75, py + 36), "1 2 _ _", font=font("DejaVuSansMono-Bold.ttf", 20), fill=GOLD, anchor="mm")
    for r in range(3):
        for c in range(3):
            kx, ky = px + 22 + c * 38, py + 62 + r * 40
            d.rounded_rectangle((kx, ky, kx + 30, ky + 32), 6, fill=(84, 62, 48))
    # a mug of tea
    d.ellipse((78, 360, 198, 480), fill=(0, 0, 0, 90))
    d.ellipse((70, 350, 190, 470), fill=(230, 220, 200))
    d.ellipse((84, 364, 176, 456), fill=(120, 70, 40))
    d.rounded_rectangle((184, 396, 214, 424), 10, outline=(230, 220, 200), width=8)
    # lamp light from the top left
    glow(img, (150, 120), 300, (255, 200, 130), 0.5)
    grain(img, 10, 0.05)
    vignette(img, 0.55)
    return img


COVERS = {"Tuto": cover_tuto, "Ostravel": cover_ostravel, "Vosk": cover_vosk, "Talmor": cover_talmor,
          "Bruvane": cover_bruvane}


def make_covers():
    for name, fn in COVERS.items():
        img = fn()
        # The menu shows every cover on its first frame: a JPEG decodes in
        # a quarter of a PNG's time (and is a third of its size).
        img.save(out(RES, "Covers", name + ".jpg"), quality=90, optimize=True)
        img.save(out(CONTENT, "Covers", name + ".jpg"), quality=86, optimize=True)


# ---------------------------------------------------------------- game-screen skins
class Look:
    def __init__(self, name, top, bottom, pattern, plate, plate_edge, key_hint, frame, frame_edge, accent):
        self.name = name
        self.top, self.bottom = top, bottom
        self.pattern = pattern
        self.plate, self.plate_edge = plate, plate_edge
        self.key_hint = key_hint
        self.frame, self.frame_edge = frame, frame_edge
        self.accent = accent


LOOKS = {
    # the built-in look: warm lamp-lit wood-dark
    "Tuto": Look("Tuto", (44, 32, 24), (14, 10, 8), "lines", (58, 43, 33), (140, 100, 64), AMBER,
                 (70, 52, 38), (196, 142, 80), AMBER),
    # old stone and rust
    "Ry": Look("Ry", (58, 30, 24), (16, 10, 10), "stones", (66, 40, 32), (160, 86, 58), RUST,
               (76, 46, 36), (190, 110, 70), (226, 124, 82)),
    # ice and steel
    "Vosk": Look("Vosk", (26, 44, 64), (8, 12, 22), "frost", (38, 52, 70), (120, 156, 190), (150, 200, 230),
                 (44, 58, 78), (150, 186, 214), (150, 210, 236)),
}


def background(look, size=(1080, 1920)):
    w, h = size
    img = vgradient(size, [(0, look.top), (0.55, lerp(look.top, look.bottom, 0.5)), (1, look.bottom)])
    d = ImageDraw.Draw(img)
    rng = random.Random(look.name)
    line = lerp(look.top, look.accent, 0.12)
    if look.pattern == "lines":
        # faint maze-like traces, like lines on a game board
        step = 90
        for y in range(step // 2, h, step):
            for x in range(step // 2, w, step):
                if rng.random() < 0.5:
                    d.line((x, y, x + step, y), fill=line, width=3)
                else:
                    d.line((x, y, x, y + step), fill=line, width=3)
                if rng.random() < 0.12:
                    d.ellipse((x - 7, y - 7, x + 7, y + 7), outline=line, width=3)
    elif look.pattern == "stones":
        row = 120
        for r, y in enumerate(range(0, h, row)):
            off = (r % 2) * 110
            for x in range(-off, w, 220):
                d.rounded_rectangle((x + 6, y + 6, x + 214, y + row - 6), 16, outline=line, width=4)
    else:
        for _ in range(70):
            x, y = rng.uniform(0, w), rng.uniform(0, h)
            for k in range(6):
                a = k * math.pi / 3 + rng.uniform(-0.1, 0.1)
                L = rng.uniform(30, 70)
                d.line((x, y, x + L * math.cos(a), y + L * math.sin(a)), fill=line, width=3)
    glow(img, (w // 2, int(h * 0.25)), int(w * 0.8), lerp((0, 0, 0), look.accent, 0.25), 0.8)
    vignette(img, 0.55)
    return img


def keypad_plate(look, size=(960, 1200)):
    w, h = size
    s = SS(size, 2)
    d = s.d
    d.rounded_rectangle(s.p(8, 14, w - 2, h - 2), 56 * s.k, fill=(0, 0, 0, 130))
    d.rounded_rectangle(s.p(0, 0, w - 10, h - 14), 56 * s.k, fill=look.plate_edge + (255,))
    d.rounded_rectangle(s.p(10, 10, w - 20, h - 24), 48 * s.k, fill=look.plate + (255,))
    # a soft inner bevel: lighter towards the top edge
    d.rounded_rectangle(s.p(24, 24, w - 34, h - 38), 40 * s.k, outline=lerp(look.plate, (255, 255, 255), 0.06) + (255,),
                        width=3 * s.k)
    # screws in the corners
    for x, y in ((40, 40), (w - 50, 40), (40, h - 54), (w - 50, h - 54)):
        d.ellipse(s.p(x - 12, y - 12, x + 12, y + 12), fill=lerp(look.plate_edge, (255, 255, 255), 0.2) + (255,))
        d.line(s.p(x - 8, y - 8, x + 8, y + 8), fill=lerp(look.plate, (0, 0, 0), 0.5) + (255,), width=3 * s.k)
    return s.done()


def card_frame(look, size=(360, 520)):
    w, h = size
    s = SS(size, 2)
    d = s.d
    d.rounded_rectangle(s.p(0, 0, w - 1, h - 1), 30 * s.k, fill=look.frame_edge + (255,))
    d.rounded_rectangle(s.p(10, 10, w - 11, h - 11), 24 * s.k, fill=look.frame + (255,))
    d.rounded_rectangle(s.p(34, 34, w - 35, h - 35), 14 * s.k, fill=(0, 0, 0, 0))
    d.rounded_rectangle(s.p(30, 30, w - 31, h - 31), 16 * s.k, outline=look.accent + (255,), width=3 * s.k)
    for x, y in ((20, 20), (w - 21, 20), (20, h - 21), (w - 21, h - 21)):
        d.polygon([tuple(s.p(x, y - 9)), tuple(s.p(x + 9, y)), tuple(s.p(x, y + 9)), tuple(s.p(x - 9, y))],
                  fill=look.accent + (255,))
    return s.done()


def skin_pictures(look):
    return {"GameBackground": background(look), "Keypad": keypad_plate(look), "CardFrame": card_frame(look)}


def make_skins():
    for name, img in skin_pictures(LOOKS["Tuto"]).items():
        save_png(img, RES, "Skin", name + ".png")
    for name, img in skin_pictures(LOOKS["Ry"]).items():
        save_png(img, CONTENT, "Skins", "Ry", name + ".png")
    for name, img in skin_pictures(LOOKS["Vosk"]).items():
        save_png(img, CONTENT, "Skins", "Vosk", name + ".png")


# ---------------------------------------------------------------- UI
def ui_box(size, radius, fill, edge, edge_w=3, top_light=None, shadow=0, scale=3):
    w, h = size
    s = SS(size, scale)
    d = s.d
    if shadow:
        d.rounded_rectangle(s.p(shadow // 2, shadow, w - 1, h - 1), radius * s.k, fill=(0, 0, 0, 120))
    d.rounded_rectangle(s.p(0, 0, w - 1 - shadow // 2, h - 1 - shadow), radius * s.k, fill=edge + (255,))
    d.rounded_rectangle(s.p(edge_w, edge_w, w - 1 - edge_w - shadow // 2, h - 1 - edge_w - shadow),
                        (radius - edge_w) * s.k, fill=fill + (255,))
    if top_light:
        # drawn on its own layer: ImageDraw replaces pixels instead of blending them
        inner_h = (h - shadow) // 2
        layer = Image.new("RGBA", s.img.size, (0, 0, 0, 0))
        ImageDraw.Draw(layer).rounded_rectangle(s.p(edge_w + 2, edge_w + 2, w - 3 - edge_w - shadow // 2, inner_h),
                                                (radius - edge_w - 2) * s.k, fill=top_light)
        s.img.alpha_composite(layer)
    return s.done()


def ui_logo(size=512):
    s = SS((size, size), 2)
    d = s.d
    c = size / 2
    d.ellipse(s.p(16, 16, size - 16, size - 16), fill=PANEL + (255,), outline=AMBER + (255,), width=14 * s.k)
    d.ellipse(s.p(56, 56, size - 56, size - 56), outline=EDGE + (255,), width=4 * s.k)
    # a keyhole made of a disc and a trapezoid
    d.ellipse(s.p(c - 56, c - 150, c + 56, c - 38), fill=GOLD + (255,))
    d.polygon([tuple(s.p(c - 30, c - 60)), tuple(s.p(c + 30, c - 60)), tuple(s.p(c + 52, c + 70)),
               tuple(s.p(c - 52, c + 70))], fill=GOLD + (255,))
    # four code marks around
    for a in (math.pi, -3 * math.pi / 4, -math.pi / 4, 0):
        x, y = c + 160 * math.cos(a), c + 160 * math.sin(a)
        d.ellipse(s.p(x - 14, y - 14, x + 14, y + 14), fill=AMBER + (255,))
    img = s.done()
    d = ImageDraw.Draw(img)
    d.text((c, c + 128), "KAVRIN", font=font("DejaVuSans-Bold.ttf", 60), fill=CREAM, anchor="mm",
           stroke_width=4, stroke_fill=INK)
    return img


def ui_knob(size=96):
    s = SS((size, size), 4)
    d = s.d
    d.ellipse(s.p(6, 10, size - 2, size - 2), fill=(0, 0, 0, 120))
    d.ellipse(s.p(2, 2, size - 8, size - 8), fill=EDGE + (255,))
    d.ellipse(s.p(6, 6, size - 12, size - 12), fill=CREAM + (255,))
    layer = Image.new("RGBA", s.img.size, (255, 255, 255, 0))
    ImageDraw.Draw(layer).ellipse(s.p(18, 14, size - 36, size - 44), fill=(255, 255, 255, 110))
    s.img.alpha_composite(layer.filter(ImageFilter.GaussianBlur(6 * s.k)))
    return s.done()


def ui_track(size=(256, 48)):
    w, h = size
    s = SS(size, 4)
    d = s.d
    d.rounded_rectangle(s.p(0, 0, w - 1, h - 1), h // 2 * s.k, fill=EDGE + (255,))
    d.rounded_rectangle(s.p(3, 3, w - 4, h - 4), (h // 2 - 3) * s.k, fill=INK + (255,))
    d.rounded_rectangle(s.p(6, 6, w - 7, h // 2), (h // 2 - 6) * s.k, fill=(0, 0, 0, 120))
    return s.done()


def ui_difficulty(level):
    """Difficulty picture: level+1 lit keys out of four."""
    w, h = 200, 56
    s = SS((w, h), 4)
    for i in range(4):
        x = 10 + i * 47
        lit = i <= level
        s.d.rounded_rectangle(s.p(x, 8, x + 38, 48), 8 * s.k, fill=(AMBER if lit else PANEL_HI) + (255,),
                              outline=(GOLD if lit else EDGE) + (255,), width=2 * s.k)
        s.d.ellipse(s.p(x + 13, 16, x + 25, 28), fill=(INK if lit else EDGE) + (255,))
        s.d.polygon([tuple(s.p(x + 16, 24)), tuple(s.p(x + 22, 24)), tuple(s.p(x + 24, 40)), tuple(s.p(x + 14, 40))],
                    fill=(INK if lit else EDGE) + (255,))
    return s.done()


def ui_soon():
    """A diagonal ribbon for boxes that are not out yet (the text comes from the string table)."""
    w = h = 256
    s = SS((w, h), 3)
    s.d.polygon([tuple(s.p(96, 0)), tuple(s.p(176, 0)), tuple(s.p(256, 80)), tuple(s.p(256, 160))],
                fill=RUST + (255,))
    s.d.line(s.p(110, 6, 250, 146), fill=GOLD + (255,), width=3 * s.k)
    s.d.line(s.p(162, 6, 250, 94), fill=GOLD + (255,), width=3 * s.k)
    return s.done()


def ui_loading(step):
    """Four frames of a key turning: one more quarter of the ring each frame."""
    size = 128
    s = SS((size, size), 4)
    s.d.ellipse(s.p(10, 10, 118, 118), outline=PANEL_HI + (255,), width=12 * s.k)
    s.d.arc(s.p(10, 10, 118, 118), -90, -90 + 90 * (step + 1), fill=AMBER + (255,), width=12 * s.k)
    s.d.ellipse(s.p(52, 40, 76, 64), fill=GOLD + (255,))
    s.d.polygon([tuple(s.p(58, 56)), tuple(s.p(70, 56)), tuple(s.p(76, 88)), tuple(s.p(52, 88))], fill=GOLD + (255,))
    return s.done()


def make_ui():
    save_png(ui_box((128, 128), 28, PANEL, EDGE, 3), RES, "UI", "panel.png")
    save_png(ui_box((256, 96), 30, AMBER, (150, 92, 40), 4, top_light=(255, 236, 200, 70), shadow=6), RES, "UI",
             "button.png")
    save_png(ui_box((512, 384), 36, (40, 30, 24), AMBER, 4, top_light=(255, 255, 255, 10), shadow=10), RES, "UI",
             "dialog.png")
    save_png(ui_box((160, 160), 30, PANEL_HI, EDGE, 3, top_light=(255, 230, 200, 30), shadow=8), RES, "UI",
             "keypad_key.png")
    save_png(ui_knob(), RES, "UI", "knob.png")
    save_png(ui_track(), RES, "UI", "slider_track.png")
    save_png(ui_logo(), RES, "UI", "logo.png")
    for i in range(4):
        save_png(ui_difficulty(i), RES, "UI", "difficulty_%d.png" % i)
        save_png(ui_loading(i), RES, "UI", "loading_%d.png" % i)
    save_png(ui_soon(), RES, "UI", "soon.png")


# ---------------------------------------------------------------- machine parts
def plate(s, w, h):
    """A riveted metal plate the switches and levers are mounted on."""
    d = s.d
    d.rounded_rectangle(s.p(4, 8, w - 2, h - 2), 26 * s.k, fill=(0, 0, 0, 120))
    d.rounded_rectangle(s.p(2, 2, w - 6, h - 8), 26 * s.k, fill=PANEL_HI + (255,), outline=EDGE + (255,), width=4 * s.k)
    for x, y in ((22, 22), (w - 26, 22), (22, h - 28), (w - 26, h - 28)):
        d.ellipse(s.p(x - 7, y - 7, x + 7, y + 7), fill=EDGE + (255,))
        d.ellipse(s.p(x - 3, y - 5, x + 2, y - 1), fill=(190, 150, 110, 255))


def lamp(s, cx, cy, r, lit):
    d = s.d
    if lit:
        for i in range(6, 0, -1):
            a = int(40 * (7 - i) / 6)
            d.ellipse(s.p(cx - r - i * 5, cy - r - i * 5, cx + r + i * 5, cy + r + i * 5), fill=AMBER + (a,))
    d.ellipse(s.p(cx - r - 4, cy - r - 4, cx + r + 4, cy + r + 4), fill=INK + (255,))
    d.ellipse(s.p(cx - r, cy - r, cx + r, cy + r), fill=(GOLD if lit else (70, 40, 30)) + (255,))
    d.ellipse(s.p(cx - r / 2, cy - r / 1.6, cx, cy - r / 4), fill=((255, 250, 230) if lit else (110, 70, 55)) + (255,))


def switch_part(on):
    """A toggle switch: the lever up and the lamp lit when on, down and dark when off."""
    w, h = 256, 320
    s = SS((w, h), 3)
    plate(s, w, h)
    d = s.d
    lamp(s, w / 2 - 2, 62, 22, on)
    d.rounded_rectangle(s.p(w / 2 - 30, 118, w / 2 + 26, 286), 24 * s.k, fill=INK + (255,))
    cx, cy = w / 2 - 2, 202
    tip = cy - 62 if on else cy + 62
    d.line(s.p(cx, cy, cx, tip), fill=(200, 190, 176, 255), width=22 * s.k)
    d.ellipse(s.p(cx - 26, tip - 26, cx + 26, tip + 26), fill=(CREAM if on else (170, 160, 146)) + (255,),
              outline=INK + (255,), width=3 * s.k)
    d.ellipse(s.p(cx - 18, cy - 18, cx + 18, cy + 18), fill=EDGE + (255,))
    label = "I" if on else "O"
    d.text(tuple(s.p(w - 44, 202)), label, font=font("DejaVuSans-Bold.ttf", 28 * s.k), fill=(GOLD if on else EDGE) + (255,),
           anchor="mm")
    return s.done()


def lever_part(on):
    """A sluice lever on its quadrant: pulled to the right and lit when on."""
    w, h = 256, 400
    s = SS((w, h), 3)
    plate(s, w, h)
    d = s.d
    lamp(s, w / 2 - 2, 54, 20, on)
    cx, cy = w / 2 - 2, 320
    d.pieslice(s.p(cx - 96, cy - 96, cx + 96, cy + 96), 215, 325, fill=INK + (255,))
    for a in (225, 270, 315):
        r = math.radians(a)
        d.line(s.p(cx + 70 * math.cos(r), cy + 70 * math.sin(r), cx + 90 * math.cos(r), cy + 90 * math.sin(r)),
               fill=EDGE + (255,), width=4 * s.k)
    angle = math.radians(-60 if on else -120)
    tx, ty = cx + 160 * math.cos(angle), cy + 160 * math.sin(angle)
    d.line(s.p(cx, cy, tx, ty), fill=(176, 166, 152, 255), width=20 * s.k)
    d.ellipse(s.p(tx - 30, ty - 30, tx + 30, ty + 30), fill=(RUST if on else (120, 70, 56)) + (255,),
              outline=INK + (255,), width=3 * s.k)
    d.ellipse(s.p(cx - 26, cy - 26, cx + 26, cy + 26), fill=EDGE + (255,), outline=INK + (255,), width=3 * s.k)
    return s.done()


def symbol_mask(n):
    """The symbol door's own carvings: sun, moon, mountain, wave, eye."""
    m, d = icon_canvas()
    if n == 0:
        d.ellipse((176, 176, 336, 336), fill=255)
        for i in range(8):
            a = i * math.pi / 4
            d.line((256 + 110 * math.cos(a), 256 + 110 * math.sin(a), 256 + 200 * math.cos(a), 256 + 200 * math.sin(a)),
                   fill=255, width=34)
    elif n == 1:
        d.ellipse((90, 70, 430, 410), fill=255)
        d.ellipse((170, 40, 480, 350), fill=0)
    elif n == 2:
        d.polygon([(40, 430), (200, 130), (290, 290), (350, 200), (472, 430)], fill=255)
    elif n == 3:
        for row in range(3):
            y = 150 + row * 110
            pts = [(40 + x, y + 36 * math.sin(x / 432 * 4 * math.pi)) for x in range(0, 433, 8)]
            d.line(pts, fill=255, width=34, joint="curve")
    else:
        d.chord((40, 130, 472, 520), 200, 340, fill=255)
        d.chord((40, -8, 472, 382), 20, 160, fill=255)
        d.ellipse((170, 170, 342, 342), fill=0)
        d.ellipse((210, 210, 302, 302), fill=255)
    return m


def terminal_part(size=128):
    """The end of a coloured wire: a white disc, which the machine tints with
    the wire's colour, in a dark ring that stays dark on any colour."""
    s = SS((size, size), 3)
    s.d.ellipse(s.p(4, 4, size - 4, size - 4), fill=INK + (255,))
    s.d.ellipse(s.p(13, 13, size - 13, size - 13), fill=(255, 255, 255, 255))
    return s.done()


def make_parts():
    save_png(terminal_part(), RES, "Parts", "terminal.png")
    for on in (False, True):
        state = "on" if on else "off"
        save_png(switch_part(on), RES, "Parts", "switch_%s.png" % state)
        save_png(lever_part(on), RES, "Parts", "lever_%s.png" % state)
    for n in range(5):
        mask = symbol_mask(n).resize((ICON, ICON), Image.LANCZOS)
        img = Image.new("RGBA", (ICON, ICON), (255, 255, 255, 0))
        img.putalpha(mask)
        save_png(img, RES, "Parts", "symbol_%d.png" % n)


# ---------------------------------------------------------------- titles
def title_picture(text="KAVRIN", size=(900, 240)):
    w, h = size
    f = font("DejaVuSans-Bold.ttf", 150)
    # lettering mask, wide letter spacing
    mask = Image.new("L", size, 0)
    md = ImageDraw.Draw(mask)
    spacing = 20
    widths = [md.textlength(ch, font=f) for ch in text]
    total = sum(widths) + spacing * (len(text) - 1)
    x = (w - total) / 2
    for ch, cw in zip(text, widths):
        md.text((x, h / 2 + 6), ch, font=f, fill=255, anchor="lm")
        x += cw + spacing
    fill = vgradient(size, [(0, GOLD), (0.55, AMBER), (1, (170, 96, 40))])
    outline = mask.filter(ImageFilter.MaxFilter(9))
    halo = mask.filter(ImageFilter.MaxFilter(15)).filter(ImageFilter.GaussianBlur(12))
    img = Image.new("RGBA", size, AMBER + (0,))
    img.putalpha(halo.point(lambda v: v * 90 // 255))
    img.alpha_composite(Image.merge("RGBA", (*Image.new("RGB", size, INK).split(), outline)))
    lit = fill.copy().convert("RGBA")
    lit.putalpha(mask)
    img.alpha_composite(lit)
    return img


# Chinese lettering: Debian's Chinese face (fonts-noto-cjk), its simplified face.
CJK_FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
CJK_FACE = 2


def subtitle_font(text, size):
    if any(ord(c) >= 0x2E80 for c in text):
        return ImageFont.truetype(CJK_FONT, size, index=CJK_FACE)
    return font("DejaVuSerif.ttf", size)


def subtitle_picture(text, size=(900, 100)):
    w, h = size
    f = subtitle_font(text, 60)
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    tw = d.textlength(text, font=f)
    if tw > w - 40:
        f = subtitle_font(text, int(60 * (w - 40) / tw))
        tw = d.textlength(text, font=f)
    d.text((w / 2, h / 2), text, font=f, fill=CREAM, anchor="mm", stroke_width=3, stroke_fill=INK)
    for side in (-1, 1):
        x = w / 2 + side * (tw / 2 + 26)
        d.line((x, h / 2, x + side * 50, h / 2), fill=AMBER, width=3)
        d.ellipse((x - 5, h / 2 - 5, x + 5, h / 2 + 5), fill=AMBER)
    return img


# Every offered language has its subtitle; Polish has neither picture and
# shows the English ones (the menu's fall-back).
SUBTITLES = {"English": "Escape together", "French": "Évadez-vous ensemble", "German": "Gemeinsam entkommen",
             "Dutch": "Samen ontsnappen", "Russian": "Выбирайтесь вместе", "Portuguese": "Fujam juntos",
             "Brazilian": "Escapem juntos", "Chinese": "一起逃脱", "ChineseT": "一起逃脫"}


def make_titles():
    title = title_picture()
    for locale, sub in SUBTITLES.items():
        save_png(title, CONTENT, "GameData", "Locale", locale, "Title.png")
        if sub:
            save_png(subtitle_picture(sub), CONTENT, "GameData", "Locale", locale, "Subtitle.png")


STEPS = {"fonts": copy_fonts, "icons": make_icons, "cards": make_cards, "flags": make_flags,
         "covers": make_covers, "skins": make_skins, "ui": make_ui, "parts": make_parts, "titles": make_titles}


def main(argv):
    steps = argv or list(STEPS)
    for s in steps:
        if s not in STEPS:
            sys.exit("unknown step %s (choose from %s)" % (s, ", ".join(STEPS)))
    if "fonts" in steps:
        copy_fonts()
    for s in steps:
        if s != "fonts":
            STEPS[s]()
        print("made", s)


if __name__ == "__main__":
    main(sys.argv[1:])
