#!/usr/bin/python3
"""Cut the bundled Chinese font down to the characters the string tables use.

A full CJK face is 20 MB; the app needs a few hundred characters. This script
takes the simplified-Chinese face of Debian's fonts-noto-cjk (it also draws
every traditional character) and keeps only:
  - every character of the Chinese and ChineseT string tables (the global one and
    every adventure's),
  - printable ASCII, the no-break space and a few punctuation marks, so that codes,
    card numbers and placeholders filled at run time draw in the same face.
Its line metrics are set to those of the bundled DejaVu Sans, so that a text box
sized for a Latin line holds a Chinese line too.

Usage (system python: it has fontTools):
  /usr/bin/python3 scripts/subset-cjk-font.py           write the font and its licence
  /usr/bin/python3 scripts/subset-cjk-font.py --check   exit 1 if the bundled font lacks
                                                       a character the tables use
Needs: python3-fonttools; fonts-noto-cjk to write (not to check).
The output depends only on the tables and the Debian font: running it twice gives
the same file.
"""
import glob
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
GAMEDATA = os.path.join(ROOT, "assets", "content", "GameData")
FONTS = os.path.join(ROOT, "assets", "resources", "Fonts")
OUTPUT = os.path.join(FONTS, "NotoSansCJK-Subset.otf")
LICENCE = os.path.join(FONTS, "LICENSE-NotoSansCJK.txt")
SOURCE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
SOURCE_FACE = "Noto Sans CJK SC"
SOURCE_COPYRIGHT = "/usr/share/doc/fonts-noto-cjk/copyright"
CHINESE_LOCALES = ("Chinese", "ChineseT")

# Drawn at run time inside Chinese texts (numbers, codes, "{0}" filled in) or
# added by the tables' post-processing (the no-break space before punctuation).
EXTRA = "".join(chr(c) for c in range(0x20, 0x7F)) + "\u00a0\u00b7\u2014\u2026\u3000\u3001\u3002\uff0c\uff1a\uff1b\uff01\uff1f"
# The settings' language list names both Chinese languages in their own script
# in every locale.
EXTRA += "\u7b80\u4f53\u4e2d\u6587\u7e41\u9ad4"

# DejaVu Sans: ascent 1901, descent 483 on a 2048 em.
ASCENT = 1901 / 2048
DESCENT = 483 / 2048


def table_files():
    files = []
    for locale in CHINESE_LOCALES:
        files += glob.glob(os.path.join(GAMEDATA, "Locale", locale, "locale.json"))
        files += glob.glob(os.path.join(GAMEDATA, "*", "Locale", locale, "locale.json"))
    return sorted(files)


def needed_characters():
    # Every character of the files, keys and JSON syntax included: a superset of
    # the texts that costs a handful of Latin letters already kept.
    chars = set(EXTRA)
    for path in table_files():
        with open(path, encoding="utf-8") as f:
            text = f.read()
        # "\n" in a JSON string is a line break, not a glyph.
        chars.update(c for c in text if c >= " ")
    return chars


def open_face():
    with open(SOURCE, "rb") as f:
        faces = TTCollection(f, lazy=False)
        for index, face in enumerate(faces.fonts):
            if face["name"].getDebugName(4) == SOURCE_FACE:
                return TTFont(SOURCE, fontNumber=index, recalcTimestamp=False, lazy=False)
    raise SystemExit(f"{SOURCE}: no face named {SOURCE_FACE}")


def set_line_metrics(font):
    em = font["head"].unitsPerEm
    ascent, descent = round(ASCENT * em), round(DESCENT * em)
    hhea, os2 = font["hhea"], font["OS/2"]
    hhea.ascent, hhea.descent, hhea.lineGap = ascent, -descent, 0
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascent, -descent, 0
    os2.usWinAscent, os2.usWinDescent = ascent, descent


def write():
    if not os.path.exists(SOURCE):
        raise SystemExit(f"{SOURCE} is missing: apt-get install fonts-noto-cjk")
    chars = needed_characters()
    font = open_face()
    options = subset.Options()
    options.notdef_outline = True  # a missing character shows as a box, not nothing
    options.name_IDs = ["*"]
    options.recalc_timestamp = False
    options.drop_tables += ["VORG"]  # vertical writing is never used
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    set_line_metrics(font)
    font.save(OUTPUT)
    with open(SOURCE_COPYRIGHT, encoding="utf-8") as f:
        notice = f.read()
    with open(LICENCE, "w", encoding="utf-8") as f:
        f.write("NotoSansCJK-Subset.otf is the \"" + SOURCE_FACE + "\" face of Debian's fonts-noto-cjk, cut down to\n"
                "the characters of the app's Chinese string tables by scripts/subset-cjk-font.py,\n"
                "with its line metrics changed. Its copyright and licence (SIL Open Font License 1.1):\n\n")
        f.write(notice)
    missing = missing_characters(OUTPUT, chars)
    print(f"{OUTPUT}: {len(chars)} characters, {os.path.getsize(OUTPUT)} bytes")
    if missing:
        print("the source face lacks: " + " ".join(f"U+{ord(c):04X}" for c in sorted(missing)))


def missing_characters(path, chars):
    cmap = TTFont(path, lazy=True).getBestCmap()
    return {c for c in chars if ord(c) not in cmap}


def check():
    if not os.path.exists(OUTPUT):
        print(f"{OUTPUT} is missing: run scripts/subset-cjk-font.py")
        return 1
    missing = missing_characters(OUTPUT, needed_characters())
    if missing:
        print(f"{os.path.relpath(OUTPUT, ROOT)} lacks characters the Chinese tables use: "
              + " ".join(sorted(missing)) + "\nRun /usr/bin/python3 scripts/subset-cjk-font.py again.")
        return 1
    print(f"{os.path.relpath(OUTPUT, ROOT)} draws every character of the {len(table_files())} Chinese tables")
    return 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--check"]:
        sys.exit(check())
    if sys.argv[1:]:
        sys.exit(__doc__)
    write()
