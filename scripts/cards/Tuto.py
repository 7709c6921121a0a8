# The tutorial's own objects, drawn for scripts/gen-cards.py (which runs this
# file with its own names in scope: font, colour, text_centered, COLOURS, ...).


def draw_gramophone(d, it, c, img):
    """A gramophone: a wooden case with its turntable and tone arm, a brass
    horn rising from it, and a label plate on the case's front."""
    s = it.get("size", 1.0)
    w, h = int(190 * s), int(90 * s)
    x0, y0 = c[0] - w // 2, c[1]
    wood, dark = (120, 72, 38), (50, 30, 16)
    brass, brass_dark = (214, 170, 72), (120, 88, 30)
    d.rectangle([x0, y0, x0 + w, y0 + h], fill=wood, outline=dark, width=4)
    d.ellipse([x0 + 16, y0 - int(22 * s), x0 + w - 16, y0 + int(14 * s)], fill=(30, 26, 24), outline=dark, width=3)
    d.ellipse([c[0] - 10, y0 - int(10 * s), c[0] + 10, y0 + 2], fill=(180, 40, 36))
    # The horn: a flared cone from the arm's end up to its wide mouth.
    neck = (c[0] + int(50 * s), y0 - int(6 * s))
    mouth = (c[0] - int(20 * s), y0 - int(170 * s))
    r = int(58 * s)
    d.polygon([(neck[0] - 6, neck[1]), (neck[0] + 6, neck[1]), (mouth[0] + r, mouth[1] + 20), (mouth[0] - r + 30, mouth[1] - 10)],
              fill=brass, outline=brass_dark)
    d.ellipse([mouth[0] - r, mouth[1] - int(r * 0.55), mouth[0] + r, mouth[1] + int(r * 0.55)], fill=brass, outline=brass_dark, width=4)
    d.ellipse([mouth[0] - int(r * 0.6), mouth[1] - int(r * 0.3), mouth[0] + int(r * 0.6), mouth[1] + int(r * 0.3)], fill=brass_dark)
    d.line([neck, (c[0] + int(10 * s), y0 - int(4 * s))], fill=(70, 70, 74), width=6)
    if "text" in it:
        plate = [c[0] - int(56 * s), y0 + int(22 * s), c[0] + int(56 * s), y0 + int(72 * s)]
        d.rectangle(plate, fill=COLOURS["cream"], outline=dark, width=3)
        text_centered(d, ((plate[0] + plate[2]) // 2, (plate[1] + plate[3]) // 2), it["text"], int(36 * s), (20, 16, 12))


def draw_chest(d, it, c, img):
    """A golden chest with a rounded lid, dark bands and a plate on its front."""
    s = it.get("size", 1.0)
    w, h = int(200 * s), int(110 * s)
    x0, y0 = c[0] - w // 2, c[1] - h // 2 + int(20 * s)
    gold, edge = COLOURS["gold"], (110, 76, 20)
    d.rounded_rectangle([x0, y0 - int(60 * s), x0 + w, y0 + int(10 * s)], radius=int(40 * s), fill=(240, 196, 86), outline=edge, width=4)
    d.rectangle([x0, y0, x0 + w, y0 + h], fill=gold, outline=edge, width=4)
    for bx in (x0 + int(28 * s), x0 + w - int(28 * s)):
        d.rectangle([bx - 8, y0 - int(56 * s), bx + 8, y0 + h], fill=edge)
    if "text" in it:
        plate = [c[0] - int(62 * s), y0 + int(28 * s), c[0] + int(62 * s), y0 + int(82 * s)]
        d.rectangle(plate, fill=COLOURS["cream"], outline=edge, width=3)
        text_centered(d, ((plate[0] + plate[2]) // 2, (plate[1] + plate[3]) // 2), it["text"], int(40 * s), (20, 16, 12))


DRAWERS_EXTRA = {"tuto-gramophone": draw_gramophone, "tuto-chest": draw_chest}
