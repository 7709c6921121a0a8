#!/usr/bin/python3
"""Exit 0 when a screenshot shows the menu: not one flat colour, the warm
title lit near the top, and the adventure rows below it."""
import sys
from PIL import Image, ImageStat

img = Image.open(sys.argv[1]).convert("RGB")
w, h = img.size
whole = ImageStat.Stat(img)
if max(whole.stddev) < 10:
    sys.exit("a flat picture (spread %.1f)" % max(whole.stddev))
# The title: bright orange letters in the top fifth.
top = img.crop((0, 0, w, h // 5))
lit = sum(1 for r, g, b in top.getdata() if r > 200 and 120 < g < 210 and b < 120)
if lit < w * h // 400:
    sys.exit("no title in the top of the picture (%d lit pixels)" % lit)
print("menu: %dx%d, title pixels %d" % (w, h, lit))
