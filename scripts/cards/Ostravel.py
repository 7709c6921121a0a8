# The pictures of Ostravel's own objects, loaded by gen-cards.py (which this
# module sees whole: font, colour, px, text_centered, SIZE, COLOURS,
# machine_data, draw_machine, ...). Every machine's card reads the machine's
# own data: the plan and the galleries, the pipes and the sluice, the door's
# signs and the lamp board, the locks of the gate, the points and the track.
# Pictures carry numbers, names and signs only: the words are on the card.

_OST_INK = (28, 22, 16)
_OST_IRON = (74, 76, 80)
_OST_WOOD = (128, 86, 50)
_OST_BRASS = (196, 160, 70)
_OST_PAPER = (238, 226, 196)
_OST_CHALK = (236, 234, 224)


def _ost_form(name):
    """A data-form machine of the adventure, as the game builds it."""
    path = os.path.join(GAMEDATA, "Ostravel", "Machines", name + ".json")
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def _ost_symbol(img, index, centre, size, fill):
    """One of the door's carved signs, from the same picture the machine shows."""
    mask = Image.open(os.path.join(RES, "Parts", "symbol_%d.png" % index)).convert("RGBA").split()[3]
    mask = mask.resize((size, size), Image.LANCZOS)
    img.paste(Image.new("RGB", (size, size), fill), (centre[0] - size // 2, centre[1] - size // 2), mask)


def _ost_text(d, xy, text, size, fill=_OST_INK, face="DejaVuSans-Bold.ttf", anchor="mm"):
    d.text(xy, str(text), font=font(face, size), fill=fill, anchor=anchor)


def _ost_gear(d, c, r, fill=(90, 96, 104)):
    teeth = []
    for k in range(24):
        a = k * math.pi / 12
        rr = r if k % 2 == 0 else r * 0.8
        teeth.append((c[0] + math.cos(a) * rr, c[1] + math.sin(a) * rr))
    d.polygon(teeth, fill=fill, outline=(20, 20, 24))
    d.ellipse([c[0] - r * 0.63, c[1] - r * 0.63, c[0] + r * 0.63, c[1] + r * 0.63], fill=COLOURS["cream"])


def _ost_hand(d, c, s, fill=_OST_INK):
    """A flat hand, fingers up: the sign of a machine worked on the table."""
    x, y = c
    d.rounded_rectangle([x - 11 * s, y - 2 * s, x + 11 * s, y + 16 * s], radius=int(5 * s), fill=fill)
    for i, h in enumerate((14, 18, 17, 13)):
        fx = x - 10 * s + i * 6.2 * s
        d.rounded_rectangle([fx, y - h * s, fx + 5 * s, y + 2 * s], radius=int(2.5 * s), fill=fill)
    d.polygon([(x + 10 * s, y + 6 * s), (x + 20 * s, y - 4 * s), (x + 23 * s, y - 1 * s), (x + 12 * s, y + 12 * s)],
              fill=fill)


def ost_hand_gear(d, it, c, img):
    _ost_gear(d, c, 54, fill=(120, 98, 64))
    if it.get("text"):
        _ost_hand(d, (c[0] - 2, c[1] - 16), 0.9)
        _ost_text(d, (c[0], c[1] + 20), it["text"], 22)
    else:
        _ost_hand(d, (c[0] - 3, c[1] - 2), 1.3)


def _ost_rocks(d, c, w, h, seed):
    rnd = random.Random(seed)
    for k in range(int(w * h / 900)):
        x = c[0] + rnd.uniform(-w / 2, w / 2)
        y = c[1] + rnd.uniform(-h / 2, h / 2) * (1 - abs(x - c[0]) / w)
        r = rnd.uniform(10, 26)
        g = rnd.randint(70, 110)
        pts = [(x + math.cos(a) * r * rnd.uniform(0.7, 1.1), y + math.sin(a) * r * rnd.uniform(0.6, 1.0))
               for a in [i * math.pi / 3 for i in range(6)]]
        d.polygon(pts, fill=(g, g - 8, g - 16), outline=(30, 26, 22))


def ost_rockfall(d, it, c, img):
    w = it.get("width", 360)
    _ost_rocks(d, (c[0], c[1] + 40), w, 170, 11)
    rnd = random.Random(5)
    for _ in range(7):  # stones still falling, and their dust
        x, y = c[0] + rnd.uniform(-w / 2, w / 2), c[1] - rnd.uniform(60, 160)
        d.ellipse([x - 7, y - 7, x + 7, y + 7], fill=(96, 88, 78))
        d.line([(x, y - 12), (x, y - 30)], fill=(70, 64, 58), width=2)
    for _ in range(40):
        x, y = c[0] + rnd.uniform(-w / 2, w / 2), c[1] + rnd.uniform(-140, 40)
        d.point((x, y), fill=(150, 140, 120))


def ost_cage(d, it, c, img):
    x, y = c
    # A bent steel cage, its roof crushed by the rubble.
    d.line([(x - 90, y + 110), (x - 80, y - 60)], fill=_OST_IRON, width=10)
    d.line([(x + 90, y + 110), (x + 60, y - 40)], fill=_OST_IRON, width=10)
    d.line([(x - 80, y - 60), (x + 60, y - 40)], fill=_OST_IRON, width=10)
    for k in range(1, 6):
        xx = x - 90 + k * 30
        d.line([(xx, y + 110), (xx + 4 * (k % 2), y - 50 + k * 3)], fill=(100, 102, 108), width=4)
    d.line([(x - 92, y + 110), (x + 92, y + 110)], fill=(60, 60, 64), width=12)
    _ost_rocks(d, (x - 10, y - 80), 220, 70, 3)
    if it.get("corner", True):
        for k in range(2):  # the pipe gallery's pipes, and the cart in the corner
            d.line([(x + 200, y - 140 + k * 24), (x + 420, y - 140 + k * 24)], fill=(110, 114, 120), width=10)
        cx, cy = x + 300, y + 70
        d.polygon([(cx - 56, cy - 24), (cx + 56, cy - 24), (cx + 44, cy + 16), (cx - 44, cy + 16)], fill=(110, 60, 40),
                  outline=(40, 20, 10))
        d.ellipse([cx - 40, cy + 4, cx - 12, cy + 32], fill=(70, 48, 36), outline=_OST_INK)
        d.ellipse([cx + 12, cy + 4, cx + 40, cy + 32], fill=(70, 48, 36), outline=_OST_INK)


def ost_water(d, it, c, img):
    top = int(it.get("level", 0.8) * SIZE[1])
    d.rectangle([0, top, SIZE[0], SIZE[1]], fill=(34, 58, 74))
    for k in range(6):
        yy = top + 8 + k * 12
        for x in range(-20, SIZE[0], 70):
            d.arc([x + (k % 2) * 35, yy, x + 50 + (k % 2) * 35, yy + 10], 200, 340, fill=(80, 120, 140), width=2)


def _ost_lever(d, x, y, label, up=False):
    d.rectangle([x - 34, y + 50, x + 34, y + 70], fill=(50, 50, 54))
    top = y - 70 if up else y - 40
    d.line([(x, y + 55), (x, top)], fill=(122, 70, 44), width=14)
    d.ellipse([x - 18, top - 18, x + 18, top + 18], fill=(150, 86, 52), outline=(40, 24, 14), width=2)
    d.rounded_rectangle([x - 22, y + 74, x + 22, y + 110], radius=6, fill=COLOURS["cream"], outline=_OST_INK)
    _ost_text(d, (x, y + 92), label, 28)


def ost_sluice(d, it, c, img):
    data = machine_data(it["data"])
    levers = data["levers"]
    n = len(levers)
    gap = 100
    x0 = c[0] - (n - 1) * gap / 2
    d.rectangle([x0 - 60, c[1] - 110, x0 + (n - 1) * gap + 60, c[1] + 72], outline=(60, 56, 50), width=6)
    for i, label in enumerate(levers):
        _ost_lever(d, int(x0 + i * gap), c[1] - 20, label)
    # The chain across every lever, held by its padlock.
    y = c[1] - 30
    for k in range(int((n - 1) * gap / 22) + 6):
        xx = x0 - 50 + k * 22
        d.ellipse([xx, y - 7, xx + 26, y + 7], outline=(150, 150, 156), width=4)
    px_ = int(x0 + (n - 1) * gap / 2)
    d.arc([px_ - 18, y - 20, px_ + 18, y + 14], 180, 360, fill=(170, 170, 176), width=6)
    d.rounded_rectangle([px_ - 24, y - 2, px_ + 24, y + 40], radius=6, fill=(176, 146, 60), outline=_OST_INK, width=2)
    d.ellipse([px_ - 5, y + 12, px_ + 5, y + 22], fill=_OST_INK)


def _ost_bezier(p0, p1, p2, p3, steps=40):
    out = []
    for i in range(steps + 1):
        t = i / steps
        a, b, cc, dd = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3
        out.append((a * p0[0] + b * p1[0] + cc * p2[0] + dd * p3[0], a * p0[1] + b * p1[1] + cc * p2[1] + dd * p3[1]))
    return out


def ost_pipes(d, it, c, img):
    data = machine_data(it["data"])
    pipes, flood, levers = data["pipes"], data["flood"], data["levers"]
    n = len(pipes)
    xs = [90 + i * (SIZE[0] - 180) / (n - 1) for i in range(n)]
    top, bottom = 70, 330
    # The flooded gallery along the top left, its water over the mouth of the flood pipe.
    fx = xs[flood]
    d.rectangle([fx - 60, 0, fx + 60, top], fill=(34, 58, 74))
    for k in range(3):
        d.arc([fx - 40, 12 + k * 14, fx + 40, 26 + k * 14], 200, 340, fill=(110, 150, 170), width=3)
    text_centered(d, (fx + 82, 30), "\u2248", 46, (150, 200, 220), face="DejaVuSans-Bold.ttf", stroke=2, stroke_fill=(0, 0, 0))
    rnd = random.Random(17)
    for i, target in enumerate(pipes):
        x1, x2 = xs[i], xs[target]
        # A bend out to a side and back makes the crossings that have to be followed.
        swing = (1 if i % 2 == 0 else -1) * rnd.uniform(90, 150)
        pts = _ost_bezier((x1, top), (x1 + swing, top + 110), (x2 - swing, bottom - 110), (x2, bottom))
        d.line(pts, fill=(24, 24, 26), width=22, joint="curve")
        d.line(pts, fill=(118, 122, 128), width=12, joint="curve")
    for i in range(n):
        d.ellipse([xs[i] - 16, top - 8, xs[i] + 16, top + 8], fill=(20, 20, 22), outline=(140, 140, 146), width=3)
    for i, label in enumerate(levers):
        x = xs[i]
        d.rectangle([x - 26, bottom, x + 26, bottom + 20], fill=(60, 60, 64))
        d.rounded_rectangle([x - 26, bottom + 28, x + 26, bottom + 76], radius=8, fill=COLOURS["cream"], outline=_OST_INK,
                            width=2)
        _ost_text(d, (x, bottom + 52), label, 34)


def ost_satchel(d, it, c, img):
    s = it.get("size", 1.0)
    x, y = c
    w, h = 230 * s, 150 * s
    d.arc([x - w * 0.35, y - h * 1.1, x + w * 0.35, y - h * 0.2], 180, 360, fill=(90, 56, 30), width=int(max(3, 12 * s)))
    d.rounded_rectangle([x - w / 2, y - h / 2, x + w / 2, y + h / 2], radius=int(24 * s), fill=(132, 80, 42),
                        outline=(50, 30, 16), width=max(2, int(4 * s)))
    d.pieslice([x - w / 2, y - h * 0.95, x + w / 2, y + h * 0.15], 0, 180, fill=(112, 66, 34), outline=(50, 30, 16))
    d.rectangle([x - 12 * s, y - h * 0.1, x + 12 * s, y + h * 0.2], fill=_OST_BRASS)
    if s > 0.7:  # open: the roster's corner and the key's ring show
        d.polygon([(x - 70, y - 70), (x - 10, y - 90), (x, y - 40), (x - 60, y - 30)], fill=_OST_PAPER, outline=_OST_INK)
        d.ellipse([x + 40, y - 100, x + 76, y - 64], outline=(150, 150, 156), width=6)
        d.line([(x - 4, y - 50), (x + 24, y - 120)], fill=(90, 92, 98), width=10)
        d.rounded_rectangle([x + 14, y - 150, x + 36, y - 112], radius=8, fill=_OST_WOOD, outline=_OST_INK, width=2)


def ost_crank(d, it, c, img):
    x, y = c
    d.line([(x - 150, y + 40), (x + 60, y + 40)], fill=(90, 92, 98), width=22)
    d.line([(x + 60, y + 40), (x + 60, y - 80)], fill=(90, 92, 98), width=22)
    d.rounded_rectangle([x + 40, y - 150, x + 80, y - 70], radius=16, fill=_OST_WOOD, outline=_OST_INK, width=3)
    d.rectangle([x - 190, y + 18, x - 140, y + 62], fill=(70, 72, 78), outline=_OST_INK, width=3)
    d.rectangle([x - 176, y + 30, x - 154, y + 50], fill=(20, 20, 22))
    _ost_tag(d, (x - 40, y - 60), "pump")


def _ost_tag(d, c, sign):
    x, y = c
    d.line([(x + 40, y - 30), (x + 70, y + 60)], fill=(160, 140, 100), width=3)
    d.polygon([(x - 40, y - 30), (x + 30, y - 30), (x + 50, y - 10), (x + 30, y + 10), (x - 40, y + 10)],
              fill=(222, 200, 150), outline=_OST_INK)
    d.ellipse([x + 26, y - 16, x + 36, y - 6], fill=_OST_INK)
    if sign == "pump":
        d.ellipse([x - 24, y - 22, x + 8, y + 4], outline=_OST_INK, width=3)
        for k in range(6):
            a = k * math.pi / 3
            d.line([(x - 8, y - 9), (x - 8 + math.cos(a) * 14, y - 9 + math.sin(a) * 14)], fill=_OST_INK, width=2)
    else:
        _ost_text(d, (x - 6, y - 10), sign, 30)


def ost_tag(d, it, c, img):
    _ost_tag(d, c, it.get("text", ""))


def ost_roster(d, it, c, img):
    data = machine_data(it["data"])
    x0, y0 = c[0] - 250, c[1] - 150
    d.rectangle([x0, y0, x0 + 500, y0 + 300], fill=_OST_PAPER, outline=(120, 100, 70), width=3)
    _ost_text(d, (c[0], y0 + 34), "2 \u2192 3 . XI . 1911", 28, face="DejaVuSerif.ttf")
    d.line([(x0 + 30, y0 + 58), (x0 + 470, y0 + 58)], fill=(120, 100, 70), width=2)
    for i, m in enumerate(data["roster"]):
        y = y0 + 96 + i * 54
        _ost_text(d, (x0 + 40, y), "%d." % (i + 1), 30, face="DejaVuSerif.ttf", anchor="lm")
        _ost_text(d, (x0 + 90, y), m["name"], 32, face="DejaVuSerif.ttf", anchor="lm")
        tx = x0 + 430
        d.ellipse([tx - 26, y - 26, tx + 26, y + 26], fill=_OST_BRASS, outline=(90, 70, 30), width=3)
        _ost_text(d, (tx, y), m["token"], 26)


def _ost_icon(d, kind, c, s=1.0, fill=_OST_INK):
    x, y = c
    if kind == "lamp":
        d.polygon([(x - 14 * s, y - 4 * s), (x + 14 * s, y - 4 * s), (x + 10 * s, y + 22 * s), (x - 10 * s, y + 22 * s)],
                  fill=fill)
        d.arc([x - 10 * s, y - 26 * s, x + 10 * s, y - 2 * s], 180, 360, fill=fill, width=int(3 * s))
        d.ellipse([x - 5 * s, y + 2 * s, x + 5 * s, y + 12 * s], fill=COLOURS["yellow"])
    elif kind == "pump":
        d.ellipse([x - 20 * s, y - 20 * s, x + 20 * s, y + 20 * s], outline=fill, width=int(4 * s))
        for k in range(6):
            a = k * math.pi / 3
            d.line([(x, y), (x + math.cos(a) * 18 * s, y + math.sin(a) * 18 * s)], fill=fill, width=int(3 * s))
    elif kind == "plan":
        d.rectangle([x - 22 * s, y - 18 * s, x + 22 * s, y + 18 * s], outline=fill, width=int(3 * s))
        d.line([(x - 14 * s, y + 10 * s), (x - 14 * s, y - 8 * s), (x + 4 * s, y - 8 * s), (x + 4 * s, y + 4 * s),
                (x + 14 * s, y + 4 * s)], fill=fill, width=int(3 * s))


def ost_door_sign(d, it, c, img):
    draw_door(d, {"text": it["text"], "size": 0.85}, c)
    x, y = c[0], c[1] - 112
    d.rounded_rectangle([x - 32, y - 26, x + 32, y + 26], radius=8, fill=COLOURS["cream"], outline=_OST_INK, width=2)
    _ost_icon(d, it["sign"], (x, y), 0.95)


def ost_office(d, it, c, img):
    x, y = c
    # The plan pinned on the wall, the desk and its glass lamp.
    d.rectangle([x - 150, y - 150, x + 40, y - 30], fill=(214, 226, 236), outline=_OST_INK, width=3)
    for k in range(5):
        d.line([(x - 130 + k * 36, y - 130), (x - 130 + k * 36, y - 50)], fill=(120, 140, 170), width=3)
    d.line([(x - 130, y - 90), (x + 20, y - 90)], fill=(120, 140, 170), width=3)
    d.polygon([(x - 220, y + 10), (x + 120, y + 10), (x + 160, y + 50), (x - 180, y + 50)], fill=_OST_WOOD, outline=_OST_INK)
    d.line([(x - 170, y + 50), (x - 170, y + 150)], fill=(80, 52, 30), width=10)
    d.line([(x + 150, y + 50), (x + 150, y + 150)], fill=(80, 52, 30), width=10)
    d.line([(x + 80, y + 10), (x + 80, y - 60)], fill=_OST_IRON, width=5)
    d.pieslice([x + 50, y - 90, x + 110, y - 30], 180, 360, fill=(120, 190, 120), outline=_OST_INK)
    d.rectangle([x - 120, y - 4, x - 20, y + 12], fill=_OST_PAPER, outline=_OST_INK)
    d.ellipse([x - 30, y + 70, x + 30, y + 90], fill=_OST_WOOD, outline=_OST_INK)
    for dx in (-22, 0, 22):
        d.line([(x + dx * 0.8, y + 86), (x + dx, y + 150)], fill=(80, 52, 30), width=5)
    d.rectangle([x - 300, y - 40, x - 230, y + 150], fill=(96, 64, 40), outline=_OST_INK, width=2)
    for k in range(5):
        d.line([(x - 296, y - 4 + k * 30), (x - 234, y - 4 + k * 30)], fill=_OST_INK, width=2)


def _ost_grid(name):
    data = machine_data(name)
    rows = data["map"]
    return rows, data.get("wet", [])


def ost_plan(d, it, c, img):
    rows, wet = _ost_grid(it["data"])
    h, w = len(rows), len(rows[0])
    cell = min(380 // w, 340 // h)
    x0, y0 = 34, (SIZE[1] - cell * h) // 2
    blue = (214, 226, 236)
    d.rectangle([x0 - 14, y0 - 14, x0 + cell * w + 14, y0 + cell * h + 14], fill=blue, outline=(60, 80, 110), width=3)
    for r, row in enumerate(rows):
        for x, ch in enumerate(row):
            bx, by = x0 + x * cell, y0 + r * cell
            if ch in ".S":
                d.rectangle([bx, by, bx + cell, by + cell], fill=(150, 120, 80))
    for r, row in enumerate(rows):
        for x, ch in enumerate(row):
            bx, by = x0 + x * cell, y0 + r * cell
            if ch == "S":
                d.rectangle([bx + 4, by + 4, bx + cell - 4, by + cell - 4], outline=_OST_INK, width=3)
                d.line([(bx + 4, by + 4), (bx + cell - 4, by + cell - 4)], fill=_OST_INK, width=3)
                d.line([(bx + cell - 4, by + 4), (bx + 4, by + cell - 4)], fill=_OST_INK, width=3)
            elif ch.isalpha():
                cx, cy = bx + cell // 2, by + cell // 2
                d.ellipse([cx - cell * 0.42, cy - cell * 0.42, cx + cell * 0.42, cy + cell * 0.42], fill=COLOURS["cream"],
                          outline=_OST_INK, width=3)
                _ost_text(d, (cx, cy), ch, int(cell * 0.55))
                if ch in wet:  # the dripping roof: drops beside the niche
                    for k, (dx, dy) in enumerate(((-0.55, -0.55), (0.55, -0.5))):
                        px_, py_ = cx + dx * cell, cy + dy * cell
                        d.polygon([(px_, py_ - 9), (px_ + 6, py_ + 3), (px_ - 6, py_ + 3)], fill=COLOURS["blue"])
                        d.ellipse([px_ - 6, py_ - 1, px_ + 6, py_ + 9], fill=COLOURS["blue"])
    # North at the top, as the surveyor drew it.
    nx, ny = x0 + cell * w + 60, y0 + 40
    d.polygon([(nx, ny - 34), (nx + 14, ny + 10), (nx, ny), (nx - 14, ny + 10)], fill=_OST_INK)
    _ost_text(d, (nx, ny + 34), "N", 30)
    # The title block, where the surveyor kept his notebook's number.
    d.rectangle([452, 300, 640, 400], fill=(226, 234, 240), outline=(60, 80, 110), width=3)
    d.line([(452, 330), (640, 330)], fill=(60, 80, 110), width=2)
    _ost_text(d, (546, 316), "OSTRAVEL  1909", 20, face="DejaVuSansMono-Bold.ttf")


def ost_notebook(d, it, c, img):
    x, y = c
    d.rectangle([x - 250, y - 150, x + 250, y + 150], fill=(60, 40, 26))
    d.rectangle([x - 238, y - 140, x - 4, y + 140], fill=_OST_PAPER)
    d.rectangle([x + 4, y - 140, x + 238, y + 140], fill=_OST_PAPER)
    for k in range(9):
        yy = y - 110 + k * 28
        d.line([(x - 220, yy), (x - 24, yy)], fill=(190, 176, 150), width=2)
        d.line([(x + 24, yy), (x + 220, yy)], fill=(190, 176, 150), width=2)
    # Three sketches with a cross each: a dead end, a drop, the shaft.
    sx = x + 70
    d.line([(sx - 40, y - 90), (sx + 10, y - 90), (sx + 10, y - 60)], fill=_OST_INK, width=5)
    d.line([(sx + 30, y - 100), (sx + 60, y - 70)], fill=COLOURS["red"], width=5)
    d.line([(sx + 60, y - 100), (sx + 30, y - 70)], fill=COLOURS["red"], width=5)
    d.polygon([(sx - 10, y - 24), (sx + 4, y + 4), (sx - 24, y + 4)], fill=COLOURS["blue"])
    d.ellipse([sx - 24, y - 8, sx + 4, y + 18], fill=COLOURS["blue"])
    d.line([(sx + 30, y - 20), (sx + 60, y + 10)], fill=COLOURS["red"], width=5)
    d.line([(sx + 60, y - 20), (sx + 30, y + 10)], fill=COLOURS["red"], width=5)
    d.rectangle([sx - 30, y + 50, sx, y + 80], outline=_OST_INK, width=4)
    d.line([(sx - 30, y + 50), (sx, y + 80)], fill=_OST_INK, width=3)
    d.line([(sx, y + 50), (sx - 30, y + 80)], fill=_OST_INK, width=3)
    d.line([(sx + 30, y + 50), (sx + 60, y + 80)], fill=COLOURS["red"], width=5)
    d.line([(sx + 60, y + 50), (sx + 30, y + 80)], fill=COLOURS["red"], width=5)
    d.line([(x - 200, y + 120), (x - 60, y - 40)], fill=(60, 60, 64), width=8)


def ost_gallery_mouth(d, it, c, img):
    x, y = c
    d.rectangle([x - 150, y - 130, x + 150, y + 150], fill=(70, 62, 54))
    d.pieslice([x - 110, y - 130, x + 110, y + 90], 180, 360, fill=(8, 6, 5))
    d.rectangle([x - 110, y - 20, x + 110, y + 150], fill=(8, 6, 5))
    for xx in (x - 122, x + 110):
        d.rectangle([xx, y - 60, xx + 12, y + 150], fill=_OST_WOOD, outline=_OST_INK)
    d.rectangle([x - 130, y - 72, x + 130, y - 58], fill=_OST_WOOD, outline=_OST_INK)
    d.line([(x - 100, y + 150), (x - 30, y + 30)], fill=(90, 80, 70), width=5)
    d.line([(x + 100, y + 150), (x + 30, y + 30)], fill=(90, 80, 70), width=5)


def ost_case(d, it, c, img):
    x, y = c
    d.rectangle([0, y + 120, SIZE[0], SIZE[1]], fill=(10, 14, 20))
    for k in range(3):
        d.arc([60 + k * 190, y + 140 + k * 12, 200 + k * 190, y + 156 + k * 12], 200, 340, fill=(60, 80, 100), width=2)
    # The open lid, engraved with the sevens, above the velvet and its instruments.
    d.polygon([(x - 190, y - 20), (x + 190, y - 20), (x + 160, y - 160), (x - 160, y - 160)], fill=(110, 70, 40),
              outline=_OST_INK)
    d.polygon([(x - 150, y - 40), (x + 150, y - 40), (x + 128, y - 140), (x - 128, y - 140)], fill=_OST_BRASS,
              outline=(100, 80, 30))
    _ost_text(d, (x, y - 90), "7 \u00b7 14 \u00b7 21 \u00b7 \u2026", 30, fill=(70, 50, 14))
    d.rectangle([x - 200, y - 20, x + 200, y + 110], fill=(110, 70, 40), outline=_OST_INK, width=3)
    d.rectangle([x - 184, y - 8, x + 184, y + 96], fill=(120, 30, 40))
    d.ellipse([x - 150, y + 4, x - 70, y + 84], fill=_OST_BRASS, outline=_OST_INK, width=3)
    d.line([(x - 110, y + 14), (x - 110, y + 74)], fill=COLOURS["red"], width=4)
    d.rounded_rectangle([x - 40, y + 30, x + 150, y + 58], radius=10, fill=_OST_BRASS, outline=_OST_INK, width=3)
    d.ellipse([x + 44, y + 36, x + 64, y + 52], fill=(160, 220, 160))


def ost_stones(d, it, c, img):
    """The stones of the lake, row by row from the far side down to your
    shore, and the ledges over the far row (none where it says null)."""
    ledges, rows = it["ledges"], it["grid"]
    cols = len(rows[0])
    gx, gy = 118, 62
    x0 = c[0] - (cols - 1) * gx / 2
    y0 = 74
    for i, v in enumerate(ledges):
        if v is None:
            continue
        x = x0 + i * gx
        d.rectangle([x - 48, 8, x + 48, 40], fill=(84, 78, 70), outline=(30, 28, 24), width=2)
        _ost_text(d, (x, 24), v, 24, fill=_OST_CHALK)
    for r, row in enumerate(rows):
        for i, v in enumerate(row):
            x, y = x0 + i * gx, y0 + r * gy
            d.ellipse([x - 42, y - 22, x + 42, y + 22], fill=(118, 112, 100), outline=(40, 38, 34), width=2)
            _ost_text(d, (x, y), v, 26, fill=(20, 18, 14))
    d.rectangle([0, SIZE[1] - 48, SIZE[0], SIZE[1]], fill=(92, 80, 62))


def ost_phonograph(d, it, c, img):
    x, y = c
    d.rectangle([x - 120, y + 20, x + 60, y + 100], fill=_OST_WOOD, outline=_OST_INK, width=3)
    d.rectangle([x - 100, y - 10, x + 40, y + 20], fill=(150, 150, 156), outline=_OST_INK, width=2)
    d.line([(x + 20, y - 10), (x + 70, y - 70)], fill=_OST_BRASS, width=12)
    d.polygon([(x + 62, y - 62), (x + 190, y - 150), (x + 210, y - 40)], fill=_OST_BRASS, outline=(100, 80, 30))
    d.ellipse([x + 180, y - 150, x + 230, y - 40], fill=(150, 120, 50), outline=(100, 80, 30))
    for i in range(3):  # the three cylinders in their box, numbered
        cx = x - 110 + i * 70
        d.rounded_rectangle([cx, y + 118, cx + 56, y + 170], radius=10, fill=(120, 84, 40), outline=_OST_INK, width=2)
        _ost_text(d, (cx + 28, y + 144), i + 1, 26, fill=COLOURS["cream"])


def ost_refuge(d, it, c, img):
    # Four bunks on the left, the marks on the wall, a crack in the rock.
    for k in range(2):
        y = 250 + k * 70
        d.rectangle([40, y, 250, y + 16], fill=_OST_WOOD, outline=_OST_INK)
    d.line([(40, 230), (40, 400)], fill=(80, 52, 30), width=8)
    d.line([(250, 230), (250, 400)], fill=(80, 52, 30), width=8)
    marks = it.get("marks", 17)
    x, y = 282, 96
    for m in range(marks):
        g, k = divmod(m, 5)
        bx = x + g * 74
        if k < 4:
            d.line([(bx + k * 13, y), (bx + k * 13, y + 66)], fill=_OST_CHALK, width=6)
        else:
            d.line([(bx - 8, y + 56), (bx + 48, y + 10)], fill=_OST_CHALK, width=6)
    # The crack, low on the right, where the letter was wedged.
    d.line([(612, 170), (600, 220), (618, 262), (604, 320), (614, 360)], fill=(40, 36, 32), width=8)
    d.rectangle([290, 330, 330, 380], fill=(200, 200, 190), outline=_OST_INK)
    d.rectangle([300, 310, 320, 330], fill=(240, 230, 190))


def ost_letter(d, it, c, img):
    x, y = c
    d.polygon([(x - 220, y - 150), (x + 200, y - 160), (x + 220, y + 150), (x - 200, y + 160)], fill=_OST_PAPER,
              outline=(120, 100, 70))
    d.line([(x - 210, y), (x + 210, y - 6)], fill=(200, 186, 156), width=3)
    rnd = random.Random(3)
    for k in range(9):
        yy = y - 120 + k * 28
        xx = x - 180
        while xx < x + 170:
            wlen = rnd.randint(20, 60)
            d.line([(xx, yy + rnd.randint(-2, 2)), (min(xx + wlen, x + 170), yy)], fill=(60, 50, 90), width=3)
            xx += wlen + 14
    d.rectangle([x + 90, y + 96, x + 170, y + 130], fill=(250, 250, 240))


def ost_ladder(d, it, c, img):
    x, y = c
    d.ellipse([x - 90, y + 40, x + 90, y + 120], fill=(6, 6, 6))
    for xx in (x - 40, x + 40):
        d.line([(xx, y - 140), (xx, y + 80)], fill=(110, 112, 118), width=9)
    for k in range(7):
        yy = y - 120 + k * 32
        d.line([(x - 40, yy), (x + 40, yy)], fill=(110, 112, 118), width=7)


def _ost_lamp(d, c, s, lit=True):
    x, y = c
    d.line([(x, y - 58 * s), (x, y - 40 * s)], fill=(30, 30, 30), width=max(1, int(3 * s)))
    d.arc([x - 14 * s, y - 50 * s, x + 14 * s, y - 30 * s], 180, 360, fill=_OST_BRASS, width=max(1, int(4 * s)))
    d.rectangle([x - 18 * s, y - 40 * s, x + 18 * s, y + 20 * s], fill=_OST_BRASS, outline=_OST_INK)
    d.rectangle([x - 22 * s, y + 20 * s, x + 22 * s, y + 40 * s], fill=(150, 120, 60), outline=_OST_INK)
    d.ellipse([x - 9 * s, y - 20 * s, x + 9 * s, y + 4 * s], fill=COLOURS["yellow"] if lit else (90, 84, 70))


def ost_board(d, it, c, img):
    """The lamp board: each hook under its carved sign, each token on its hook.
    The photograph of 1911 shows the same board in sepia, with the shot-firer's
    token still on the nail by the door; today's lamp room has a spare lamp."""
    data = machine_data(it["data"])
    board = data["board"]
    photo = it.get("photo", False)
    lockers = _ost_form(it["form"])["toggles"]
    nail = next(t["caption"] for t in lockers if t.get("requiredValue"))
    x0, y0 = 40, 60
    d.rectangle([x0, y0, x0 + 470, y0 + 300], fill=(110, 74, 42), outline=_OST_INK, width=4)
    for i, token in enumerate(board):
        x = x0 + 50 + i * 86
        _ost_symbol(img, i, (x, y0 + 56), 64, (232, 216, 170))
        d.line([(x, y0 + 110), (x, y0 + 140)], fill=(60, 60, 64), width=6)
        d.arc([x - 12, y0 + 130, x + 12, y0 + 154], 0, 180, fill=(60, 60, 64), width=5)
        d.ellipse([x - 32, y0 + 158, x + 32, y0 + 222], fill=_OST_BRASS, outline=(90, 70, 30), width=3)
        _ost_text(d, (x, y0 + 190), token, 28)
    if not photo:
        _ost_lamp(d, (x0 + 442, y0 + 262), 0.9)
    # The door of the lamp room and its nail.
    # The carved door at the back, under the signal board.
    dx = 540
    d.rectangle([dx - 6, 10, dx + 106, 92], fill=_OST_PAPER, outline=_OST_INK, width=2)
    d.rectangle([dx + 6, 24, dx + 30, 40], fill=(80, 82, 88))
    d.line([(dx + 18, 40), (dx + 18, 78)], fill=_OST_WOOD, width=5)
    _ost_text(d, (dx + 66, 36), "5", 22)
    _ost_text(d, (dx + 66, 70), "1", 22)
    d.rectangle([dx, 110, dx + 100, 400], fill=(120, 112, 100), outline=_OST_INK, width=3)
    for i in range(len(board)):
        _ost_symbol(img, i, (dx + 50, 136 + i * 44), 32, (70, 64, 56))
    d.ellipse([dx + 10, 280, dx + 22, 292], fill=_OST_BRASS)
    # The nail low on the door, where the shot-firer hung his token that morning.
    d.line([(dx + 50, 346), (dx + 50, 356)], fill=(50, 50, 54), width=5)
    if photo:
        d.ellipse([dx + 26, 352, dx + 74, 400], fill=_OST_BRASS, outline=(90, 70, 30), width=3)
        _ost_text(d, (dx + 50, 376), nail, 22)
    if photo:  # an old print: sepia, a white border
        sep = img.convert("L").point(lambda v: int(v * 0.85 + 20))
        tinted = Image.merge("RGB", (sep.point(lambda v: min(255, int(v * 1.08))), sep,
                                     sep.point(lambda v: int(v * 0.82))))
        img.paste(tinted)
        d.rectangle([0, 0, SIZE[0] - 1, SIZE[1] - 1], outline=(244, 238, 224), width=14)


def ost_lamp(d, it, c, img):
    _ost_lamp(d, c, 2.6, lit=False)


def ost_signals(d, it, c, img):
    x, y = c
    d.line([(40, 80), (620, 80)], fill=(100, 104, 110), width=26)
    d.line([(40, 80), (620, 80)], fill=(140, 144, 150), width=8)
    # A heavy blow: the hammer, and five.
    d.rectangle([110, 120, 190, 170], fill=(80, 82, 88), outline=_OST_INK, width=3)
    d.line([(150, 170), (150, 330)], fill=_OST_WOOD, width=16)
    for k in range(3):
        d.arc([100 - k * 16, 40 - k * 16, 200 + k * 16, 120 + k * 16], 200, 340, fill=COLOURS["yellow"], width=4)
    _ost_text(d, (290, 220), "= 5", 72)
    # A light tap: a knuckle, and one.
    d.ellipse([420, 110, 470, 160], fill=(220, 186, 150), outline=_OST_INK, width=3)
    d.rounded_rectangle([430, 150, 470, 260], radius=14, fill=(220, 186, 150), outline=_OST_INK, width=3)
    d.arc([420, 56, 480, 104], 200, 340, fill=COLOURS["yellow"], width=3)
    _ost_text(d, (560, 220), "= 1", 72)
    # A pause between digits.
    d.line([(240, 360), (420, 360)], fill=_OST_INK, width=4)
    d.rectangle([240, 345, 250, 375], fill=_OST_INK)
    d.rectangle([410, 345, 420, 375], fill=_OST_INK)


def ost_symbol_door(d, it, c, img):
    data = machine_data(it["data"])
    n = len(data["symbols"])
    x, y = c
    d.rectangle([x - 200, y - 170, x + 200, y + 200], fill=(120, 112, 100), outline=(50, 46, 40), width=6)
    for i in range(n):  # laid out as on the machine: three above, the rest below between them
        sx = x + (i % 3 - 1) * 120 + (60 if i >= 3 else 0)
        sy = y - 70 if i < 3 else y + 60
        d.rounded_rectangle([sx - 50, sy - 50, sx + 50, sy + 50], radius=12, fill=(96, 90, 80), outline=(50, 46, 40),
                            width=3)
        _ost_symbol(img, i, (sx, sy), 74, (226, 220, 204))


def ost_firing_box(d, it, c, img):
    toggles = _ost_form(it["form"])["toggles"]
    x, y = c
    d.rectangle([x - 220, y - 160, x + 220, y + 40], fill=(70, 72, 78), outline=_OST_INK, width=5)
    d.rounded_rectangle([x - 70, y + 70, x + 70, y + 170], radius=10, fill=(150, 40, 34), outline=_OST_INK, width=4)
    d.ellipse([x - 22, y + 98, x + 22, y + 142], fill=(40, 40, 44))
    n = len(toggles)
    for i, t in enumerate(toggles):
        # The wire's colour and mark are the machine's own: the box on screen shows the same.
        name, mark = t["colour"], t.get("mark", "")
        wx = x - 180 + i * 90
        pts = _ost_bezier((wx, y - 100), (wx, y + 10), (x - 40 + i * 20, y + 30), (x - 40 + i * 20, y + 80), 20)
        d.line(pts, fill=(20, 20, 20), width=12)
        d.line(pts, fill=colour(name), width=7)
        d.ellipse([wx - 30, y - 140, wx + 30, y - 80], fill=colour(name), outline=_OST_INK, width=3)
        # Dark on a light colour, light on a dark one, as the machine draws it.
        text_centered(d, (wx, y - 110), mark, 28, _OST_INK if luminance(colour(name)) > 0.3 else COLOURS["white"],
                      face="DejaVuSans-Bold.ttf")
        _ost_text(d, (wx, y - 20), t["caption"], 34, fill=COLOURS["white"])


def ost_notice(d, it, c, img):
    x, y = c
    d.rectangle([x - 200, y - 170, x + 200, y + 170], fill=_OST_PAPER, outline=_OST_INK, width=3)
    d.polygon([(x, y - 150), (x + 60, y - 50), (x - 60, y - 50)], fill=COLOURS["yellow"], outline=_OST_INK)
    _ost_text(d, (x, y - 82), "!", 54)
    for k in range(5):
        yy = y - 20 + k * 34
        _ost_text(d, (x - 170, yy), "%d." % (k + 1), 24, face="DejaVuSerif.ttf", anchor="lm")
        d.line([(x - 130, yy), (x + 160 - 30 * (k % 2), yy)], fill=(90, 80, 70), width=4)


def ost_store(d, it, c, img):
    rnd = random.Random(8)
    for row in range(2):
        for k in range(4):
            bx, by = 30 + k * 110, 180 + row * 100
            d.rectangle([bx, by, bx + 96, by + 80], fill=(150, 104, 58), outline=(60, 40, 20), width=3)
            d.polygon([(bx + 48, by + 14), (bx + 74, by + 62), (bx + 22, by + 62)], fill=COLOURS["yellow"], outline=_OST_INK)
            _ost_text(d, (bx + 48, by + 48), "!", 26)
    for x in range(20, 470, 26):
        d.line([(x, 150), (x, 390)], fill=(60, 62, 66), width=4)
    d.line([(10, 150), (470, 150)], fill=(60, 62, 66), width=6)
    # The mark the flood left on the wall, at the height of the clock.
    d.line([(480, 150), (SIZE[0], 150)], fill=(60, 80, 96), width=6)
    d.rectangle([480, 153, SIZE[0], 420], fill=(70, 66, 60))
    for k in range(3):  # the shot-firers' lockers along the wall
        lx = 494 + k * 54
        d.rectangle([lx, 200, lx + 48, 400], fill=(90, 104, 96), outline=_OST_INK, width=2)
        d.rectangle([lx + 10, 240, lx + 38, 256], fill=_OST_BRASS)
    d.rectangle([150, 30, 300, 120], fill=(244, 238, 224), outline=_OST_INK, width=3)
    d.rectangle([162, 42, 288, 108], fill=(150, 130, 100))
    for k in range(4):
        d.ellipse([170 + k * 30, 70, 186 + k * 30, 86], fill=(200, 180, 130))


def ost_lockers(d, it, c, img):
    toggles = _ost_form(it["form"])["toggles"]
    n = len(toggles)
    w = 84
    x0 = c[0] - n * w / 2
    for i, t in enumerate(toggles):
        x = x0 + i * w
        d.rectangle([x, 70, x + w - 6, 390], fill=(90, 104, 96), outline=_OST_INK, width=3)
        for k in range(3):
            d.line([(x + 16, 110 + k * 14), (x + w - 22, 110 + k * 14)], fill=(40, 48, 44), width=4)
        d.rounded_rectangle([x + 8, 170, x + w - 14, 214], radius=6, fill=_OST_BRASS, outline=_OST_INK, width=2)
        _ost_text(d, (x + (w - 6) / 2, 192), t["caption"], 26)
        d.rectangle([x + w - 24, 250, x + w - 14, 290], fill=(50, 54, 52))


def _ost_book(d, c, cover, lines_left, lines_right, seed):
    x, y = c
    d.rectangle([x - 250, y - 150, x + 250, y + 150], fill=cover, outline=_OST_INK, width=3)
    d.rectangle([x - 238, y - 140, x - 4, y + 140], fill=_OST_PAPER)
    d.rectangle([x + 4, y - 140, x + 238, y + 140], fill=_OST_PAPER)
    rnd = random.Random(seed)
    for side, count in ((-1, lines_left), (1, lines_right)):
        for k in range(count):
            yy = y - 110 + k * 30
            x1 = x + (24 if side > 0 else -220)
            d.line([(x1, yy), (x1 + rnd.randint(110, 196), yy)], fill=(70, 60, 90), width=3)


def ost_logbook(d, it, c, img):
    _ost_book(d, c, (40, 40, 44), 9, 5, 21)
    x, y = c
    d.line([(x + 30, y + 60), (x + 200, y + 60)], fill=COLOURS["red"], width=4)


def ost_pump_log(d, it, c, img):
    _ost_book(d, c, (54, 80, 60), 9, 4, 33)
    x, y = c
    for k in range(4):  # the columns of the log
        d.line([(x + 60 + k * 44, y - 130), (x + 60 + k * 44, y + 130)], fill=(200, 170, 150), width=2)


def ost_manual(d, it, c, img):
    x, y = c
    d.rectangle([x - 180, y - 170, x + 180, y + 170], fill=_OST_PAPER, outline=_OST_INK, width=3)
    d.rectangle([x - 150, y - 140, x + 150, y - 20], fill=(220, 226, 230), outline=_OST_INK, width=2)
    for k in range(3):  # three wells, each with its valve, into the pump
        wx = x - 100 + k * 100
        d.rectangle([wx - 20, y - 120, wx + 20, y - 60], outline=_OST_INK, width=3)
        d.line([(wx, y - 60), (wx, y - 40), (x, y - 40)], fill=_OST_INK, width=3)
        _ost_text(d, (wx, y - 90), "ABC"[k], 26)
    d.line([(x - 150, y - 90 + 10), (x + 150, y - 90 + 10)], fill=COLOURS["red"], width=3)
    for k in range(5):
        d.line([(x - 150, y + 20 + k * 28), (x + 130 - 20 * (k % 3), y + 20 + k * 28)], fill=(90, 80, 70), width=4)


def ost_gauges(d, it, c, img):
    levels, red = it["levels"], it["red"]
    top, bottom, scale = 50, 360, 8
    for i, level in enumerate(levels):
        x = 140 + i * 190
        d.rectangle([x - 34, top, x + 34, bottom], fill=(230, 236, 240), outline=_OST_INK, width=4)
        water = bottom - (bottom - top) * level / scale
        d.rectangle([x - 30, water, x + 30, bottom - 4], fill=COLOURS["blue"])
        for m in range(scale + 1):
            yy = bottom - (bottom - top) * m / scale
            d.line([(x + 34, yy), (x + 50, yy)], fill=_OST_INK, width=3)
            _ost_text(d, (x + 66, yy), m, 18, face="DejaVuSans.ttf")
        ry = bottom - (bottom - top) * red / scale
        d.line([(x - 44, ry), (x + 44, ry)], fill=COLOURS["red"], width=6)
        d.rounded_rectangle([x - 28, bottom + 8, x + 28, bottom + 48], radius=8, fill=COLOURS["cream"], outline=_OST_INK)
        _ost_text(d, (x, bottom + 28), "ABC"[i], 28)


def ost_tin(d, it, c, img):
    x, y = c
    d.rectangle([x - 90, y - 100, x + 90, y + 120], fill=(150, 154, 160), outline=_OST_INK, width=4)
    d.ellipse([x - 90, y - 124, x + 90, y - 76], fill=(176, 180, 186), outline=_OST_INK, width=4)
    d.rectangle([x - 70, y - 30, x + 70, y + 70], fill=COLOURS["cream"], outline=_OST_INK, width=2)
    _ost_icon(d, "lamp", (x, y + 14), 1.6)


def ost_pumps(d, it, c, img):
    for k in range(2):
        x = 110 + k * 170
        d.ellipse([x - 64, 100, x + 64, 228], outline=(60, 62, 66), width=10)
        for a in range(6):
            ang = a * math.pi / 3
            d.line([(x, 164), (x + math.cos(ang) * 60, 164 + math.sin(ang) * 60)], fill=(60, 62, 66), width=6)
        d.rectangle([x - 44, 240, x + 44, 370], fill=(70, 90, 80), outline=_OST_INK, width=3)
    d.rectangle([420, 130, 540, 250], fill=(60, 62, 66), outline=_OST_INK, width=3)
    for k in range(3):
        d.ellipse([434 + k * 34, 150, 460 + k * 34, 176], outline=COLOURS["cream"], width=3)
    d.rectangle([440, 200, 520, 230], fill=(16, 24, 18))
    d.rectangle([440, 40, 520, 112], fill=_OST_PAPER, outline=_OST_INK, width=2)
    for k in range(4):
        d.line([(450, 60 + k * 14), (510, 60 + k * 14)], fill=(90, 80, 70), width=3)
    d.rectangle([560, 300, 650, 316], fill=_OST_WOOD, outline=_OST_INK)
    d.line([(570, 316), (570, 400)], fill=(80, 52, 30), width=6)
    d.line([(640, 316), (640, 400)], fill=(80, 52, 30), width=6)
    d.rectangle([580, 286, 626, 300], fill=(54, 80, 60), outline=_OST_INK)
    d.rectangle([380, 340, 540, 396], fill=(50, 40, 30), outline=_OST_INK, width=3)
    d.ellipse([450, 360, 470, 376], fill=_OST_IRON)
    d.line([(560, 80), (650, 80)], fill=_OST_WOOD, width=8)
    d.rectangle([590, 30, 630, 78], fill=(150, 154, 160), outline=_OST_INK, width=2)


def ost_pump_panel(d, it, c, img):
    form = _ost_form(it["form"])
    x0 = 70
    d.rectangle([130, 40, 630, 390], fill=(60, 62, 66), outline=_OST_INK, width=5)
    for i, t in enumerate(form["toggles"]):
        x = 220 + i * 150
        d.ellipse([x - 52, 90, x + 52, 194], outline=(200, 60, 50), width=10)
        d.line([(x - 52, 142), (x + 52, 142)], fill=(200, 60, 50), width=8)
        d.line([(x, 90), (x, 194)], fill=(200, 60, 50), width=8)
        d.ellipse([x - 12, 130, x + 12, 154], fill=(120, 40, 34))
        d.rounded_rectangle([x - 26, 204, x + 26, 244], radius=6, fill=COLOURS["cream"], outline=_OST_INK)
        _ost_text(d, (x, 224), t["caption"], 28)
    for i in range(len(form.get("labels", []))):
        x = 300 + i * 110
        d.rectangle([x - 44, 276, x + 44, 360], fill=(16, 24, 18), outline=(200, 200, 200), width=3)
        _ost_text(d, (x, 318), "0", 52, fill=(120, 240, 140), face="DejaVuSansMono-Bold.ttf")
    d.ellipse([520, 280, 580, 340], fill=(50, 50, 54), outline=(140, 140, 146), width=5)
    d.rectangle([544, 300, 556, 320], fill=(20, 20, 22))


def _ost_lever_frame(d, c, captions, s=1.0):
    n = len(captions)
    x0 = c[0] - (n - 1) * 100 * s / 2
    d.rectangle([x0 - 70 * s, c[1] + 40 * s, x0 + (n - 1) * 100 * s + 70 * s, c[1] + 70 * s], fill=(60, 62, 66),
                outline=_OST_INK, width=3)
    for i, cap in enumerate(captions):
        x = x0 + i * 100 * s
        d.line([(x, c[1] + 44 * s), (x - 20 * s, c[1] - 90 * s)], fill=(170, 60, 50), width=int(14 * s))
        d.ellipse([x - 36 * s, c[1] - 110 * s, x - 4 * s, c[1] - 78 * s], fill=(200, 200, 204), outline=_OST_INK)
        if cap:
            d.rounded_rectangle([x - 24 * s, c[1] + 80 * s, x + 24 * s, c[1] + 120 * s], radius=6, fill=COLOURS["cream"],
                                outline=_OST_INK)
            _ost_text(d, (x, c[1] + 100 * s), cap, int(28 * s))


def ost_lever_frame(d, it, c, img):
    _ost_lever_frame(d, c, ["", "", "", ""], it.get("size", 1.0))


def ost_points_levers(d, it, c, img):
    captions = [t["caption"] for t in _ost_form(it["form"])["toggles"]]
    _ost_lever_frame(d, (c[0], c[1] - 10), captions, 1.0)


def _ost_track_lines(data, place):
    """The rails as drawn: from the cart along the plain track, then at each
    points the straight way in line with the rail that comes in, the turning
    way as a curve leaving it. Yields (polyline, end direction) per rail."""
    out = []

    def walk(frm, to, incoming):
        a, b = place(frm), place(to)
        if incoming is None:
            pts = [a, b]
        else:
            dist = math.hypot(b[0] - a[0], b[1] - a[1])
            ctrl = (a[0] + incoming[0] * dist * 0.5, a[1] + incoming[1] * dist * 0.5)
            pts = [((1 - t) ** 2 * a[0] + 2 * (1 - t) * t * ctrl[0] + t * t * b[0],
                    (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * ctrl[1] + t * t * b[1]) for t in [i / 24 for i in range(25)]]
        ex, ey = pts[-1][0] - pts[-2][0], pts[-1][1] - pts[-2][1]
        n = math.hypot(ex, ey) or 1
        out.append(pts)
        ways = data["points"].get(to)
        if ways:
            walk(to, ways["straight"], None)
            walk(to, ways["turn"], (ex / n, ey / n))

    for a, b in data.get("track", []):
        walk(a, b, None)
    return out


def ost_track(d, it, c, img):
    data = machine_data(it["data"])
    s = it.get("scale", 1.0)
    ox, oy = it.get("origin", [0, 0])
    place = lambda k: (ox + data["places"][k][0] * SIZE[0] * s, oy + data["places"][k][1] * SIZE[1] * s)
    for pts in _ost_track_lines(data, place):
        d.line(pts, fill=(60, 50, 40), width=max(3, int(12 * s)), joint="curve")
        if s > 0.6:
            d.line(pts, fill=(150, 130, 100), width=4, joint="curve")
    if s <= 0.6:
        return  # a small copy painted on a wall: the rails only
    for end, kind in data["ends"].items():
        x, y = place(end)
        if kind == "flood":
            d.ellipse([x - 34, y - 20, x + 34, y + 20], fill=COLOURS["blue"])
            text_centered(d, (x, y), "\u2248", 34, COLOURS["white"], face="DejaVuSans-Bold.ttf")
        elif kind == "rockfall":
            _ost_rocks(d, (x, y), 80, 40, 2)
        else:
            d.rectangle([x - 8, y - 24, x + 8, y + 24], fill=COLOURS["red"], outline=_OST_INK)
    for p in data["points"]:
        x, y = place(p)
        d.ellipse([x - 22, y - 22, x + 22, y + 22], fill=COLOURS["cream"], outline=_OST_INK, width=3)
        _ost_text(d, (x, y), p, 26)
    x, y = place(data["start"])
    d.polygon([(x - 30, y - 22), (x + 30, y - 22), (x + 22, y + 12), (x - 22, y + 12)], fill=(110, 60, 40), outline=_OST_INK)
    d.ellipse([x - 20, y + 6, x - 6, y + 20], fill=_OST_INK)
    d.ellipse([x + 6, y + 6, x + 20, y + 20], fill=_OST_INK)
    x, y = place(data["goal"])
    d.polygon([(x - 34, y - 4), (x, y - 36), (x + 34, y - 4)], fill=(120, 60, 40), outline=_OST_INK)
    d.rectangle([x - 28, y - 4, x + 28, y + 34], fill=_OST_WOOD, outline=_OST_INK, width=2)
    d.rectangle([x - 8, y + 10, x + 8, y + 34], fill=(60, 40, 24))


def ost_hut(d, it, c, img):
    x, y = c
    d.polygon([(x - 170, y - 40), (x, y - 150), (x + 170, y - 40)], fill=(120, 60, 40), outline=_OST_INK)
    d.rectangle([x - 150, y - 40, x + 150, y + 120], fill=_OST_WOOD, outline=_OST_INK, width=3)
    d.rectangle([x - 120, y - 10, x - 50, y + 50], fill=(40, 50, 60), outline=_OST_INK, width=3)
    d.rectangle([x + 60, y, x + 120, y + 120], fill=(80, 52, 30), outline=_OST_INK, width=3)
    d.rectangle([x - 30, y - 20, x + 40, y + 50], fill=(220, 210, 170), outline=_OST_INK)
    for k in range(4):
        d.line([(x - 22, y - 6 + k * 14), (x + 30, y - 6 + k * 14)], fill=(120, 110, 90), width=3)
    d.rectangle([x - 250, y + 140, x + 250, y + 170], fill=(90, 92, 98), outline=_OST_INK, width=3)


def ost_weighbridge(d, it, c, img):
    # The platform and its beam, and the keeper's slate of weighings:
    # each column is a cart, each line its load of sacks and the weight.
    slate = it.get("slate", [[3, [[2, 124], [4, 182]]], [5, [[3, 168], [6, 255]]], [7, [[2, 130], [5, 217]]]])
    d.rectangle([20, 330, 210, 360], fill=(90, 92, 98), outline=_OST_INK, width=3)
    d.line([(180, 330), (180, 200)], fill=(60, 62, 66), width=10)
    d.line([(120, 200), (230, 200)], fill=(60, 62, 66), width=8)
    d.ellipse([100, 120, 200, 220], fill=COLOURS["cream"], outline=_OST_INK, width=4)
    d.line([(150, 170), (180, 140)], fill=COLOURS["red"], width=4)
    sx, sy = 240, 40
    d.rectangle([sx, sy, 640, 400], fill=(44, 50, 48), outline=_OST_WOOD, width=10)
    for col, (cart, lines) in enumerate(slate):
        x = sx + 30 + col * 128
        d.polygon([(x, sy + 30), (x + 80, sy + 30), (x + 70, sy + 62), (x + 10, sy + 62)], outline=_OST_CHALK, width=3)
        _ost_text(d, (x + 40, sy + 46), cart, 22, fill=_OST_CHALK)
        for r, (sacks, kg) in enumerate(lines):
            y = sy + 110 + r * 120
            for s in range(sacks):
                bx, by = x + (s % 3) * 28, y + (s // 3) * 28
                d.ellipse([bx, by, bx + 22, by + 24], outline=_OST_CHALK, width=3)
            _ost_text(d, (x + 44, y + 76), kg, 28, fill=_OST_CHALK, face="DejaVuSansMono-Bold.ttf")


def ost_newspaper(d, it, c, img):
    x, y = c
    d.rectangle([x - 230, y - 170, x + 230, y + 170], fill=(232, 226, 206), outline=(120, 110, 90), width=3)
    d.rectangle([x - 210, y - 150, x + 210, y - 100], fill=(40, 36, 32))
    d.rectangle([x - 210, y - 80, x - 10, y + 60], fill=(150, 140, 120), outline=_OST_INK)
    cx, cy = x - 110, y
    d.polygon([(cx - 70, cy - 10), (cx + 70, cy - 10), (cx + 56, cy + 30), (cx - 56, cy + 30)], fill=(90, 80, 70),
              outline=_OST_INK)
    d.ellipse([cx - 50, cy + 22, cx - 20, cy + 52], fill=_OST_INK)
    d.ellipse([cx + 20, cy + 22, cx + 50, cy + 52], fill=_OST_INK)
    _ost_text(d, (cx, cy + 8), "7", 34, fill=COLOURS["white"])
    for k in range(9):
        d.line([(x + 10, y - 70 + k * 22), (x + 210 - 30 * (k % 2), y - 70 + k * 22)], fill=(90, 84, 72), width=5)
    for k in range(3):
        d.line([(x - 210, y + 90 + k * 22), (x + 210, y + 90 + k * 22)], fill=(90, 84, 72), width=5)


def ost_tunnels(d, it, c, img):
    tunnels = machine_data(it["data"])["tunnels"]
    n = len(tunnels)
    d.rectangle([0, 320, SIZE[0], SIZE[1]], fill=(34, 58, 74))
    for i, sign in enumerate(tunnels):
        x = 175 + i * 135
        d.rectangle([x - 56, 160, x + 62, 330], fill=(8, 6, 5))
        d.pieslice([x - 56, 104, x + 56, 216], 180, 360, fill=(8, 6, 5))
        _ost_symbol(img, sign, (x, 64), 70, _OST_CHALK)
        d.rounded_rectangle([x - 26, 340, x + 26, 386], radius=8, fill=COLOURS["cream"], outline=_OST_INK)
        _ost_text(d, (x, 363), i + 1, 28)


def ost_plaque(d, it, c, img):
    x, y = c
    d.rounded_rectangle([x - 240, y - 160, x + 240, y + 160], radius=16, fill=_OST_BRASS, outline=(100, 80, 30), width=6)
    for k, (name, mark) in enumerate((("green", "\u25b2"), ("red", "\u25cf"), ("blue", "\u25a0"))):
        yy = y - 70 + k * 80
        d.ellipse([x - 200, yy - 30, x - 140, yy + 30], fill=colour(name), outline=_OST_INK, width=3)
        text_centered(d, (x - 170, yy), mark, 30, COLOURS["white"], face="DejaVuSans-Bold.ttf")
        d.line([(x - 110, yy), (x + 190 - 40 * k, yy)], fill=(100, 80, 30), width=6)
    for s in ((-220, -140), (220, -140), (-220, 140), (220, 140)):
        d.ellipse([x + s[0] - 8, y + s[1] - 8, x + s[0] + 8, y + s[1] + 8], fill=(120, 100, 40))


def ost_gate(d, it, c, img):
    locks = machine_data(it["data"])["locks"]
    x, y = c
    for k in range(9):
        xx = x - 240 + k * 60
        d.line([(xx, y - 180), (xx, y + 200)], fill=(50, 52, 56), width=12)
    d.line([(x - 260, y - 150), (x + 260, y - 150)], fill=(50, 52, 56), width=14)
    d.line([(x - 260, y + 170), (x + 260, y + 170)], fill=(50, 52, 56), width=14)
    for i, lock in enumerate(locks):  # green, red, blue, one above the other
        ly = y - 90 + i * 95
        d.rounded_rectangle([x - 50, ly - 36, x + 50, ly + 36], radius=12, fill=colour(lock["colour"]), outline=_OST_INK,
                            width=4)
        text_centered(d, (x, ly), lock["mark"], 44, COLOURS["white"], face="DejaVuSans-Bold.ttf", stroke=2,
                      stroke_fill=(0, 0, 0))


# Each drawer ost_NAME draws the item "ostravel-NAME" (underscores as dashes).
DRAWERS_EXTRA = {"ostravel-" + k[4:].replace("_", "-"): v for k, v in list(globals().items())
                 if k.startswith("ost_") and callable(v)}
